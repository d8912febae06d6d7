// The art's undo and redo history: one list of steps for every change of the
// art, whatever made it (typing, a paste, a filter, a file loaded).
//
// A step keeps only the difference between two texts: the span that changed
// and the bytes it held. The bytes that replaced them are in the current
// text, so they are taken from there when the step is undone, and kept only
// while the step waits to be redone. A change to a few bytes of a large art
// thus costs a few bytes, and a filter that rewrites the whole art costs the
// size of the art once.
//
// Keyboard edits are grouped as editors do: a run of typing at one place
// (inserting, or typing over what follows) is one step, and so is a run of deleting; a pause, a
// move of the caret or any other kind of change starts a new step. Time is given by the caller with
// each change, so the grouping does not depend on a clock.
//
// The history does not hold the text: the caller passes the current text to
// Undo and Redo, and must report every change of it with Record, in order.
//
//   UndoHistory history;
//   history.Record(before, after, selectionBefore, selectionAfter,
//                  EditKind::Command, nowMs);
//   std::optional<Restored> back = history.Undo(text);  // text == before
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A selection as byte offsets into the text; start == end is a caret.
// `start` is where the selection is anchored, `end` where the caret is.
struct Selection {
    std::size_t start = 0;
    std::size_t end = 0;

    friend bool operator==(const Selection&, const Selection&) = default;
};

enum class EditKind {
    Keyboard,  // a key typed or deleted in the text: may join the step before
    Command,   // anything else: always a step of its own
};

// What Undo or Redo changed: the bytes at [at, at + removed) of the text as
// it was are now [at, at + inserted) of the text, and the selection to show.
struct Restored {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
    Selection selection;
};

// Where two texts differ: [at, at + removed) of `before` became
// [at, at + inserted) of `after`, the rest being equal. The changed span
// starts no later than `limit`, which settles where a byte typed into a
// run of the same byte went.
struct Splice {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
};
Splice DifferenceOf(std::string_view before, std::string_view after,
                    std::size_t limit = static_cast<std::size_t>(-1));

class UndoHistory {
public:
    static constexpr std::size_t kDefaultByteLimit = std::size_t{64} << 20;
    static constexpr std::uint64_t kDefaultGroupPauseMs = 2000;

    // `byteLimit` bounds the memory the steps use; when a new step would
    // pass it, the oldest steps are dropped first. Keyboard edits more than
    // `groupPauseMs` apart are separate steps.
    explicit UndoHistory(std::size_t byteLimit = kDefaultByteLimit,
                         std::uint64_t groupPauseMs = kDefaultGroupPauseMs);

    // Records a change of the text from `before` to `after`, with the
    // selection before and after it, at time `nowMs` (any steady clock in
    // milliseconds). Drops every step that could be redone. A command that
    // leaves the text as it was is still a step of its own (so that each
    // command takes one undo), a keystroke that changes nothing is not
    // recorded. A single change larger than
    // the whole limit is not kept, and the history is then emptied, since
    // older steps could no longer be reached.
    void Record(std::string_view before, std::string_view after, Selection selectionBefore,
                Selection selectionAfter, EditKind kind, std::uint64_t nowMs);

    // Records a change already known as a splice, without comparing texts:
    // at `at`, the bytes `removed` were replaced by `inserted` bytes. The
    // same rules as Record apply.
    void RecordSplice(std::size_t at, std::string_view removed, std::size_t inserted,
                      Selection selectionBefore, Selection selectionAfter, EditKind kind,
                      std::uint64_t nowMs);

    // Ends the current group of keyboard edits: the next keystroke starts a
    // new step even if it continues at the same place.
    void EndGroup();

    // Undoes the newest step on `text`, which must be the text as it is after
    // every recorded change. Returns nullopt, leaving the text as it is, when
    // there is nothing to undo.
    [[nodiscard]] std::optional<Restored> Undo(std::string& text);

    // Redoes the step undone last. Returns nullopt when there is nothing to
    // redo.
    [[nodiscard]] std::optional<Restored> Redo(std::string& text);

    // Forgets every step.
    void Clear();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }

    // The bytes the steps hold, with their bookkeeping; never more than the
    // limit.
    std::size_t BytesUsed() const { return bytesUsed_; }

private:
    enum class Group { None, Typing, Deleting };

    struct Step {
        std::size_t at = 0;
        // On the undo list: the bytes the change removed, and how many bytes
        // it put in their place. On the redo list: the bytes the change put
        // in, and how many bytes it removed.
        std::string kept;
        std::size_t other = 0;
        Selection before;
        Selection after;
        Group group = Group::None;
        std::uint64_t lastMs = 0;
    };

    static std::size_t Cost(const Step& step);
    bool JoinsLastStep(std::size_t at, std::size_t removed, std::size_t inserted,
                       Selection selectionBefore, EditKind kind, std::uint64_t nowMs) const;
    void Push(Step step);
    void DropRedo();
    void Trim();

    std::size_t byteLimit_;
    std::uint64_t groupPauseMs_;
    std::deque<Step> undo_;
    std::vector<Step> redo_;
    std::size_t bytesUsed_ = 0;
    bool groupOpen_ = false;
};

}  // namespace qv
