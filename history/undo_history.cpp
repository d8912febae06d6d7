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

UndoHistory::UndoHistory(std::size_t byte_limit, std::uint64_t group_pause_ms)
    : byte_limit_(byte_limit), group_pause_ms_(group_pause_ms) {}

std::size_t UndoHistory::Cost(const Step& step) {
    return sizeof(Step) + step.kept.capacity();
}

void UndoHistory::Record(std::string_view before, std::string_view after,
                         Selection selection_before, Selection selection_after, EditKind kind,
                         std::uint64_t now_ms) {
    // Where a keystroke changed the text is known from the caret: it starts
    // no later than the selection did, which settles the place of a letter
    // typed into a run of the same letter.
    std::size_t limit = before.size();
    if (kind == EditKind::Keyboard) {
        limit = std::min(Low(selection_before), Low(selection_after));
    }
    const auto [prefix, removed, inserted] = DifferenceOf(before, after, limit);
    if (removed == 0 && inserted == 0 && kind == EditKind::Keyboard) return;

    DropRedo();
    if (JoinsLastStep(prefix, removed, inserted, selection_before, kind, now_ms)) {
        Step& last = undo_.back();
        bytes_used_ -= Cost(last);
        if (removed == 0) {
            last.other += inserted;
        } else if (prefix == last.at) {
            last.kept.append(before.substr(prefix, removed));  // Delete key
        } else {
            last.kept.insert(0, before.substr(prefix, removed));  // Backspace
            last.at = prefix;
        }
        last.after = selection_after;
        last.last_ms = now_ms;
        bytes_used_ += Cost(last);
        Trim();
        return;
    }

    Step step;
    step.at = prefix;
    step.kept.assign(before.substr(prefix, removed));
    step.other = inserted;
    step.before = selection_before;
    step.after = selection_after;
    step.last_ms = now_ms;
    if (kind == EditKind::Keyboard) step.group = inserted > 0 ? Group::Typing : Group::Deleting;
    Push(std::move(step));
    group_open_ = kind == EditKind::Keyboard;
}

bool UndoHistory::JoinsLastStep(std::size_t at, std::size_t removed, std::size_t inserted,
                                Selection selection_before, EditKind kind,
                                std::uint64_t now_ms) const {
    if (kind != EditKind::Keyboard || !group_open_ || undo_.empty()) return false;
    const Step& last = undo_.back();
    if (last.after != selection_before) return false;  // the caret moved
    if (now_ms < last.last_ms || now_ms - last.last_ms > group_pause_ms_) return false;
    switch (last.group) {
        case Group::Typing:
            return removed == 0 && at == last.at + last.other;
        case Group::Deleting:
            return inserted == 0 && (at == last.at || at + removed == last.at);
        case Group::None:
            break;
    }
    return false;
}

void UndoHistory::Push(Step step) {
    const std::size_t cost = Cost(step);
    if (cost > byte_limit_) {
        Clear();
        return;
    }
    bytes_used_ += cost;
    undo_.push_back(std::move(step));
    Trim();
}

void UndoHistory::DropRedo() {
    for (const Step& step : redo_) bytes_used_ -= Cost(step);
    redo_.clear();
}

void UndoHistory::Trim() {
    // The oldest undo steps go first; then the redo steps farthest away.
    while (bytes_used_ > byte_limit_ && !undo_.empty()) {
        bytes_used_ -= Cost(undo_.front());
        undo_.pop_front();
    }
    while (bytes_used_ > byte_limit_ && !redo_.empty()) {
        bytes_used_ -= Cost(redo_.front());
        redo_.erase(redo_.begin());
    }
}

void UndoHistory::EndGroup() {
    group_open_ = false;
}

std::optional<Restored> UndoHistory::Undo(std::string& text) {
    group_open_ = false;
    if (undo_.empty()) return std::nullopt;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    bytes_used_ -= Cost(step);
    if (step.at > text.size() || step.other > text.size() - step.at) {
        // Not the text the history was kept for: nothing can be undone.
        Clear();
        return std::nullopt;
    }
    std::string put_in = text.substr(step.at, step.other);
    text.replace(step.at, step.other, step.kept);
    const Restored restored{step.at, put_in.size(), step.kept.size(), step.before};
    step.other = step.kept.size();
    step.kept = std::move(put_in);
    bytes_used_ += Cost(step);
    redo_.push_back(std::move(step));
    Trim();
    return restored;
}

std::optional<Restored> UndoHistory::Redo(std::string& text) {
    group_open_ = false;
    if (redo_.empty()) return std::nullopt;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    bytes_used_ -= Cost(step);
    if (step.at > text.size() || step.other > text.size() - step.at) {
        Clear();
        return std::nullopt;
    }
    std::string taken_out = text.substr(step.at, step.other);
    text.replace(step.at, step.other, step.kept);
    const Restored restored{step.at, taken_out.size(), step.kept.size(), step.after};
    step.other = step.kept.size();
    step.kept = std::move(taken_out);
    bytes_used_ += Cost(step);
    undo_.push_back(std::move(step));
    Trim();
    return restored;
}

void UndoHistory::Clear() {
    undo_.clear();
    redo_.clear();
    bytes_used_ = 0;
    group_open_ = false;
}

}  // namespace qv
