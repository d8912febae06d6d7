/*
 * Holds the art's bytes with a sorted table of line starts (starts_), the selection and an undo
 * history. Every edit goes through Apply, which clamps the span, records it in history_, replaces
 * the bytes, patches starts_ with Reindex and sets the selection. Undo and Redo let the history
 * rewrite art_ and then run the same Reindex. Offsets are settled so that none falls between the
 * CR and LF of a pair, and caret steps treat a CR LF as one step. Words are runs of spaces and
 * tabs or of other bytes, and word moves leave a line only by stepping over its break.
 */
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
    if (line + 1 >= starts_.size()) return Bytes().size();
    const std::size_t next = starts_[line + 1];
    return next >= 2 && IsCrLfAt(next - 2) ? next - 2 : next - 1;
}

std::string_view ArtModel::LineBreakAfter(std::size_t line) const {
    if (line + 1 >= starts_.size()) return {};
    const std::size_t end = LineEnd(line);
    return std::string_view(Bytes()).substr(end, starts_[line + 1] - end);
}

std::string_view ArtModel::NewLineBreak() const {
    // New line breaks copy the break after the first line; art of one line gets CR LF.
    return starts_.size() > 1 ? LineBreakAfter(0) : std::string_view("\r\n");
}

std::string_view ArtModel::Line(std::size_t line) const {
    return std::string_view(Bytes()).substr(starts_[line], LineEnd(line) - starts_[line]);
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
    // A line past the last is clamped to the last line, and a column past the line's end to that
    // end.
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
    return std::string_view(Bytes()).substr(SelectionLow(), SelectionHigh() - SelectionLow());
}

bool ArtModel::IsCrLfAt(std::size_t offset) const {
    return offset + 1 < Bytes().size() && Bytes()[offset] == '\r' && Bytes()[offset + 1] == '\n';
}

bool ArtModel::IsLineStartAt(std::size_t offset) const {
    if (offset == 0 || offset > Bytes().size()) return false;
    const char before = Bytes()[offset - 1];
    if (before == '\n') return true;
    // A CR starts a line after it only when no LF follows, which includes a CR that is the last
    // byte of the art.
    return before == '\r' && (offset == Bytes().size() || Bytes()[offset] != '\n');
}

std::size_t ArtModel::Settled(std::size_t offset) const {
    offset = std::min(offset, Bytes().size());
    // Example: in "a\r\nb", offset 2 lies between CR and LF and settles to 1.
    if (offset > 0 && IsCrLfAt(offset - 1)) --offset;  // not between CR and LF
    return offset;
}

void ArtModel::Select(std::size_t anchor, std::size_t caret) {
    const Selection wanted{Settled(anchor), Settled(caret)};
    // The history's EndGroup is called only when the settled selection really changes.
    if (wanted != selection_) history_.EndGroup();
    selection_ = wanted;
}

template <class Piece>
ArtChange ArtModel::Apply(std::size_t at, std::size_t removed, const Piece& inserted,
                          Selection after, EditKind kind, std::uint64_t nowMs) {
    at = std::min(at, Bytes().size());
    // An `at` past the end becomes the end, and `removed` is limited to the bytes that follow it.
    removed = std::min(removed, Bytes().size() - at);
    // Recorded before the replace, because the record needs the removed bytes from art_ and the
    // selection from before the edit.
    history_.RecordSplice(at, art_.substr(at, removed), inserted.size(), selection_, after, kind,
                          nowMs);
    art_.replace(at, removed, inserted);
    // Runs after the replace, because it reads the new bytes to find the line starts again.
    Reindex(at, removed, inserted.size());
    selection_ = {Settled(after.start), Settled(after.end)};
    return {at, removed, inserted.size()};
}

ArtChange ArtModel::Splice(std::size_t at, std::size_t removed, std::string_view inserted,
                           Selection after, EditKind kind, std::uint64_t nowMs) {
    return Apply(at, removed, inserted, after, kind, nowMs);
}

ArtChange ArtModel::SpliceArt(std::size_t at, std::size_t removed, const ArtText& inserted,
                              Selection after, EditKind kind, std::uint64_t nowMs) {
    return Apply(at, removed, inserted, after, kind, nowMs);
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
    // StepLeft removes a CR LF as one pair, never only its LF.
    const std::size_t from = StepLeft(caret);
    return Splice(from, caret - from, {}, {from, from}, EditKind::Keyboard, nowMs);
}

std::optional<ArtChange> ArtModel::DeleteForward(std::uint64_t nowMs) {
    if (HasSelection()) return ReplaceSelection({}, EditKind::Keyboard, nowMs);
    const std::size_t caret = Caret();
    if (caret >= Bytes().size()) return std::nullopt;
    return Splice(caret, StepRight(caret) - caret, {}, {caret, caret}, EditKind::Keyboard, nowMs);
}

ArtChange ArtModel::ReplaceAll(std::string_view art, std::uint64_t nowMs) {
    // Only the span that DifferenceOf reports is spliced, so the history records just that span.
    // The caret ends after the inserted bytes.
    const qv::Splice change = DifferenceOf(Bytes(), art);
    const std::size_t end = change.at + change.inserted;
    return Splice(change.at, change.removed, art.substr(change.at, change.inserted), {end, end},
                  EditKind::Command, nowMs);
}

std::optional<ArtChange> ArtModel::Undo() {
    const std::optional<Restored> back = history_.Undo(art_);
    if (!back) {
        // A history that no longer fits the text forgets itself; the line
        // starts stay those of the text.
        return std::nullopt;
    }
    // The restored span has the same meaning as an edit's span, so the line starts are patched in
    // the same way as after Apply.
    Reindex(back->at, back->removed, back->inserted);
    selection_ = {Settled(back->selection.start), Settled(back->selection.end)};
    return ArtChange{back->at, back->removed, back->inserted};
}

std::optional<ArtChange> ArtModel::Redo() {
    const std::optional<Restored> again = history_.Redo(art_);
    if (!again) return std::nullopt;
    Reindex(again->at, again->removed, again->inserted);
    selection_ = {Settled(again->selection.start), Settled(again->selection.end)};
    return ArtChange{again->at, again->removed, again->inserted};
}

// Example: art "a\rb", starts {0, 2}; an LF inserted at 2 gives "a\r\nb". keepEnd points at 2, and
// tailBegin is the end of the table. Checking p from 2 to 4 finds only 3, so the starts become {0,
// 3}.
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
    const std::size_t last = std::min(at + inserted + 1, Bytes().size());
    // Starts at 1 or later because the first entry is never erased, since keepEnd begins after it.
    for (std::size_t p = std::max<std::size_t>(at, 1); p <= last; ++p)
        if (IsLineStartAt(p)) found.push_back(p);
    const auto shift = static_cast<std::ptrdiff_t>(inserted) - static_cast<std::ptrdiff_t>(removed);
    for (auto it = tailBegin; it != starts_.end(); ++it)
        *it = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*it) + shift);
    // The found starts go where the erased ones were, so the table stays sorted.
    const auto replaced = starts_.erase(keepEnd, tailBegin);
    starts_.insert(replaced, found.begin(), found.end());
}

std::size_t ArtModel::StepLeft(std::size_t offset) const {
    offset = Settled(offset);
    if (offset == 0) return 0;
    // Steps back over a whole CR LF.
    if (offset >= 2 && IsCrLfAt(offset - 2)) return offset - 2;
    return offset - 1;
}

std::size_t ArtModel::StepRight(std::size_t offset) const {
    offset = Settled(offset);
    if (offset >= Bytes().size()) return Bytes().size();
    if (IsCrLfAt(offset)) return offset + 2;
    return offset + 1;
}

std::size_t ArtModel::WordRight(std::size_t offset) const {
    offset = Settled(offset);
    if (offset >= Bytes().size()) return Bytes().size();
    const std::size_t end = LineEnd(LineOf(offset));
    // At a line's end the move crosses the line break.
    if (offset == end) return StepRight(offset);  // over the line end
    const CharClass first = ClassOf(Bytes()[offset]);
    while (offset < end && ClassOf(Bytes()[offset]) == first) ++offset;
    if (first != CharClass::Space)
        while (offset < end && ClassOf(Bytes()[offset]) == CharClass::Space) ++offset;
    return offset;
}

std::size_t ArtModel::WordLeft(std::size_t offset) const {
    offset = Settled(offset);
    const std::size_t start = starts_[LineOf(offset)];
    // At a line's start the move steps back over the previous line break. Otherwise it skips the
    // spaces and then one run of the class before them: in "ab  cd", 6 gives 4 and 4 gives 0.
    if (offset == start) return StepLeft(offset);
    while (offset > start && ClassOf(Bytes()[offset - 1]) == CharClass::Space) --offset;
    if (offset == start) return offset;
    const CharClass word = ClassOf(Bytes()[offset - 1]);
    while (offset > start && ClassOf(Bytes()[offset - 1]) == word) --offset;
    return offset;
}

std::pair<std::size_t, std::size_t> ArtModel::WordAround(std::size_t offset) const {
    offset = Settled(offset);
    const std::size_t line = LineOf(offset);
    const std::size_t start = starts_[line], end = LineEnd(line);
    // An empty line has no word, so the range is empty at the offset.
    if (start == end) return {offset, offset};
    // At the line's end the byte before the end is taken, so "ab" with the offset at its end still
    // selects "ab".
    const std::size_t probe = offset < end ? offset : offset - 1;  // the word before a line end
    const CharClass word = ClassOf(Bytes()[probe]);
    std::size_t from = probe, to = probe;
    while (from > start && ClassOf(Bytes()[from - 1]) == word) --from;
    while (to < end && ClassOf(Bytes()[to]) == word) ++to;
    return {from, to};
}

}  // namespace qv
