// The art as the editor holds it: Windows-1252 bytes in lines, with a caret
// and a selection. Every change is a splice of the text
// (a span of bytes replaced by others), recorded as it is made in the undo
// history; the keys and commands of the view are operations built on it.
// Beside its bytes the art may hold characters beyond Windows-1252 and IRC
// looks (art/art_text.h): a splice replaces them with the bytes, and a
// change of looks alone is a splice too.
//
// A line ends at CR LF, at a lone CR or at a lone LF, whichever the art
// has: each line end stays as it is, so a file of mixed line ends keeps
// each. A line's bytes never hold a CR or an LF. The caret never stands
// between the CR and the LF of a line end, and a line end is stepped over,
// typed and deleted whole.
//
//   ArtModel art;
//   art.ReplaceSelection("ab\r\ncd", EditKind::Keyboard, nowMs);
//   art.LineCount();                 // 2
//   art.Select(0, 2);                // "ab" selected, caret after it
//   art.DeleteBackward(nowMs);       // "\r\ncd"
//   std::optional<ArtChange> back = art.Undo();
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/art_text.h"
#include "history/undo_history.h"

namespace qv {

// A place in the art: a line, and a column counted in bytes from its start.
struct ArtPoint {
    std::size_t line = 0;
    std::size_t column = 0;

    friend bool operator==(const ArtPoint&, const ArtPoint&) = default;
};

// What one change did to the text: [at, at + removed) of the text as it was
// is now [at, at + inserted).
struct ArtChange {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;

    friend bool operator==(const ArtChange&, const ArtChange&) = default;
};

class ArtModel {
public:
    explicit ArtModel(std::size_t historyLimit = UndoHistory::kDefaultByteLimit);

    const std::string& Text() const { return art_.Bytes(); }
    std::size_t Size() const { return art_.size(); }
    // The characters and their looks (Text() is their bytes).
    const ArtText& Art() const { return art_; }

    // Lines: there is always at least one (an empty art is one empty line).
    std::size_t LineCount() const { return starts_.size(); }
    std::size_t LineStart(std::size_t line) const { return starts_[line]; }
    // Where the line's bytes end: at its line end, or at the end of the text.
    std::size_t LineEnd(std::size_t line) const;
    // The line end after the line's bytes (CR LF, CR or LF); empty for the
    // last line.
    std::string_view LineBreakAfter(std::size_t line) const;
    // The line end that new lines get: the art's first one, CR LF when it
    // has none.
    std::string_view NewLineBreak() const;
    std::string_view Line(std::size_t line) const;
    std::size_t LineOf(std::size_t offset) const;
    ArtPoint PointOf(std::size_t offset) const;
    // The offset of a point; a column past the line's end is its end.
    std::size_t OffsetOf(ArtPoint point) const;

    // `start` is where the selection is anchored, `end` is the caret.
    Selection GetSelection() const { return selection_; }
    std::size_t Caret() const { return selection_.end; }
    std::size_t SelectionLow() const;
    std::size_t SelectionHigh() const;
    bool HasSelection() const { return selection_.start != selection_.end; }
    std::string_view SelectedText() const;
    // Places the anchor and the caret (clamped to the text, and moved off
    // the middle of a line end). Typing after a move starts a new undo step.
    void Select(std::size_t anchor, std::size_t caret);

    // The edits. Each is one change recorded in the history as of `nowMs`
    // (any steady clock, in milliseconds); keyboard edits at one place
    // group into one step as the history groups them.

    // Replaces the selection (or inserts at the caret); the caret ends after
    // the new bytes, nothing selected.
    ArtChange ReplaceSelection(std::string_view bytes, EditKind kind, std::uint64_t nowMs);
    // Backspace and Delete: the selection, or one byte (a line end whole)
    // before or after the caret; nullopt when there is nothing to delete.
    std::optional<ArtChange> DeleteBackward(std::uint64_t nowMs);
    std::optional<ArtChange> DeleteForward(std::uint64_t nowMs);
    // A command's new art: one step of its own even when nothing changes.
    // Only the span that differs is replaced, and the caret ends after it.
    ArtChange ReplaceAll(std::string_view art, std::uint64_t nowMs);
    // The general edit the others are made of: [at, at + removed) becomes
    // `inserted`, and the selection becomes `after` (in the new text).
    ArtChange Splice(std::size_t at, std::size_t removed, std::string_view inserted,
                     Selection after, EditKind kind, std::uint64_t nowMs);
    // The same with characters and looks.
    ArtChange SpliceArt(std::size_t at, std::size_t removed, const ArtText& inserted,
                        Selection after, EditKind kind, std::uint64_t nowMs);

    // Undo and redo restore the text and the selection of the step; nullopt
    // when there is nothing to undo or redo.
    std::optional<ArtChange> Undo();
    std::optional<ArtChange> Redo();
    const BasicUndoHistory<ArtText>& History() const { return history_; }
    BasicUndoHistory<ArtText>& History() { return history_; }

    // Caret moves. A line end is one step; a word is a run of characters
    // that are not spaces, or a run of spaces.
    std::size_t StepLeft(std::size_t offset) const;
    std::size_t StepRight(std::size_t offset) const;
    std::size_t WordLeft(std::size_t offset) const;
    std::size_t WordRight(std::size_t offset) const;
    // The word (or run of spaces) at `offset`, for a double click.
    std::pair<std::size_t, std::size_t> WordAround(std::size_t offset) const;

private:
    // A splice of bytes (std::string_view) or of characters (ArtText).
    template <class Piece>
    ArtChange Apply(std::size_t at, std::size_t removed, const Piece& inserted, Selection after,
                    EditKind kind, std::uint64_t nowMs);
    std::size_t Settled(std::size_t offset) const;
    bool IsCrLfAt(std::size_t offset) const;
    // Whether a line starts at `offset` (after a line end).
    bool IsLineStartAt(std::size_t offset) const;
    // Brings the line starts up to date after [at, at + removed) of the old
    // text became [at, at + inserted) of the text.
    void Reindex(std::size_t at, std::size_t removed, std::size_t inserted);

    const std::string& Bytes() const { return art_.Bytes(); }

    ArtText art_;
    std::vector<std::size_t> starts_{0};
    Selection selection_;
    BasicUndoHistory<ArtText> history_;
};

}  // namespace qv
