// The art's pixel layout: how wide every byte is drawn, where a place of the
// art lies in pixels from its line's start, and which column lies under a
// pixel. Places past a line's end and below the last line count as spaces,
// so the caret, the mouse and a block's rectangle agree there too. In
// fixed-cell mode every byte is one cell wide, whatever the font's widths.
// No platform header: the view measures the font and hands the widths in.
//
//   ArtLayout layout;
//   layout.SetMetrics(16, 8, widths);           // line height, cell, per byte
//   int x = layout.XOfPoint(art, {2, 40});      // 40 may lie past the line's end
//   std::size_t column = layout.ColumnAtX(art, 2, x, true);  // 40 again
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "art/art_model.h"
#include "art/canvas.h"

namespace qv {

class ArtLayout {
public:
    // The font's measures: its line height, its average character width
    // (the cell) and every byte's own width; none below one pixel where a
    // division needs it.
    void SetMetrics(int lineHeight, int cellWidth, const std::array<int, 256>& widths);
    void SetFixedCells(bool fixed) { fixedCells_ = fixed; }
    bool FixedCells() const { return fixedCells_; }
    int LineHeight() const { return lineHeight_; }
    int CellWidth() const { return cellWidth_; }

    int CharWidth(unsigned char byte) const { return fixedCells_ ? cellWidth_ : widths_[byte]; }
    int WidthOf(std::string_view bytes) const;
    // The width of the widest line.
    int LongestWidth(const ArtModel& art) const;

    // Pixels from the line's start: of the byte at `offset` (within its
    // line), and of any place (past the line's end, spaces).
    int XOf(const ArtModel& art, std::size_t offset) const;
    int XOfPoint(const ArtModel& art, ArtPoint point) const;

    // The column nearest `x` pixels from the start of `line`; with
    // `pastEnd`, columns past the line's end (and lines below the last)
    // count as spaces. A byte of no width stops the search.
    std::size_t ColumnAtX(const ArtModel& art, std::size_t line, long long x, bool pastEnd) const;
    // The column of `bytes` nearest `x`, at most their end: where a click
    // puts the caret among a line's own bytes.
    std::size_t NearestColumn(std::string_view bytes, long long x) const;

    // The row of `y` pixels below the first row shown (negative above it).
    long long RowAt(long long y) const;

    // A block's rectangle on one of its lines, in pixels from the line's
    // start: at least one pixel wide, so an empty one still shows.
    struct Span {
        int from = 0;
        int to = 0;
    };
    Span BlockSpan(const ArtModel& art, ArtBlock block, std::size_t line) const;

    // The bytes of a line in sight when the line starts at `x` pixels and
    // the view shows (`areaLeft`, `right`), scrolled `scrolled` pixels: from
    // the first byte that reaches into the view to the first past `right`,
    // with the pixels where they start and end.
    struct InSight {
        std::size_t from = 0;
        std::size_t to = 0;
        int x = 0;
        int end = 0;
    };
    InSight BytesInSight(std::string_view bytes, int x, int areaLeft, int scrolled,
                         int right) const;

    // The caret: a bar, or in type-over a block one cell wide.
    int CaretWidth(bool typeOver) const { return typeOver ? (cellWidth_ > 2 ? cellWidth_ : 2) : 1; }

private:
    int lineHeight_ = 16;
    int cellWidth_ = 8;
    std::array<int, 256> widths_{};
    bool fixedCells_ = false;
};

// The view's zoom, in percent of its font's own size: the steps that
// zooming in and out walk, 100 being the font as it is. Every step scales
// the font, so in fixed-cell mode the cells scale with it.
inline constexpr std::array<int, 13> kZoomSteps{50,  67,  75,  80,  90,  100, 110,
                                                125, 150, 175, 200, 250, 300};
inline constexpr int kNoZoom = 100;

// The next step in or out from `percent` (which need not be a step); the
// last step stays where it is.
int ZoomedIn(int percent);
int ZoomedOut(int percent);
// The zoom a text names ("150"): nullopt for anything but a step's number.
std::optional<int> ZoomFromText(std::string_view text);
// A font height (or width) at `percent`: rounded half away from zero, never
// 0 where `size` was not.
int ZoomedSize(int size, int percent);

}  // namespace qv
