/*
 * Turns the font's measures into pixel positions and back. SetMetrics stores the line height, the
 * cell width and the width of each byte, and the other methods measure through CharWidth, which
 * gives the cell for every byte in fixed-cell mode. XOfPoint and ColumnAtX walk a line in opposite
 * directions, both counting columns past its end as spaces. BytesInSight picks the part of a line
 * to draw. Free functions walk the zoom steps, read a zoom from text and scale a font size.
 */
#include "art/art_layout.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace qv {

void ArtLayout::SetMetrics(int lineHeight, int cellWidth, const std::array<int, 256>& widths) {
    // Clamped to at least 1 because RowAt divides by the line height and BytesInSight by the cell;
    // negative byte widths become 0.
    lineHeight_ = std::max(lineHeight, 1);
    cellWidth_ = std::max(cellWidth, 1);
    for (std::size_t b = 0; b < widths.size(); ++b) widths_[b] = std::max(widths[b], 0);
}

int ArtLayout::WidthOf(std::string_view bytes) const {
    if (fixedCells_)
        return static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX / 64)) * cellWidth_;
    long long width = 0;
    for (char c : bytes) width += widths_[static_cast<unsigned char>(c)];
    // Summed in long long and capped at INT_MAX / 2, which leaves room for callers to add further
    // widths in int.
    return static_cast<int>(std::min<long long>(width, INT_MAX / 2));
}

int ArtLayout::LongestWidth(const ArtModel& art) const {
    int longest = 0;
    for (std::size_t line = 0; line < art.LineCount(); ++line)
        longest = std::max(longest, WidthOf(art.Line(line)));
    return longest;
}

int ArtLayout::XOf(const ArtModel& art, std::size_t offset) const {
    const std::size_t start = art.LineStart(art.LineOf(offset));
    // `offset` must lie in its line, since the measured bytes run from that line's start up to it.
    return WidthOf(std::string_view(art.Text()).substr(start, offset - start));
}

int ArtLayout::XOfPoint(const ArtModel& art, ArtPoint point) const {
    const std::string_view bytes =
        point.line < art.LineCount() ? art.Line(point.line) : std::string_view();
    const std::size_t inside = std::min(point.column, bytes.size());
    // Example: line "abc", column 5, space width 4: inside is 3, and the 2 columns beyond the end
    // add 8 pixels to the width of "abc".
    const long long beyond = static_cast<long long>(point.column - inside) * CharWidth(' ');
    return static_cast<int>(
        std::min<long long>(WidthOf(bytes.substr(0, inside)) + beyond, INT_MAX / 2));
}

std::size_t ArtLayout::ColumnAtX(const ArtModel& art, std::size_t line, long long x,
                                 bool pastEnd) const {
    const std::string_view bytes = line < art.LineCount() ? art.Line(line) : std::string_view();
    std::size_t column = 0;
    long long edge = 0;
    for (;; ++column) {
        if (column >= bytes.size() && !pastEnd) break;
        const int w = column < bytes.size() ? CharWidth(static_cast<unsigned char>(bytes[column]))
                                            : CharWidth(' ');
        // A column is passed once x reaches the middle of the next character. With widths of 8, x
        // = 3 gives column 0 and x = 4 gives column 1. A width of 0 ends the walk, which also ends
        // it past the line's end when a space has no width.
        if (w <= 0 || x < edge + (w + 1) / 2) break;
        edge += w;
    }
    return column;
}

std::size_t ArtLayout::NearestColumn(std::string_view bytes, long long x) const {
    std::size_t column = 0;
    long long edge = 0;
    while (column < bytes.size()) {
        const int w = CharWidth(static_cast<unsigned char>(bytes[column]));
        if (x < edge + (w + 1) / 2) break;
        edge += w;
        ++column;
    }
    return column;
}

long long ArtLayout::RowAt(long long y) const {
    // Rounds toward minus infinity. With a height of 16, y = -1 and y = -16 both give row -1, and
    // y = -17 gives row -2.
    return y >= 0 ? y / lineHeight_ : -1 - (-y - 1) / lineHeight_;
}

ArtLayout::Span ArtLayout::BlockSpan(const ArtModel& art, ArtBlock block, std::size_t line) const {
    const int from = XOfPoint(art, {line, block.left});
    const int to = XOfPoint(art, {line, block.right});
    // Widened to at least one pixel, so a block whose left and right columns are equal still
    // shows.
    return {from, std::max(to, from + 1)};
}

ArtLayout::InSight ArtLayout::BytesInSight(std::string_view bytes, int x, int areaLeft,
                                           int scrolled, int right) const {
    InSight sight;
    if (fixedCells_) {
        // Fixed cells skip whole scrolled cells at once: scrolled 20 with a cell of 8 gives from 2
        // and moves x by 16. Otherwise the walk skips the bytes that end at or left of areaLeft.
        sight.from =
            std::min<std::size_t>(static_cast<std::size_t>(scrolled / cellWidth_), bytes.size());
        x += static_cast<int>(sight.from) * cellWidth_;
    } else {
        while (sight.from < bytes.size() &&
               x + CharWidth(static_cast<unsigned char>(bytes[sight.from])) <= areaLeft)
            x += CharWidth(static_cast<unsigned char>(bytes[sight.from++]));
    }
    sight.x = x;
    sight.to = sight.from;
    sight.end = x;
    // Stops after the byte that reaches or crosses `right`, so a partly visible last byte is still
    // drawn.
    while (sight.to < bytes.size() && sight.end < right)
        sight.end += CharWidth(static_cast<unsigned char>(bytes[sight.to++]));
    return sight;
}

// Example: 100 and 105 both give 110, and 300, the last step, gives 300.
int ZoomedIn(int percent) {
    for (int step : kZoomSteps)
        if (step > percent) return step;
    return kZoomSteps.back();
}

int ZoomedOut(int percent) {
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
        if (*it < percent) return *it;
    return kZoomSteps.front();
}

std::optional<int> ZoomFromText(std::string_view text) {
    // Accepts one to three digits and no leading zero, so "75" is read and "075" is rejected.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (text.size() > 1 && text.front() == '0') return std::nullopt;
    if (std::find(kZoomSteps.begin(), kZoomSteps.end(), value) == kZoomSteps.end())
        return std::nullopt;
    return value;
}

int ZoomedSize(int size, int percent) {
    if (size == 0) return 0;
    // Rounds half away from zero. 13 at 67 percent is (871 + 50) / 100 = 9, and -13 gives -9. The
    // result is then held between 1 and 10000.
    const long long scaled = (std::llabs(size) * static_cast<long long>(percent) + 50) / 100;
    const int magnitude = static_cast<int>(std::clamp<long long>(scaled, 1, 10000));
    return size < 0 ? -magnitude : magnitude;
}

}  // namespace qv
