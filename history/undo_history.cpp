#include "history/undo_history.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qv {
namespace {

// The length of the common start of `a` and `b`, at most `limit`.
std::size_t CommonPrefix(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t n = std::min({a.size(), b.size(), limit});
    std::size_t i = 0;
    // Compare in blocks first: the texts are often megabytes long.
    constexpr std::size_t kBlock = 64;
    while (i + kBlock <= n && std::memcmp(a.data() + i, b.data() + i, kBlock) == 0) i += kBlock;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// The length of the common end of `a` and `b`, at most `limit`.
std::size_t CommonSuffix(std::string_view a, std::string_view b, std::size_t limit) {
    const std::size_t n = std::min({a.size(), b.size(), limit});
    const char* pa = a.data() + a.size();
    const char* pb = b.data() + b.size();
    std::size_t i = 0;
    constexpr std::size_t kBlock = 64;
    while (i + kBlock <= n && std::memcmp(pa - i - kBlock, pb - i - kBlock, kBlock) == 0) {
        i += kBlock;
    }
    while (i < n &&
           pa[-1 - static_cast<std::ptrdiff_t>(i)] == pb[-1 - static_cast<std::ptrdiff_t>(i)]) {
        ++i;
    }
    return i;
}

std::size_t Low(Selection s) {
    return std::min(s.start, s.end);
}

}  // namespace

Splice DifferenceOf(std::string_view before, std::string_view after, std::size_t limit) {
    const std::size_t prefix = CommonPrefix(before, after, limit);
    const std::size_t suffix =
        CommonSuffix(before.substr(prefix), after.substr(prefix), before.size());
    return {prefix, before.size() - prefix - suffix, after.size() - prefix - suffix};
}

UndoHistory::UndoHistory(std::size_t byteLimit, std::uint64_t groupPauseMs)
    : byteLimit_(byteLimit), groupPauseMs_(groupPauseMs) {}

std::size_t UndoHistory::Cost(const Step& step) {
    return sizeof(Step) + step.kept.capacity();
}

void UndoHistory::Record(std::string_view before, std::string_view after, Selection selectionBefore,
                         Selection selectionAfter, EditKind kind, std::uint64_t nowMs) {
    // Where a keystroke changed the text is known from the caret: it starts
    // no later than the selection did, which settles the place of a letter
    // typed into a run of the same letter.
    std::size_t limit = before.size();
    if (kind == EditKind::Keyboard) {
        limit = std::min(Low(selectionBefore), Low(selectionAfter));
    }
    const auto [prefix, removed, inserted] = DifferenceOf(before, after, limit);
    RecordSplice(prefix, before.substr(prefix, removed), inserted, selectionBefore, selectionAfter,
                 kind, nowMs);
}

void UndoHistory::RecordSplice(std::size_t at, std::string_view removedBytes, std::size_t inserted,
                               Selection selectionBefore, Selection selectionAfter, EditKind kind,
                               std::uint64_t nowMs) {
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
    step.kept.assign(removedBytes);
    step.other = inserted;
    step.before = selectionBefore;
    step.after = selectionAfter;
    step.lastMs = nowMs;
    if (kind == EditKind::Keyboard) step.group = inserted > 0 ? Group::Typing : Group::Deleting;
    Push(std::move(step));
    groupOpen_ = kind == EditKind::Keyboard;
}

bool UndoHistory::JoinsLastStep(std::size_t at, std::size_t removed, std::size_t inserted,
                                Selection selectionBefore, EditKind kind,
                                std::uint64_t nowMs) const {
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

void UndoHistory::Push(Step step) {
    const std::size_t cost = Cost(step);
    if (cost > byteLimit_) {
        Clear();
        return;
    }
    bytesUsed_ += cost;
    undo_.push_back(std::move(step));
    Trim();
}

void UndoHistory::DropRedo() {
    for (const Step& step : redo_) bytesUsed_ -= Cost(step);
    redo_.clear();
}

void UndoHistory::Trim() {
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

void UndoHistory::EndGroup() {
    groupOpen_ = false;
}

std::optional<Restored> UndoHistory::Undo(std::string& text) {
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
    std::string putIn = text.substr(step.at, step.other);
    text.replace(step.at, step.other, step.kept);
    const Restored restored{step.at, putIn.size(), step.kept.size(), step.before};
    step.other = step.kept.size();
    step.kept = std::move(putIn);
    bytesUsed_ += Cost(step);
    redo_.push_back(std::move(step));
    Trim();
    return restored;
}

std::optional<Restored> UndoHistory::Redo(std::string& text) {
    groupOpen_ = false;
    if (redo_.empty()) return std::nullopt;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    bytesUsed_ -= Cost(step);
    if (step.at > text.size() || step.other > text.size() - step.at) {
        Clear();
        return std::nullopt;
    }
    std::string takenOut = text.substr(step.at, step.other);
    text.replace(step.at, step.other, step.kept);
    const Restored restored{step.at, takenOut.size(), step.kept.size(), step.after};
    step.other = step.kept.size();
    step.kept = std::move(takenOut);
    bytesUsed_ += Cost(step);
    undo_.push_back(std::move(step));
    Trim();
    return restored;
}

void UndoHistory::Clear() {
    undo_.clear();
    redo_.clear();
    bytesUsed_ = 0;
    groupOpen_ = false;
}

}  // namespace qv
