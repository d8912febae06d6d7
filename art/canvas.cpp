#include "art/canvas.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "filters/mirror_pairs.h"
#include "filters/reverse.h"

namespace qv {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::array<unsigned char, 256> kUpsideDown = MirrorMap(kUpsideDownPairs);

// Text split at its line ends (CR LF, a lone CR or a lone LF), as the art's
// lines are.
std::vector<std::string> RowsOf(std::string_view text) {
    std::vector<std::string> rows;
    for (;;) {
        const std::size_t end = text.find_first_of("\r\n");
        rows.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) return rows;
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crLf ? 2 : 1));
    }
}

// Appends a line end after `text`'s bytes: a lone LF right after a lone CR
// (after an empty line between them) would join it into one CR LF, so it
// goes as CR LF itself, and the lines stay as many.
void AppendLineBreak(std::string& text, std::string_view lineBreak, char before) {
    if (!text.empty()) before = text.back();
    text += lineBreak == "\n" && before == '\r' ? kLineEnd : lineBreak;
}

std::size_t WidestOf(const std::vector<std::string>& rows) {
    std::size_t widest = 0;
    for (const std::string& row : rows) widest = std::max(widest, row.size());
    return widest;
}

std::string_view WithoutTrailingSpaces(std::string_view row) {
    const std::size_t last = row.find_last_not_of(' ');
    return row.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// Whether the line ends with the columns [left, right) as far as writing
// them goes: nothing follows them, or only spaces do and the columns hold
// the end of the line's text. A line whose whole text lies in the columns,
// which reach into the spaces it ends with, keeps them all.
bool EndsAt(std::string_view line, std::size_t left, std::size_t right) {
    if (line.size() <= right) return true;
    const std::size_t text = WithoutTrailingSpaces(line).size();
    if (text > right || text <= left) return false;
    return text == right || line.find_first_not_of(' ') < left;
}

// Puts `row` in the place of the columns [left, left + width) of `line`;
// what follows them moves by the difference of the widths. Where the line
// ends with them (EndsAt), the row's trailing spaces are left out, and a
// line that ends before `left` is padded only if something is written.
void WriteRow(std::string& line, std::size_t left, std::size_t width, std::string_view row) {
    const bool lineEndsHere = EndsAt(line, left, left + width);
    if (lineEndsHere) row = WithoutTrailingSpaces(row);
    if (line.size() < left) {
        if (row.empty()) return;
        line.append(left - line.size(), ' ');
    }
    // Blanking the last thing on a line: the spaces that only led up to it
    // go too, so no trailing spaces are left where it stood.
    const bool blanksTheEnd =
        lineEndsHere && row.empty() && line.find_first_not_of(' ', left) != std::string::npos;
    const std::size_t end = std::min(line.size(), left + width);
    line.replace(left, end - left, row);
    if (blanksTheEnd) line.resize(WithoutTrailingSpaces(line).size());
}

// Lines [first, ...) of the art as strings to edit, made into one splice by
// Commit. Lines asked for below the art start empty and are added to it
// only if they end up holding something (or something follows them). Each
// line of the art keeps the line end it has; new lines get the art's.
class LineWindow {
public:
    LineWindow(const ArtModel& art, std::size_t first, std::size_t end)
        : art_(art), first_(std::min(first, art.LineCount() - 1)), newBreak_(art.NewLineBreak()) {
        const std::size_t covered = std::min(std::max(end, first_ + 1), art.LineCount());
        for (std::size_t line = first_; line < covered; ++line) {
            // The last line's own break lies outside the window.
            const std::string_view after =
                line + 1 < covered ? art.LineBreakAfter(line) : std::string_view();
            lines_.push_back({std::string(art.Line(line)), std::string(after), false});
        }
        from_ = art.LineStart(first_);
        to_ = art.LineEnd(covered - 1);
    }

    std::string& operator[](std::size_t line) {
        while (line - first_ >= lines_.size()) lines_.push_back({{}, {}, true});
        return lines_[line - first_].text;
    }

    // A new line before `line` (which may be one past the last).
    void InsertBefore(std::size_t line, std::string text) {
        (*this)[line - 1];  // the lines before it exist
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(line - first_),
                      {std::move(text), {}, true});
    }

    // One splice of the art: the span that differs between the lines as
    // they were and as they are now. The caret ends at `caret` (clamped to
    // its line), nothing selected.
    ArtChange Commit(ArtModel& art, ArtPoint caret, EditKind kind, std::uint64_t nowMs) {
        while (!lines_.empty() && lines_.back().added && lines_.back().text.empty())
            lines_.pop_back();
        std::string joined;
        std::size_t caretOffset = from_;
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0)
                AppendLineBreak(joined, lines_[i - 1].end.empty() ? newBreak_ : lines_[i - 1].end,
                                ByteBefore(from_));
            if (first_ + i == caret.line)
                caretOffset = from_ + joined.size() + std::min(caret.column, lines_[i].text.size());
            joined += lines_[i].text;
        }
        if (caret.line >= first_ + lines_.size()) caretOffset = from_ + joined.size();
        // The line end after the window is the art's: a lone LF there after
        // a lone CR that now ends the joined lines goes as CR LF too.
        std::size_t to = to_;
        const std::string_view text = art_.Text();
        if (to < text.size() && text[to] == '\n' &&
            (joined.empty() ? ByteBefore(from_) : joined.back()) == '\r') {
            joined += kLineEnd;
            ++to;
        }
        const std::string_view old = text.substr(from_, to - from_);
        const Splice change = DifferenceOf(old, joined);
        return art.Splice(from_ + change.at, change.removed,
                          std::string_view(joined).substr(change.at, change.inserted),
                          {caretOffset, caretOffset}, kind, nowMs);
    }

private:
    char ByteBefore(std::size_t offset) const {
        return offset > 0 ? art_.Text()[offset - 1] : '\0';
    }

    struct Line {
        std::string text;
        std::string end;  // the line end after it; empty: the art's
        bool added;       // not a line of the art before the edit
    };

    const ArtModel& art_;
    std::size_t first_;
    std::string newBreak_;
    std::size_t from_ = 0;
    std::size_t to_ = 0;
    std::vector<Line> lines_;
};

// Writes `rows` over the block of their size at `at`: nothing moves; with
// transparent spaces, the bytes under a row's spaces stay.
void StampRows(LineWindow& lines, ArtPoint at, const std::vector<std::string>& rows,
               std::size_t width, Stamp stamp) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string& line = lines[at.line + i];
        std::string row = rows[i];
        row.resize(width, ' ');
        if (stamp == Stamp::SpacesTransparent) {
            for (std::size_t j = 0; j < width; ++j)
                if (row[j] == ' ' && at.column + j < line.size()) row[j] = line[at.column + j];
        }
        WriteRow(line, at.column, width, row);
    }
}

// Every row of the block replaced as ReplaceBlock says.
BlockEdit WriteBlock(ArtModel& art, ArtBlock block, const std::vector<std::string>& rows,
                     std::uint64_t nowMs) {
    LineWindow lines(art, block.top, block.bottom);
    const ArtPoint corner{block.top, block.left};
    if (block.Empty()) return {lines.Commit(art, corner, EditKind::Command, nowMs), block};
    for (std::size_t i = 0; i < block.Height(); ++i)
        WriteRow(lines[block.top + i], block.left, block.Width(),
                 i < rows.size() ? std::string_view(rows[i]) : std::string_view());
    for (std::size_t i = block.Height(); i < rows.size(); ++i) {
        const std::string_view row = WithoutTrailingSpaces(rows[i]);
        std::string line;
        if (!row.empty()) line.assign(block.left, ' ').append(row);
        lines.InsertBefore(block.top + i, std::move(line));
    }
    const ArtBlock covered{block.top, block.left, block.top + rows.size(),
                           block.left + WidestOf(rows)};
    return {lines.Commit(art, corner, EditKind::Command, nowMs), covered};
}

BlockEdit FillWith(ArtModel& art, ArtBlock block, char c, std::uint64_t nowMs) {
    const std::vector<std::string> rows(block.Height(), std::string(block.Width(), c));
    return WriteBlock(art, block, rows, nowMs);
}

}  // namespace

ArtBlock BlockBetween(ArtPoint anchor, ArtPoint caret) {
    return {std::min(anchor.line, caret.line), std::min(anchor.column, caret.column),
            std::max(anchor.line, caret.line) + 1, std::max(anchor.column, caret.column)};
}

ArtChange TypeAt(ArtModel& art, ArtPoint at, std::string_view bytes, Typing typing,
                 std::uint64_t nowMs, EditKind kind) {
    std::string written;
    std::size_t where, removed = 0;
    if (at.line >= art.LineCount()) {
        where = art.Size();
        const char last = art.Size() > 0 ? art.Text().back() : '\0';
        for (std::size_t line = art.LineCount(); line <= at.line; ++line)
            AppendLineBreak(written, art.NewLineBreak(), last);
        written.append(at.column, ' ');
    } else {
        const std::size_t start = art.LineStart(at.line), end = art.LineEnd(at.line);
        where = std::min(start + at.column, end);
        written.append(start + at.column - where, ' ');
        if (typing == Typing::Over) removed = std::min(bytes.size(), end - where);
    }
    written += bytes;
    const std::size_t caret = where + written.size();
    return art.Splice(where, removed, written, {caret, caret}, kind, nowMs);
}

std::optional<ArtChange> BlankLeft(ArtModel& art, ArtPoint at, std::uint64_t nowMs) {
    if (at.column == 0 || at.line >= art.LineCount()) return std::nullopt;
    const std::size_t start = art.LineStart(at.line), end = art.LineEnd(at.line);
    const std::size_t where = start + at.column - 1;
    if (where >= end) return std::nullopt;
    // The last byte of a line is not blanked but dropped: no trailing space.
    const std::string_view blank = where + 1 == end ? "" : " ";
    return art.Splice(where, 1, blank, {where, where}, EditKind::Keyboard, nowMs);
}

std::optional<ArtChange> DeleteAt(ArtModel& art, ArtPoint at, std::uint64_t nowMs) {
    if (at.line >= art.LineCount()) return std::nullopt;
    const std::size_t start = art.LineStart(at.line), end = art.LineEnd(at.line);
    if (start + at.column < end) {
        const std::size_t where = start + at.column;
        return art.Splice(where, 1, {}, {where, where}, EditKind::Keyboard, nowMs);
    }
    if (at.line + 1 >= art.LineCount()) return std::nullopt;
    const std::string padding(start + at.column - end, ' ');
    const std::size_t caret = end + padding.size();
    return art.Splice(end, art.LineBreakAfter(at.line).size(), padding, {caret, caret},
                      EditKind::Keyboard, nowMs);
}

std::string CopyBlock(const ArtModel& art, ArtBlock block) {
    std::string rows;
    if (block.Empty()) return rows;
    rows.reserve(block.Height() * (block.Width() + kLineEnd.size()));
    for (std::size_t line = block.top; line < block.bottom; ++line) {
        if (line > block.top) rows += kLineEnd;
        const std::size_t before = rows.size();
        if (line < art.LineCount()) {
            const std::string_view text = art.Line(line);
            if (block.left < text.size()) rows += text.substr(block.left, block.Width());
        }
        rows.append(block.Width() - (rows.size() - before), ' ');
    }
    return rows;
}

BlockEdit ClearBlock(ArtModel& art, ArtBlock block, std::uint64_t nowMs) {
    return FillWith(art, block, ' ', nowMs);
}

BlockEdit FillBlock(ArtModel& art, ArtBlock block, char c, std::uint64_t nowMs) {
    return FillWith(art, block, c, nowMs);
}

BlockEdit FillBlock(ArtModel& art, ArtBlock block, std::string_view pattern, std::uint64_t nowMs) {
    if (pattern.empty()) pattern = " ";
    std::string row;
    row.reserve(block.Width());
    for (std::size_t column = 0; column < block.Width(); ++column)
        row += pattern[column % pattern.size()];
    return WriteBlock(art, block, std::vector<std::string>(block.Height(), row), nowMs);
}

ArtChange FillSelection(ArtModel& art, char c, std::uint64_t nowMs) {
    const std::size_t low = art.SelectionLow(), high = art.SelectionHigh();
    std::string filled(art.SelectedText());
    for (char& byte : filled)
        if (byte != '\r' && byte != '\n') byte = c;  // every CR and LF is a line end's
    return art.Splice(low, high - low, filled, art.GetSelection(), EditKind::Command, nowMs);
}

BlockEdit StampBlock(ArtModel& art, ArtPoint at, std::string_view rows, Stamp stamp,
                     std::uint64_t nowMs) {
    const std::vector<std::string> split = RowsOf(rows);
    const ArtBlock block{at.line, at.column, at.line + split.size(), at.column + WidestOf(split)};
    LineWindow lines(art, block.top, block.bottom);
    StampRows(lines, at, split, block.Width(), stamp);
    return {lines.Commit(art, at, EditKind::Command, nowMs), block};
}

BlockEdit DragBlock(ArtModel& art, ArtBlock block, ArtPoint to, Drag drag, Stamp stamp,
                    std::uint64_t nowMs) {
    const ArtBlock moved{to.line, to.column, to.line + block.Height(), to.column + block.Width()};
    LineWindow lines(art, std::min(block.top, moved.top), std::max(block.bottom, moved.bottom));
    if (block.Empty()) return {lines.Commit(art, to, EditKind::Command, nowMs), moved};
    const std::vector<std::string> rows = RowsOf(CopyBlock(art, block));
    if (drag == Drag::Move) {
        const std::vector<std::string> spaces(block.Height(), std::string(block.Width(), ' '));
        StampRows(lines, {block.top, block.left}, spaces, block.Width(), Stamp::Opaque);
    }
    StampRows(lines, to, rows, block.Width(), stamp);
    return {lines.Commit(art, to, EditKind::Command, nowMs), moved};
}

char FlipUpsideDown(char c) {
    return static_cast<char>(kUpsideDown[static_cast<unsigned char>(c)]);
}

BlockEdit FlipBlock(ArtModel& art, ArtBlock block, Flip flip, std::uint64_t nowMs) {
    std::vector<std::string> rows = RowsOf(CopyBlock(art, block));
    if (flip == Flip::LeftRight) {
        for (std::string& row : rows) {
            std::reverse(row.begin(), row.end());
            std::transform(row.begin(), row.end(), row.begin(), MirrorLeftRight);
        }
    } else {
        std::reverse(rows.begin(), rows.end());
        for (std::string& row : rows)
            std::transform(row.begin(), row.end(), row.begin(), FlipUpsideDown);
    }
    return WriteBlock(art, block, rows, nowMs);
}

BlockEdit ReplaceBlock(ArtModel& art, ArtBlock block, std::string_view rows, std::uint64_t nowMs) {
    return WriteBlock(art, block, RowsOf(rows), nowMs);
}

BlockEdit FilterBlock(ArtModel& art, ArtBlock block, const ArtFilter& filter, std::uint64_t nowMs) {
    if (block.Empty()) return WriteBlock(art, block, {}, nowMs);
    return ReplaceBlock(art, block, filter(CopyBlock(art, block)), nowMs);
}

ArtChange FilterSelection(ArtModel& art, const ArtFilter& filter, std::uint64_t nowMs) {
    const std::size_t low = art.SelectionLow(), high = art.SelectionHigh();
    const std::string part(art.SelectedText());  // the filter may let the art change
    const std::string filtered = filter(part);
    return art.Splice(low, high - low, filtered, {low, low + filtered.size()}, EditKind::Command,
                      nowMs);
}

}  // namespace qv
