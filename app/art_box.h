// The editor's art box Text1 with its undo history. Every change of the art
// goes into one history: typing and deleting (grouped as editors do), cut,
// paste, palette insertions, and the whole-art changes of the commands
// (filters, New, Open, "load in shop"). Ctrl+Z, the box's own Undo (its
// context menu, EM_UNDO, WM_UNDO) undo; Ctrl+Y and Ctrl+Shift+Z redo.
//
// The box is an art view (artview/art_view.h): it holds the art as bytes with
// the history, so the counts and the commands read the art from here without
// asking the box for its text.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "history/undo_history.h"
#include "artview/art_view.h"

namespace qv {

class ArtBox {
public:
    // Takes over `box`, an art view. `changed` runs after every change of
    // the art.
    ArtBox(HWND box, std::function<void()> changed);
    ArtBox(const ArtBox&) = delete;
    ArtBox& operator=(const ArtBox&) = delete;

    HWND Box() const { return box_; }

    // The art as the box holds it.
    const std::string& Art() const { return view_->Art(); }

    // A command's change of the whole art: one step of the history, even
    // when nothing changes. Only the part that differs is replaced in the
    // box; the caret ends after it.
    void Replace(std::string_view art) { view_->ReplaceAll(art); }

    // A file's art (Open, "load in shop"). When `asRead` is not empty, `art`
    // is a conversion of those bytes, and the history gets two steps, the
    // bytes as read and then the art, so that one undo gives the file's
    // bytes back.
    void ReplaceFromFile(std::string_view art, std::string_view asRead) {
        if (!asRead.empty()) view_->ReplaceAll(asRead);
        view_->ReplaceAll(art);
    }

    // Replaces the selection (or inserts at the caret) as a step of its own.
    void ReplaceSelection(std::string_view bytes) { view_->ReplaceSelection(bytes); }

    // The selected part of the art: where it starts and its bytes (none
    // when nothing is selected).
    std::size_t SelectionStart() const { return view_->Model().SelectionLow(); }
    std::string_view Selected() const { return view_->Model().SelectedText(); }

    // A command's change of a part: [at, at + length) replaced as a step of
    // its own, and what replaced it selected.
    void ReplacePart(std::size_t at, std::size_t length, std::string_view bytes) {
        view_->ReplacePart(at, length, bytes);
    }

    // The block selected in the box, if one is; its rows as a filter reads
    // them; a filter's result put in their place (one undo step).
    std::optional<ArtBlock> ShownBlock() const { return view_->ShownBlock(); }
    std::string BlockRows(ArtBlock block) const { return view_->BlockRows(block); }
    void ReplaceBlockRows(ArtBlock block, std::string_view rows) {
        view_->ReplaceBlockRows(block, rows);
    }

    // What Fill writes: the palette character clicked last.
    void SetFillCharacter(char c) { view_->SetFillCharacter(c); }

    // The view itself, for its canvas commands and options.
    ArtView& View() const { return *view_; }

    // False when there was nothing to undo or redo.
    bool Undo() { return view_->Undo(); }
    bool Redo() { return view_->Redo(); }

    // For the parent window: the box sent EN_CHANGE.
    void OnBoxChanged() {
        if (changed_) changed_();
    }

    const UndoHistory& History() const { return view_->Model().History(); }

private:
    HWND box_;
    ArtView* view_;
    std::function<void()> changed_;
};

}  // namespace qv
