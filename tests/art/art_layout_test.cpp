// The pixel layout with a made-up proportional font, where the widths show
// which bytes were counted: 'i' is 2 pixels, 'm' 9, a space 4, every other
// byte 6, and the byte 0x01 none at all. Places past a line's end count as
// spaces; fixed cells give every byte the cell's width.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string_view>

#include "art/art_layout.h"

namespace qv::test {
namespace {

constexpr int kLineHeight = 10;
constexpr int kCell = 5;

ArtLayout Proportional() {
    std::array<int, 256> widths{};
    widths.fill(6);
    widths['i'] = 2;
    widths['m'] = 9;
    widths[' '] = 4;
    widths[0x01] = 0;
    ArtLayout layout;
    layout.SetMetrics(kLineHeight, kCell, widths);
    return layout;
}

ArtModel Art(std::string_view text) {
    ArtModel art;
    art.ReplaceAll(text, 0);
    return art;
}

TEST(ArtLayout, PlacesInsideAndPastTheLineEndAndBelowTheLastLine) {
    const ArtLayout layout = Proportional();
    const ArtModel art = Art("im\r\nx");
    struct Case {
        ArtPoint point;
        int x;
    };
    const Case cases[] = {
        {{0, 0}, 0},      {{0, 1}, 2}, {{0, 2}, 11},  // i, m
        {{0, 4}, 11 + 8},                             // two spaces past the end
        {{1, 1}, 6},      {{3, 2}, 8},                // below the last line
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.XOfPoint(art, c.point), c.x) << c.point.line << "," << c.point.column;
        // The column of a place's own x is the place again.
        EXPECT_EQ(layout.ColumnAtX(art, c.point.line, c.x, true), c.point.column)
            << c.point.line << "," << c.point.column;
    }
    EXPECT_EQ(layout.XOf(art, 2), 11) << "the offset of the first line's end";
    EXPECT_EQ(layout.XOf(art, 5), 6) << "the art's end, on the second line";
}

TEST(ArtLayout, TheNearestColumnTurnsAtHalfACharacter) {
    const ArtLayout layout = Proportional();
    const ArtModel art = Art("mm");
    // 'm' is 9 wide: up to 4 the first column, from 5 (half, rounded up) the next.
    EXPECT_EQ(layout.ColumnAtX(art, 0, 4, false), 0u);
    EXPECT_EQ(layout.ColumnAtX(art, 0, 5, false), 1u);
    EXPECT_EQ(layout.ColumnAtX(art, 0, 13, false), 1u);
    EXPECT_EQ(layout.ColumnAtX(art, 0, 14, false), 2u);
    EXPECT_EQ(layout.ColumnAtX(art, 0, -50, true), 0u);
    // Without pastEnd the line's end is as far as it goes; with it, each
    // space of 4 pixels is a column (18 + 2 turns to the third column).
    EXPECT_EQ(layout.ColumnAtX(art, 0, 1000, false), 2u);
    EXPECT_EQ(layout.ColumnAtX(art, 0, 19, true), 2u);
    EXPECT_EQ(layout.ColumnAtX(art, 0, 20, true), 3u);
    EXPECT_EQ(layout.ColumnAtX(art, 5, 20, true), 5u) << "below the art: all spaces";
    EXPECT_EQ(layout.NearestColumn("mm", 4), 0u);
    EXPECT_EQ(layout.NearestColumn("mm", 5), 1u);
    EXPECT_EQ(layout.NearestColumn("mm", 1000), 2u);
}

TEST(ArtLayout, AByteOfNoWidthStopsTheColumnSearchButNotTheNearestColumn) {
    const ArtLayout layout = Proportional();
    const ArtModel art = Art("x\x01x");
    EXPECT_EQ(layout.ColumnAtX(art, 0, 100, true), 1u);
    EXPECT_EQ(layout.NearestColumn("x\x01x", 100), 3u);
    EXPECT_EQ(layout.WidthOf("x\x01x"), 12);
}

TEST(ArtLayout, FixedCellsGiveEveryByteTheCellsWidth) {
    ArtLayout layout = Proportional();
    layout.SetFixedCells(true);
    const ArtModel art = Art("im\r\nmmmm");
    EXPECT_EQ(layout.WidthOf("im"), 2 * kCell);
    EXPECT_EQ(layout.XOfPoint(art, {0, 5}), 5 * kCell);
    EXPECT_EQ(layout.ColumnAtX(art, 0, 3 * kCell + 2, true), 3u);
    EXPECT_EQ(layout.ColumnAtX(art, 0, 3 * kCell + 3, true), 4u);
    EXPECT_EQ(layout.LongestWidth(art), 4 * kCell);
    layout.SetFixedCells(false);
    EXPECT_EQ(layout.LongestWidth(art), 36);
}

TEST(ArtLayout, RowsCountDownwardAndUpwardFromTheFirstShown) {
    const ArtLayout layout = Proportional();
    EXPECT_EQ(layout.RowAt(0), 0);
    EXPECT_EQ(layout.RowAt(kLineHeight - 1), 0);
    EXPECT_EQ(layout.RowAt(kLineHeight), 1);
    EXPECT_EQ(layout.RowAt(-1), -1);
    EXPECT_EQ(layout.RowAt(-kLineHeight), -1);
    EXPECT_EQ(layout.RowAt(-kLineHeight - 1), -2);
}

TEST(ArtLayout, ABlocksRectangleReachesPastLineEndsAndIsNeverEmpty) {
    const ArtLayout layout = Proportional();
    const ArtModel art = Art("mmm\r\ni");
    const ArtBlock block{0, 1, 3, 3};
    EXPECT_EQ(layout.BlockSpan(art, block, 0).from, 9);
    EXPECT_EQ(layout.BlockSpan(art, block, 0).to, 27);
    EXPECT_EQ(layout.BlockSpan(art, block, 1).from, 2) << "'i' then past its end";
    EXPECT_EQ(layout.BlockSpan(art, block, 1).to, 2 + 4 + 4);
    EXPECT_EQ(layout.BlockSpan(art, block, 2).to, 12) << "below the art";
    const ArtBlock narrow{0, 2, 1, 2};
    EXPECT_EQ(layout.BlockSpan(art, narrow, 0).to - layout.BlockSpan(art, narrow, 0).from, 1);
}

TEST(ArtLayout, TheBytesInSightOfAScrolledLine) {
    const ArtLayout layout = Proportional();
    // Scrolled 10 pixels, the text area from x = 1 to 20: the line starts
    // at -9; the first 'm' ends at 0, wholly out of sight; the second ends at
    // 9 and the third at 18, and the fourth reaches past 20.
    const ArtLayout::InSight sight = layout.BytesInSight("mmmmmm", 1 - 10, 1, 10, 20);
    EXPECT_EQ(sight.from, 1u);
    EXPECT_EQ(sight.x, 0);
    EXPECT_EQ(sight.to, 4u);
    EXPECT_EQ(sight.end, 27);
    ArtLayout fixed = layout;
    fixed.SetFixedCells(true);
    const ArtLayout::InSight cells = fixed.BytesInSight("mmmmmm", 1 - 10, 1, 10, 20);
    EXPECT_EQ(cells.from, 2u);
    EXPECT_EQ(cells.x, 1);
    EXPECT_EQ(cells.to, 6u);
}

TEST(ArtLayout, TheCaretIsABarOrAtLeastTwoPixelsInTypeOver) {
    ArtLayout layout = Proportional();
    EXPECT_EQ(layout.CaretWidth(false), 1);
    EXPECT_EQ(layout.CaretWidth(true), kCell);
    layout.SetMetrics(kLineHeight, 1, {});
    EXPECT_EQ(layout.CaretWidth(true), 2);
}

// Zooming in and out walks the steps and stops at both ends, so that in then
// out comes back to where it started; a remembered zoom is read only as a
// step's number, and a font's size scales without ever vanishing.
TEST(Zoom, StepsInAndOutComeBackAndStopAtTheEnds) {
    int percent = kNoZoom;
    for (int i = 0; i < 3; ++i) percent = ZoomedIn(percent);
    EXPECT_EQ(percent, 150);
    for (int i = 0; i < 3; ++i) percent = ZoomedOut(percent);
    EXPECT_EQ(percent, kNoZoom);
    EXPECT_EQ(ZoomedIn(kZoomSteps.back()), kZoomSteps.back());
    EXPECT_EQ(ZoomedOut(kZoomSteps.front()), kZoomSteps.front());
    EXPECT_EQ(ZoomedIn(101), 110) << "from between two steps";
    EXPECT_EQ(ZoomedOut(101), 100);

    struct Case {
        std::string_view text;
        std::optional<int> zoom;
    };
    const Case cases[] = {{"150", 150},           {"50", 50},
                          {"100", 100},           {"", std::nullopt},
                          {"0150", std::nullopt}, {"151", std::nullopt},
                          {"-50", std::nullopt},  {"1e2", std::nullopt},
                          {" 150", std::nullopt}, {"99999999999", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(ZoomFromText(c.text), c.zoom) << c.text;

    EXPECT_EQ(ZoomedSize(-13, 100), -13);
    EXPECT_EQ(ZoomedSize(-13, 150), -20);  // 19.5 rounds away from zero
    EXPECT_EQ(ZoomedSize(-13, 50), -7);
    EXPECT_EQ(ZoomedSize(1, 50), 1);
    EXPECT_EQ(ZoomedSize(0, 300), 0) << "a width left to the font stays so";
}

}  // namespace
}  // namespace qv::test
