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

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// What the history needs of the text it keeps steps of (std::string, or a
// text with more than bytes to each character): its size, a piece of it,
// a piece replaced, pieces joined, and the memory a piece holds.
template <class T>
concept HistoryText = requires(T text, const T& piece, std::size_t n) {
    { text.size() } -> std::convertible_to<std::size_t>;
    { piece.substr(n, n) } -> std::same_as<T>;
    text.replace(n, n, piece);
    text.append(piece);
    text.insert(n, piece);
    { piece.capacity() } -> std::convertible_to<std::size_t>;
};

template <HistoryText Text>
class BasicUndoHistory {
public:
    static constexpr std::size_t kDefaultByteLimit = std::size_t{64} << 20;
    static constexpr std::uint64_t kDefaultGroupPauseMs = 2000;

    // `byteLimit` bounds the memory the steps use; when a new step would
    // pass it, the oldest steps are dropped first. Keyboard edits more than
    // `groupPauseMs` apart are separate steps.
    explicit BasicUndoHistory(std::size_t byteLimit = kDefaultByteLimit,
                              std::uint64_t groupPauseMs = kDefaultGroupPauseMs)
        : byteLimit_(byteLimit), groupPauseMs_(groupPauseMs) {}

    // Records a change of the text from `before` to `after`, with the
    // selection before and after it, at time `nowMs` (any steady clock in
    // milliseconds). Drops every step that could be redone. A command that
    // leaves the text as it was is still a step of its own (so that each
    // command takes one undo), a keystroke that changes nothing is not
    // recorded. A single change larger than
    // the whole limit is not kept, and the history is then emptied, since
    // older steps could no longer be reached.
    void Record(std::string_view before, std::string_view after, Selection selectionBefore,
                Selection selectionAfter, EditKind kind,
                std::uint64_t nowMs) requires std::same_as<Text, std::string>;

    // Records a change already known as a splice, without comparing texts:
    // at `at`, the bytes `removed` were replaced by `inserted` bytes. The
    // same rules as Record apply.
    void RecordSplice(std::size_t at, Text removed, std::size_t inserted, Selection selectionBefore,
                      Selection selectionAfter, EditKind kind, std::uint64_t nowMs);

    // Ends the current group of keyboard edits: the next keystroke starts a
    // new step even if it continues at the same place.
    void EndGroup();

    // Undoes the newest step on `text`, which must be the text as it is after
    // every recorded change. Returns nullopt, leaving the text as it is, when
    // there is nothing to undo.
    [[nodiscard]] std::optional<Restored> Undo(Text& text);

    // Redoes the step undone last. Returns nullopt when there is nothing to
    // redo.
    [[nodiscard]] std::optional<Restored> Redo(Text& text);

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
        Text kept;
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

namespace undo_detail {
inline std::size_t Low(Selection s) {
    return std::min(s.start, s.end);
}
}  // namespace undo_detail

template <HistoryText Text>
std::size_t BasicUndoHistory<Text>::Cost(const Step& step) {
    return sizeof(Step) + step.kept.capacity();
}

template <HistoryText Text>
void BasicUndoHistory<Text>::Record(std::string_view before, std::string_view after,
                                    Selection selectionBefore, Selection selectionAfter,
                                    EditKind kind,
                                    std::uint64_t nowMs) requires std::same_as<Text, std::string> {
    // Where a keystroke changed the text is known from the caret: it starts
    // no later than the selection did, which settles the place of a letter
    // typed into a run of the same letter.
    std::size_t limit = before.size();
    if (kind == EditKind::Keyboard) {
        limit = std::min(undo_detail::Low(selectionBefore), undo_detail::Low(selectionAfter));
    }
    const auto [prefix, removed, inserted] = DifferenceOf(before, after, limit);
    RecordSplice(prefix, std::string(before.substr(prefix, removed)), inserted, selectionBefore,
                 selectionAfter, kind, nowMs);
}

template <HistoryText Text>
void BasicUndoHistory<Text>::RecordSplice(std::size_t at, Text removedBytes, std::size_t inserted,
                                          Selection selectionBefore, Selection selectionAfter,
                                          EditKind kind, std::uint64_t nowMs) {
    const std::size_t removed = removedBytes.size();
    if (removed == 0 && inserted == 0 && kind == EditKind::Keyboard) return;

    DropRedo();
    if (JoinsLastStep(at, removed, inserted, selectionBefore, kind, nowMs)) {
        Step& last = undo_.back();
        bytesUsed_ -= Cost(last);
        if (last.group == Group::Typing) {
            last.kept.append(removedBytes);  // typed over, or nothing
            last.other += inserted;
        } else if (at == last.at) {
            last.kept.append(removedBytes);  // Delete key
        } else {
            last.kept.insert(0, removedBytes);  // Backspace
            last.at = at;
        }
        last.after = selectionAfter;
        last.lastMs = nowMs;
        bytesUsed_ += Cost(last);
        Trim();
        return;
    }

    Step step;
    step.at = at;
    step.kept = std::move(removedBytes);
    step.other = inserted;
    step.before = selectionBefore;
    step.after = selectionAfter;
    step.lastMs = nowMs;
    if (kind == EditKind::Keyboard) step.group = inserted > 0 ? Group::Typing : Group::Deleting;
    Push(std::move(step));
    groupOpen_ = kind == EditKind::Keyboard;
}

template <HistoryText Text>
bool BasicUndoHistory<Text>::JoinsLastStep(std::size_t at, std::size_t removed,
                                           std::size_t inserted, Selection selectionBefore,
                                           EditKind kind, std::uint64_t nowMs) const {
    if (kind != EditKind::Keyboard || !groupOpen_ || undo_.empty()) return false;
    const Step& last = undo_.back();
    if (last.after != selectionBefore) return false;  // the caret moved
    if (nowMs < last.lastMs || nowMs - last.lastMs > groupPauseMs_) return false;
    switch (last.group) {
        case Group::Typing:
            // Typed in at the end of the run, or over the bytes after it.
            return inserted > 0 && at == last.at + last.other;
        case Group::Deleting:
            return inserted == 0 && (at == last.at || at + removed == last.at);
        case Group::None:
            break;
    }
    return false;
}

template <HistoryText Text>
void BasicUndoHistory<Text>::Push(Step step) {
    const std::size_t cost = Cost(step);
    if (cost > byteLimit_) {
        Clear();
        return;
    }
    bytesUsed_ += cost;
    undo_.push_back(std::move(step));
    Trim();
}

template <HistoryText Text>
void BasicUndoHistory<Text>::DropRedo() {
    for (const Step& step : redo_) bytesUsed_ -= Cost(step);
    redo_.clear();
}

template <HistoryText Text>
void BasicUndoHistory<Text>::Trim() {
    // The oldest undo steps go first; then the redo steps farthest away.
    while (bytesUsed_ > byteLimit_ && !undo_.empty()) {
        bytesUsed_ -= Cost(undo_.front());
        undo_.pop_front();
    }
    while (bytesUsed_ > byteLimit_ && !redo_.empty()) {
        bytesUsed_ -= Cost(redo_.front());
        redo_.erase(redo_.begin());
    }
}

template <HistoryText Text>
void BasicUndoHistory<Text>::EndGroup() {
    groupOpen_ = false;
}

template <HistoryText Text>
std::optional<Restored> BasicUndoHistory<Text>::Undo(Text& text) {
    groupOpen_ = false;
    if (undo_.empty()) return std::nullopt;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    bytesUsed_ -= Cost(step);
    if (step.at > text.size() || step.other > text.size() - step.at) {
        // Not the text the history was kept for: nothing can be undone.
        Clear();
        return std::nullopt;
    }
    Text putIn = text.substr(step.at, step.other);
    text.replace(step.at, step.other, step.kept);
    const Restored restored{step.at, putIn.size(), step.kept.size(), step.before};
    step.other = step.kept.size();
    step.kept = std::move(putIn);
    bytesUsed_ += Cost(step);
    redo_.push_back(std::move(step));
    Trim();
    return restored;
}

template <HistoryText Text>
std::optional<Restored> BasicUndoHistory<Text>::Redo(Text& text) {
    groupOpen_ = false;
    if (redo_.empty()) return std::nullopt;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    bytesUsed_ -= Cost(step);
    if (step.at > text.size() || step.other > text.size() - step.at) {
        Clear();
        return std::nullopt;
    }
    Text takenOut = text.substr(step.at, step.other);
    text.replace(step.at, step.other, step.kept);
    const Restored restored{step.at, takenOut.size(), step.kept.size(), step.after};
    step.other = step.kept.size();
    step.kept = std::move(takenOut);
    bytesUsed_ += Cost(step);
    undo_.push_back(std::move(step));
    Trim();
    return restored;
}

template <HistoryText Text>
void BasicUndoHistory<Text>::Clear() {
    undo_.clear();
    redo_.clear();
    bytesUsed_ = 0;
    groupOpen_ = false;
}

extern template class BasicUndoHistory<std::string>;

// The history of an art of bytes.
using UndoHistory = BasicUndoHistory<std::string>;

}  // namespace qv
