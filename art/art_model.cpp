#include "art/art_model.h"

#include <algorithm>

namespace qv {
namespace {

enum class CharClass { Space, Other };

CharClass ClassOf(char c) {
    if (c == ' ' || c == '\t') return CharClass::Space;
    return CharClass::Other;
}

}  // namespace

ArtModel::ArtModel(std::size_t historyLimit) : history_(historyLimit) {}

std::size_t ArtModel::LineEnd(std::size_t line) const {
    if (line + 1 >= starts_.size()) return text_.size();
    const std::size_t next = starts_[line + 1];
    return next >= 2 && IsCrLfAt(next - 2) ? next - 2 : next - 1;
}

std::string_view ArtModel::LineBreakAfter(std::size_t line) const {
    if (line + 1 >= starts_.size()) return {};
    const std::size_t end = LineEnd(line);
    return std::string_view(text_).substr(end, starts_[line + 1] - end);
}

std::string_view ArtModel::NewLineBreak() const {
    return starts_.size() > 1 ? LineBreakAfter(0) : std::string_view("\r\n");
}

std::string_view ArtModel::Line(std::size_t line) const {
    return std::string_view(text_).substr(starts_[line], LineEnd(line) - starts_[line]);
}

std::size_t ArtModel::LineOf(std::size_t offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

ArtPoint ArtModel::PointOf(std::size_t offset) const {
    const std::size_t line = LineOf(offset);
    return {line, offset - starts_[line]};
}

std::size_t ArtModel::OffsetOf(ArtPoint point) const {
    const std::size_t line = std::min(point.line, starts_.size() - 1);
    return std::min(starts_[line] + point.column, LineEnd(line));
}

std::size_t ArtModel::SelectionLow() const {
    return std::min(selection_.start, selection_.end);
}

std::size_t ArtModel::SelectionHigh() const {
    return std::max(selection_.start, selection_.end);
}

std::string_view ArtModel::SelectedText() const {
    return std::string_view(text_).substr(SelectionLow(), SelectionHigh() - SelectionLow());
}

bool ArtModel::IsCrLfAt(std::size_t offset) const {
    return offset + 1 < text_.size() && text_[offset] == '\r' && text_[offset + 1] == '\n';
}

bool ArtModel::IsLineStartAt(std::size_t offset) const {
    if (offset == 0 || offset > text_.size()) return false;
    const char before = text_[offset - 1];
    if (before == '\n') return true;
    return before == '\r' && (offset == text_.size() || text_[offset] != '\n');
}

std::size_t ArtModel::Settled(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    if (offset > 0 && IsCrLfAt(offset - 1)) --offset;  // not between CR and LF
    return offset;
}

void ArtModel::Select(std::size_t anchor, std::size_t caret) {
    const Selection wanted{Settled(anchor), Settled(caret)};
    if (wanted != selection_) history_.EndGroup();
    selection_ = wanted;
}

ArtChange ArtModel::Splice(std::size_t at, std::size_t removed, std::string_view inserted,
                           Selection after, EditKind kind, std::uint64_t nowMs) {
    at = std::min(at, text_.size());
    removed = std::min(removed, text_.size() - at);
    history_.RecordSplice(at, std::string_view(text_).substr(at, removed), inserted.size(),
                          selection_, after, kind, nowMs);
    text_.replace(at, removed, inserted);
    Reindex(at, removed, inserted.size());
    selection_ = {Settled(after.start), Settled(after.end)};
    return {at, removed, inserted.size()};
}

ArtChange ArtModel::ReplaceSelection(std::string_view bytes, EditKind kind, std::uint64_t nowMs) {
    const std::size_t at = SelectionLow();
    const std::size_t caret = at + bytes.size();
    return Splice(at, SelectionHigh() - at, bytes, {caret, caret}, kind, nowMs);
}

std::optional<ArtChange> ArtModel::DeleteBackward(std::uint64_t nowMs) {
    if (HasSelection()) return ReplaceSelection({}, EditKind::Keyboard, nowMs);
    const std::size_t caret = Caret();
    if (caret == 0) return std::nullopt;
    const std::size_t from = StepLeft(caret);
    return Splice(from, caret - from, {}, {from, from}, EditKind::Keyboard, nowMs);
}

std::optional<ArtChange> ArtModel::DeleteForward(std::uint64_t nowMs) {
    if (HasSelection()) return ReplaceSelection({}, EditKind::Keyboard, nowMs);
    const std::size_t caret = Caret();
    if (caret >= text_.size()) return std::nullopt;
    return Splice(caret, StepRight(caret) - caret, {}, {caret, caret}, EditKind::Keyboard, nowMs);
}

ArtChange ArtModel::ReplaceAll(std::string_view art, std::uint64_t nowMs) {
    const qv::Splice change = DifferenceOf(text_, art);
    const std::size_t end = change.at + change.inserted;
    return Splice(change.at, change.removed, art.substr(change.at, change.inserted), {end, end},
                  EditKind::Command, nowMs);
}

std::optional<ArtChange> ArtModel::Undo() {
    const std::optional<Restored> back = history_.Undo(text_);
    if (!back) {
        // A history that no longer fits the text forgets itself; the line
        // starts stay those of the text.
        return std::nullopt;
    }
    Reindex(back->at, back->removed, back->inserted);
    selection_ = {Settled(back->selection.start), Settled(back->selection.end)};
    return ArtChange{back->at, back->removed, back->inserted};
}

std::optional<ArtChange> ArtModel::Redo() {
    const std::optional<Restored> again = history_.Redo(text_);
    if (!again) return std::nullopt;
    Reindex(again->at, again->removed, again->inserted);
    selection_ = {Settled(again->selection.start), Settled(again->selection.end)};
    return ArtChange{again->at, again->removed, again->inserted};
}

void ArtModel::Reindex(std::size_t at, std::size_t removed, std::size_t inserted) {
    // Whether a line starts at p depends on the bytes p - 2 to p (a CR
    // ends a line unless an LF follows it). Starts before `at` follow bytes
    // that did not change; starts in [at, at + removed + 1] depended on
    // changed bytes (a CR LF may have been split or joined at either edge
    // of the span) and are found again in the new bytes. Later starts move
    // with the change.
    const auto keepEnd = std::lower_bound(starts_.begin() + 1, starts_.end(), at);
    const auto tailBegin = std::upper_bound(keepEnd, starts_.end(), at + removed + 1);
    std::vector<std::size_t> found;
    const std::size_t last = std::min(at + inserted + 1, text_.size());
    for (std::size_t p = std::max<std::size_t>(at, 1); p <= last; ++p)
        if (IsLineStartAt(p)) found.push_back(p);
    const auto shift = static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(removed);
    for (auto it = tailBegin; it != starts_.end(); ++it)
        *it = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*it) + shift);
    const auto replaced = starts_.erase(keepEnd, tailBegin);
    starts_.insert(replaced, found.begin(), found.end());
}

std::size_t ArtModel::StepLeft(std::size_t offset) const {
    offset = Settled(offset);
    if (offset == 0) return 0;
    if (offset >= 2 && IsCrLfAt(offset - 2)) return offset - 2;
    return offset - 1;
}

std::size_t ArtModel::StepRight(std::size_t offset) const {
    offset = Settled(offset);
    if (offset >= text_.size()) return text_.size();
    if (IsCrLfAt(offset)) return offset + 2;
    return offset + 1;
}

std::size_t ArtModel::WordRight(std::size_t offset) const {
    offset = Settled(offset);
    if (offset >= text_.size()) return text_.size();
    const std::size_t end = LineEnd(LineOf(offset));
    if (offset == end) return StepRight(offset);  // over the line end
    const CharClass first = ClassOf(text_[offset]);
    while (offset < end && ClassOf(text_[offset]) == first) ++offset;
    if (first != CharClass::Space)
        while (offset < end && ClassOf(text_[offset]) == CharClass::Space) ++offset;
    return offset;
}

std::size_t ArtModel::WordLeft(std::size_t offset) const {
    offset = Settled(offset);
    const std::size_t start = starts_[LineOf(offset)];
    if (offset == start) return StepLeft(offset);
    while (offset > start && ClassOf(text_[offset - 1]) == CharClass::Space) --offset;
    if (offset == start) return offset;
    const CharClass word = ClassOf(text_[offset - 1]);
    while (offset > start && ClassOf(text_[offset - 1]) == word) --offset;
    return offset;
}

std::pair<std::size_t, std::size_t> ArtModel::WordAround(std::size_t offset) const {
    offset = Settled(offset);
    const std::size_t line = LineOf(offset);
    const std::size_t start = starts_[line], end = LineEnd(line);
    if (start == end) return {offset, offset};
    const std::size_t probe = offset < end ? offset : offset - 1;  // the word before a line end
    const CharClass word = ClassOf(text_[probe]);
    std::size_t from = probe, to = probe;
    while (from > start && ClassOf(text_[from - 1]) == word) --from;
    while (to < end && ClassOf(text_[to]) == word) ++to;
    return {from, to};
}

}  // namespace qv
