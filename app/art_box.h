// The editor's art box Text1 with its undo history. Every change of the art
// goes into one history: typing and deleting (grouped as editors do), cut,
// paste, palette insertions, and the whole-art changes of the commands
// (filters, New, Open, "load in shop"). Ctrl+Z, the box's own Undo (its
// context menu, EM_UNDO, WM_UNDO) undo; Ctrl+Y and Ctrl+Shift+Z redo.
//
// The object keeps a copy of the art as the box holds it, so the counts and
// the commands need not read the box back: a plain keystroke is applied to
// the copy (checked against the box's length and caret), any other change
// made in the box is read once, and a change the program makes is not read
// at all.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "history/undo_history.h"

namespace qv {

class ArtBox {
public:
    // Takes over `box`, a multi-line edit control. `changed` runs after
    // every change of the art.
    ArtBox(HWND box, std::function<void()> changed);
    ~ArtBox();
    ArtBox(const ArtBox&) = delete;
    ArtBox& operator=(const ArtBox&) = delete;

    HWND Box() const { return box_; }

    // The art as the box holds it.
    const std::string& Art() const { return art_; }

    // A command's change of the whole art: one step of the history, even
    // when nothing changes. Only the part that differs is replaced in the
    // box; the caret ends after it.
    void Replace(std::string_view art);

    // A file's art (Open, "load in shop"). When `asRead` is not empty, `art`
    // is a conversion of those bytes, and the history gets two steps, the
    // bytes as read and then the art, so that one undo gives the file's
    // bytes back; the box shows only the art.
    void ReplaceFromFile(std::string_view art, std::string_view asRead);

    // A palette's text in place of the selection (or at the caret): one
    // step of the history; the caret ends after it.
    void ReplaceSelection(std::string_view text);

    // False when there was nothing to undo or redo.
    bool Undo();
    bool Redo();

    // For the parent window: the box sent EN_CHANGE.
    void OnBoxChanged();

    const UndoHistory& History() const { return history_; }

    // True while the box handles a plain keystroke of a character that has a
    // Windows-1252 form (or Enter, Backspace, Delete): the change it makes
    // is known, and nothing else in the box changes.
    bool InPlainKeystroke() const { return plainKeystroke_; }

    // True while the box shows a change this object made (Replace,
    // ReplaceSelection, Undo, Redo): its text comes from the art.
    bool InOwnChange() const { return showing_; }

private:
    static LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR id, DWORD_PTR self);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Watched(UINT message, WPARAM wParam, LPARAM lParam, EditKind kind);

    // What a plain keystroke does to the art: [at, at + removed) becomes
    // `inserted`, and the caret ends after it.
    struct Keystroke {
        std::size_t at;
        std::size_t removed;
        std::string inserted;
    };
    std::optional<Keystroke> Foresee(UINT message, WPARAM wParam, Selection selection) const;
    // Records a foreseen keystroke when the box agrees with it; false when
    // the box did something else (it is then read whole).
    bool TakeForeseen(const Keystroke& keystroke, Selection before);

    Selection BoxSelection() const;
    // Reads the box and records what changed since the copy was taken.
    void TakeChange(Selection before, EditKind kind);
    // Shows a change of `art_` in the box, without recording it.
    void Show(const Restored& change);

    HWND box_;
    std::function<void()> changed_;
    std::string art_;
    UndoHistory history_;
    Selection selection_;  // as it was after the last change
    int watching_ = 0;     // depth of the box's own messages being watched
    bool boxChanged_ = false;
    bool showing_ = false;  // the box is being changed by this object
    bool plainKeystroke_ = false;
};

}  // namespace qv
