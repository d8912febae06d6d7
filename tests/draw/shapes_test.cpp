// The line and box tools as a table of small pictures: the grid before (rows
// as strings, trailing spaces cut), what is drawn, and the grid after. Each
// drawing reports a rectangle that holds every cell it changed.
#include <gtest/gtest.h>

#include <algorithm>

#include "draw/mirror.h"
#include "draw/shapes.h"
#include "tests/draw/picture.h"

namespace qv::test {
namespace {

using draw::BoxOptions;
using draw::BoxStyle;
using draw::Cell;
using draw::CellGrid;
using draw::CellRect;
using draw::LineOptions;
using draw::LineStyle;

// Every cell that differs between the two grids lies in `rect`.
void ExpectChangesWithin(const CellGrid& before, const CellGrid& after, const CellRect& rect) {
    // Rows are scanned up to the longer of the two grids, but columns only up to 63, which is
    // wider than any picture in these tables.
    const int rows = static_cast<int>(std::max(before.Rows().size(), after.Rows().size()));
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < 64; ++col) {
            if (before.At({col, row}) != after.At({col, row})) {
                // CellRect is half-open: {0, 1, 3, 2} holds columns 0 to 2 of row 1, as the
                // clipped line further down shows.
                EXPECT_TRUE(rect.Contains({col, row})) << "changed at " << col << "," << row;
            }
        }
    }
}

// A row of the line table: name labels a failure, before is the starting grid, the line runs from
// one {col, row} cell to the other, and after is the expected grid.
struct LineCase {
    const char* name;
    Picture before;
    Cell from;
    Cell to;
    LineOptions options;
    Picture after;
};

class Lines : public testing::TestWithParam<LineCase> {};

TEST_P(Lines, DrawAsPictured) {
    const LineCase& c = GetParam();
    const CellGrid before = GridOf(c.before);
    // The untouched copy is kept so that every changed cell can be checked against the rectangle
    // that DrawLine reports.
    CellGrid grid = before;
    const CellRect changed = draw::DrawLine(grid, c.from, c.to, c.options);
    // A failure prints the case name and the picture that was actually drawn.
    EXPECT_EQ(PictureOf(grid), c.after) << c.name << Shown(PictureOf(grid));
    ExpectChangesWithin(before, grid, changed);
}

// kAscii leaves every field at its default, which the pictures below show to be plain ASCII with
// no heads; the arrow options set both flags, which gives a head at each end, as in <--->.
constexpr LineOptions kAscii{};
constexpr LineOptions kLight{LineStyle::Light};
constexpr LineOptions kHeavy{LineStyle::Heavy};
constexpr LineOptions kDouble{LineStyle::Double};
constexpr LineOptions kRounded{LineStyle::Rounded};
constexpr LineOptions kAsciiArrows{LineStyle::Ascii, true, true};
constexpr LineOptions kLightArrows{LineStyle::Light, true, true};

// From {0,0} to {8,2}, the 9 columns are split over 3 rows: underscores at columns 0 to 2, then a
// backslash at columns 3 and 6 where the row drops, since _ sits at the foot of its cell and the
// slant carries it down.
INSTANTIATE_TEST_SUITE_P(
    Ascii, Lines,
    testing::Values(
        // straight and at 45 degrees, in either direction
        LineCase{"right", {}, {0, 0}, {4, 0}, kAscii, {"-----"}},
        LineCase{"left", {}, {4, 0}, {0, 0}, kAscii, {"-----"}},
        LineCase{"down", {}, {1, 0}, {1, 2}, kAscii, {" |", " |", " |"}},
        LineCase{"one cell", {}, {1, 1}, {1, 1}, kAscii, {"", " -"}},
        LineCase{"falling", {}, {0, 0}, {2, 2}, kAscii, {"\\", " \\", "  \\"}},
        LineCase{"falling, drawn upwards", {}, {2, 2}, {0, 0}, kAscii, {"\\", " \\", "  \\"}},
        LineCase{"rising", {}, {0, 2}, {2, 0}, kAscii, {"  /", " /", "/"}},
        // shallow: steps of _ with a slant where the line goes down a row
        LineCase{"shallow falling", {}, {0, 0}, {8, 2}, kAscii, {"___", "   \\__", "      \\__"}},
        LineCase{"shallow rising", {}, {0, 2}, {8, 0}, kAscii, {"      ___", "   __/", "__/"}},
        LineCase{"shallow rising, drawn leftwards",
                 {},
                 {8, 0},
                 {0, 2},
                 kAscii,
                 {"      ___", "   __/", "__/"}},
        LineCase{"one step", {}, {0, 0}, {9, 1}, kAscii, {"_____", "     \\____"}},
        LineCase{"nearly 45 degrees", {}, {0, 0}, {3, 2}, kAscii, {"_", " \\", "  \\_"}},
        // steep: steps of | with a slant where the line moves a column
        LineCase{
            "steep falling", {}, {0, 0}, {2, 5}, kAscii, {"|", "|", " \\", " |", "  \\", "  |"}},
        LineCase{"steep rising", {}, {0, 5}, {2, 0}, kAscii, {"  |", "  |", " /", " |", "/", "|"}},
        // arrow heads along the longer extent
        LineCase{"arrows, horizontal", {}, {0, 0}, {4, 0}, kAsciiArrows, {"<--->"}},
        LineCase{"arrows, vertical", {}, {0, 2}, {0, 0}, kAsciiArrows, {"^", "|", "v"}},
        LineCase{"arrows, shallow", {}, {0, 0}, {5, 1}, kAsciiArrows, {"<__", "   \\_>"}},
        LineCase{"arrows, steep", {}, {1, 0}, {0, 3}, kAsciiArrows, {" ^", " |", "/", "v"}},
        // junctions
        LineCase{
            "crosses |", {"  |", "  |", "  |"}, {0, 1}, {4, 1}, kAscii, {"  |", "--+--", "  |"}},
        LineCase{"crosses -", {"", "-----"}, {2, 0}, {2, 2}, kAscii, {"  |", "--+--", "  |"}},
        LineCase{"ends on |", {"|", "|", "|"}, {4, 1}, {0, 1}, kAscii, {"|", "+----", "|"}},
        LineCase{"runs along a + corner", {"+--+"}, {0, 0}, {0, 2}, kAscii, {"+--+", "|", "|"}},
        LineCase{"crosses a box-drawing line", {"  │"}, {0, 0}, {4, 0}, kAscii, {"--+--"}},
        LineCase{
            "/ over \\", {"\\", " \\", "  \\"}, {2, 0}, {0, 2}, kAscii, {"\\ /", " X", "/ \\"}},
        LineCase{"_ keeps |", {"  |", "  |"}, {0, 0}, {5, 1}, kAscii, {"__|", "  |\\__"}}));

// Each change of row takes one column twice, ┐ above and └ below: from {0,0} to {8,2} the drops
// sit at columns 2 and 5. A crossing picks the junction character that holds the arms of both
// lines.
INSTANTIATE_TEST_SUITE_P(
    BoxDrawing, Lines,
    testing::Values(
        LineCase{"light", {}, {0, 0}, {3, 0}, kLight, {"────"}},
        LineCase{"heavy", {}, {0, 0}, {0, 1}, kHeavy, {"┃", "┃"}},
        LineCase{"double", {}, {3, 0}, {0, 0}, kDouble, {"════"}},
        LineCase{"rounded straight", {}, {0, 0}, {0, 1}, kRounded, {"│", "│"}},
        // slopes as staircases of runs and corners
        LineCase{"shallow falling", {}, {0, 0}, {8, 2}, kLight, {"──┐", "  └──┐", "     └───"}},
        LineCase{"shallow rising", {}, {8, 0}, {0, 2}, kLight, {"      ┌──", "   ┌──┘", "───┘"}},
        LineCase{"45 degrees", {}, {0, 0}, {3, 3}, kHeavy, {"┃", "┗┓", " ┗┓", "  ┗━"}},
        LineCase{"steep", {}, {2, 0}, {0, 5}, kDouble, {"  ║", " ╔╝", " ║", "╔╝", "║", "║"}},
        LineCase{"rounded corners", {}, {0, 0}, {8, 2}, kRounded, {"──╮", "  ╰──╮", "     ╰───"}},
        // arrow heads along the run that ends there
        LineCase{"arrows", {}, {0, 0}, {4, 0}, kLightArrows, {"◄───►"}},
        LineCase{"arrows, vertical", {}, {0, 0}, {0, 2}, kLightArrows, {"▲", "│", "▼"}},
        LineCase{"arrows, staircase", {}, {0, 0}, {3, 3}, kLightArrows, {"▲", "└┐", " └┐", "  └►"}},
        // junctions: crossing, meeting from every side, at a corner
        LineCase{"crosses", {"  │", "  │", "  │"}, {0, 1}, {4, 1}, kLight, {"  │", "──┼──", "  │"}},
        LineCase{
            "meets from the right", {"│", "│", "│"}, {4, 1}, {0, 1}, kLight, {"│", "├────", "│"}},
        LineCase{
            "meets from the left", {"    │", "    │"}, {0, 1}, {4, 1}, kLight, {"    │", "────┤"}},
        LineCase{"meets from above", {"", "─────"}, {2, 0}, {2, 1}, kLight, {"  │", "──┴──"}},
        LineCase{"meets from below", {"─────"}, {2, 2}, {2, 0}, kLight, {"──┬──", "  │", "  │"}},
        LineCase{"ends on a corner", {"┐", "│"}, {3, 0}, {0, 0}, kLight, {"┬───", "│"}},
        LineCase{"runs on along a line", {"──"}, {1, 0}, {3, 0}, kLight, {"────"}},
        LineCase{"turns a rounded corner into a T",
                 {"", "╭─", "│"},
                 {0, 0},
                 {0, 1},
                 kRounded,
                 {"│", "├─", "│"}},
        LineCase{
            "rounded crosses light", {"  │", "  │"}, {0, 1}, {4, 1}, kRounded, {"  │", "──┼──"}},
        LineCase{"runs on from a rounded corner",
                 {"╭─", "│"},
                 {0, 0},
                 {0, 2},
                 kRounded,
                 {"╭─", "│", "│"}},
        LineCase{"crosses -|+ lines", {"  |"}, {0, 0}, {4, 0}, kLight, {"──┼──"}},
        // junctions of mixed weights: Unicode's mixed forms where they exist,
        // else the new line's weight throughout
        LineCase{"heavy crosses light",
                 {"  │", "  │", "  │"},
                 {0, 1},
                 {4, 1},
                 kHeavy,
                 {"  │", "━━┿━━", "  │"}},
        LineCase{"heavy meets light", {"│", "│"}, {3, 0}, {0, 0}, kHeavy, {"┝━━━", "│"}},
        LineCase{"heavy meets heavy", {"┃", "┃"}, {3, 0}, {0, 0}, kHeavy, {"┣━━━", "┃"}},
        LineCase{"light crosses heavy", {"━━━━━"}, {2, 0}, {2, 1}, kLight, {"━━┯━━", "  │"}},
        LineCase{"double crosses double",
                 {"  ║", "  ║", "  ║"},
                 {0, 1},
                 {4, 1},
                 kDouble,
                 {"  ║", "══╬══", "  ║"}},
        LineCase{"double crosses light",
                 {"  │", "  │", "  │"},
                 {0, 1},
                 {4, 1},
                 kDouble,
                 {"  │", "══╪══", "  │"}},
        LineCase{"double meets light", {"│", "│"}, {3, 0}, {0, 0}, kDouble, {"╞═══", "│"}},
        LineCase{"light crosses double", {"═════"}, {2, 0}, {2, 1}, kLight, {"══╤══", "  │"}},
        LineCase{"double meets a light corner", {"┐", "│"}, {3, 0}, {0, 0}, kDouble, {"╦═══", "│"}},
        LineCase{"double crosses heavy",
                 {"  ┃", "  ┃", "  ┃"},
                 {0, 1},
                 {4, 1},
                 kDouble,
                 {"  ┃", "══╬══", "  ┃"}},
        LineCase{"heavy crosses double",
                 {"  ║", "  ║", "  ║"},
                 {0, 1},
                 {4, 1},
                 kHeavy,
                 {"  ║", "━━╋━━", "  ║"}}));

// Lines of every slope within a few cells, on an empty grid: drawn from
// either end they are the same, and the line between two mirrored ends is
// the mirror image of the line between them.
TEST(Lines, AreTheSameEitherWayAndMirrorLeftToRight) {
    // Seven by seven cells give 49 ends, so each style draws 49 × 49 = 2401 lines three ways,
    // including zero-length ones where both ends are the same cell.
    constexpr int kSize = 7;
    for (const LineStyle style : {LineStyle::Ascii, LineStyle::Light, LineStyle::Heavy,
                                  LineStyle::Double, LineStyle::Rounded}) {
        for (int a = 0; a < kSize * kSize; ++a) {
            for (int b = 0; b < kSize * kSize; ++b) {
                // Each index walks the grid row by row: index 10 gives column 3, row 1.
                const Cell from{a % kSize, a / kSize};
                const Cell to{b % kSize, b / kSize};
                CellGrid forward, backward, mirrored;
                draw::DrawLine(forward, from, to, {style});
                draw::DrawLine(backward, to, from, {style});
                // ASSERT ends the whole test at the first pair that differs, printing the style
                // number and both pictures, rather than reporting thousands of failures.
                ASSERT_EQ(forward.Rows(), backward.Rows())
                    << static_cast<int>(style) << Shown(PictureOf(forward))
                    << Shown(PictureOf(backward));
                // The axis runs through column 6, so column c maps to 12 − c: column 0 lands on 12
                // and column 6 stays put. The mirrored ends on the next line are computed the same
                // way.
                const auto axis = draw::MirrorAxis::ThroughColumn(kSize - 1);
                draw::DrawLine(mirrored, {2 * (kSize - 1) - from.col, from.row},
                               {2 * (kSize - 1) - to.col, to.row}, {style});
                CellGrid expected;
                for (int row = 0; row < kSize; ++row) {
                    for (int col = 0; col < kSize; ++col) {
                        const char32_t c = forward.At({col, row});
                        // A blank cell reads as a space and is left out of the expected grid.
                        if (c == U' ') continue;
                        const auto p = draw::MirrorOf(axis, {col, row}, c);
                        // MirrorOf gives no placement for a cell on the axis itself, so that cell
                        // stays in its column with only its character mirrored; cells in columns 0
                        // to 5 move to 12 to 7 and are mirrored.
                        expected.Put(p ? p->cell : Cell{col, row},
                                     p ? p->c : draw::MirrorLeftRight(c));
                    }
                }
                ASSERT_EQ(PictureOf(mirrored), PictureOf(expected))
                    << static_cast<int>(style) << Shown(PictureOf(forward));
            }
        }
    }
}

TEST(Lines, SkipCellsBeforeTheFirstRowAndColumn) {
    CellGrid grid;
    // The cells at columns −2 and −1 are skipped, so only columns 0 to 2 are drawn, and the
    // reported rectangle starts at column 0 and ends before column 3.
    const CellRect changed = draw::DrawLine(grid, {-2, 1}, {2, 1}, kAscii);
    EXPECT_EQ(PictureOf(grid), (Picture{"", "---"}));
    EXPECT_EQ(changed, (CellRect{0, 1, 3, 2}));
}

// Built like LineCase. Of the box options, the square case sets the second field and the filled
// cases set the third.
struct BoxCase {
    const char* name;
    Picture before;
    Cell from;
    Cell to;
    BoxOptions options;
    Picture after;
};

class Boxes : public testing::TestWithParam<BoxCase> {};

TEST_P(Boxes, DrawAsPictured) {
    const BoxCase& c = GetParam();
    const CellGrid before = GridOf(c.before);
    CellGrid grid = before;
    const CellRect changed = draw::DrawBox(grid, c.from, c.to, c.options);
    EXPECT_EQ(PictureOf(grid), c.after) << c.name << Shown(PictureOf(grid));
    ExpectChangesWithin(before, grid, changed);
}

// Dots everywhere show whether a box keeps or blanks what lies inside it, including the two end
// cells of the chat lid.
const Picture kDots{"......", "......", "......", "......"};

// In the square case, the drag from {3,0} to {1,3} spans 3 rows, its longer extent, so the box
// becomes 4 by 4 cells at columns 0 to 3. The chat lid covers every column except the two ends, so
// a one-row chat box is a space and two underscores.
INSTANTIATE_TEST_SUITE_P(
    Styles, Boxes,
    testing::Values(
        BoxCase{"ascii", {}, {0, 0}, {4, 2}, {BoxStyle::Ascii}, {"+---+", "|   |", "+---+"}},
        BoxCase{
            "chat", {}, {0, 0}, {5, 3}, {BoxStyle::Chat}, {" ____", "|    |", "|    |", "|____|"}},
        BoxCase{"chat with an overline",
                {},
                {0, 0},
                {5, 2},
                {BoxStyle::ChatOverline},
                {"|¯¯¯¯|", "|    |", "|____|"}},
        BoxCase{"light", {}, {0, 0}, {3, 2}, {BoxStyle::Light}, {"┌──┐", "│  │", "└──┘"}},
        BoxCase{"heavy", {}, {0, 0}, {3, 2}, {BoxStyle::Heavy}, {"┏━━┓", "┃  ┃", "┗━━┛"}},
        BoxCase{"double", {}, {0, 0}, {3, 2}, {BoxStyle::Double}, {"╔══╗", "║  ║", "╚══╝"}},
        BoxCase{"rounded", {}, {0, 0}, {3, 2}, {BoxStyle::Rounded}, {"╭──╮", "│  │", "╰──╯"}},
        // the corners in any order; square in cells; one row or column
        BoxCase{"from the bottom right",
                {},
                {3, 2},
                {0, 0},
                {BoxStyle::Light},
                {"┌──┐", "│  │", "└──┘"}},
        BoxCase{"square",
                {},
                {3, 0},
                {1, 3},
                {BoxStyle::Ascii, true},
                {"+--+", "|  |", "|  |", "+--+"}},
        BoxCase{"one row", {}, {0, 0}, {3, 0}, {BoxStyle::Double}, {"════"}},
        BoxCase{"one column", {}, {0, 0}, {0, 2}, {BoxStyle::Ascii}, {"|", "|", "|"}},
        BoxCase{"one row, chat", {}, {0, 0}, {3, 0}, {BoxStyle::Chat}, {" __"}},
        // the inside: kept, or spaces; the chat lid's corners stay
        BoxCase{"over art",
                kDots,
                {0, 0},
                {5, 3},
                {BoxStyle::Light},
                {"┌────┐", "│....│", "│....│", "└────┘"}},
        BoxCase{"filled",
                kDots,
                {0, 0},
                {5, 3},
                {BoxStyle::Light, false, true},
                {"┌────┐", "│    │", "│    │", "└────┘"}},
        BoxCase{"chat, filled",
                kDots,
                {0, 0},
                {5, 3},
                {BoxStyle::Chat, false, true},
                {".____.", "|    |", "|    |", "|____|"}},
        BoxCase{"ascii, filled",
                kDots,
                {1, 1},
                {4, 3},
                {BoxStyle::Ascii, false, true},
                {"......", ".+--+.", ".|  |.", ".+--+."}}));

// Boxes drawn on existing lines join them: a shared edge turns corners into T pieces such as ┬ and
// ┴. A heavy box beside a light one takes mixed forms like ┲ and ┺; where no mixed form fits, as
// with ╦, the new box's weight is used throughout.
INSTANTIATE_TEST_SUITE_P(Junctions, Boxes,
                         testing::Values(BoxCase{"light beside light",
                                                 {"┌───┐", "│   │", "└───┘"},
                                                 {4, 0},
                                                 {8, 2},
                                                 {BoxStyle::Light},
                                                 {"┌───┬───┐", "│   │   │", "└───┴───┘"}},
                                         BoxCase{"light over light",
                                                 {"┌───┐", "│   │", "└───┘"},
                                                 {2, 1},
                                                 {6, 3},
                                                 {BoxStyle::Light},
                                                 {"┌───┐", "│ ┌─┼─┐", "└─┼─┘ │", "  └───┘"}},
                                         BoxCase{"heavy beside light",
                                                 {"┌──┐", "│  │", "└──┘"},
                                                 {3, 0},
                                                 {6, 2},
                                                 {BoxStyle::Heavy},
                                                 {"┌──┲━━┓", "│  ┃  ┃", "└──┺━━┛"}},
                                         BoxCase{"double beside light",
                                                 {"┌──┐", "│  │", "└──┘"},
                                                 {3, 0},
                                                 {6, 2},
                                                 {BoxStyle::Double},
                                                 {"┌──╦══╗", "│  ║  ║", "└──╩══╝"}},
                                         BoxCase{"on a line",
                                                 {"", "───────"},
                                                 {2, 0},
                                                 {4, 2},
                                                 {BoxStyle::Light},
                                                 {"  ┌─┐", "──┼─┼──", "  └─┘"}},
                                         BoxCase{"ascii beside ascii",
                                                 {"+--+", "|  |", "+--+"},
                                                 {3, 1},
                                                 {6, 3},
                                                 {BoxStyle::Ascii},
                                                 {"+--+", "|  +--+", "+--+  |", "   +--+"}},
                                         BoxCase{"chat over |",
                                                 {"  |", "  |", "  |"},
                                                 {0, 0},
                                                 {4, 2},
                                                 {BoxStyle::Chat},
                                                 {" _|_", "| | |", "|_|_|"}}));

// The longer extent of the drag sets both sides, and each side keeps its sign: to {5,3} the 3
// columns win, giving row 5; to {1,6} the 4 rows win, giving column 2 − 4 = −2.
TEST(Boxes, SquareCornerFollowsTheDrag) {
    EXPECT_EQ(draw::SquareCorner({2, 2}, {5, 3}), (Cell{5, 5}));
    EXPECT_EQ(draw::SquareCorner({2, 2}, {1, 6}), (Cell{-2, 6}));
    EXPECT_EQ(draw::SquareCorner({2, 2}, {2, 2}), (Cell{2, 2}));
}

TEST(Boxes, ReportTheRectangleTheyCover) {
    CellGrid grid;
    // The corners come in reversed, yet the rectangle covers columns 1 to 5 and rows 2 to 4, with
    // the far ends exclusive.
    EXPECT_EQ(draw::DrawBox(grid, {5, 4}, {1, 2}, {BoxStyle::Rounded}), (CellRect{1, 2, 6, 5}));
    // The box is clipped at 0 like the lines. Its bottom edge runs along the rounded box's top
    // row, turning ╭ at column 1 into ┬ and its own corner at column 3 into ┴, as the picture
    // shows.
    EXPECT_EQ(draw::DrawBox(grid, {-2, -1}, {3, 2}, {BoxStyle::Light}), (CellRect{0, 0, 4, 3}));
    EXPECT_EQ(PictureOf(grid), (Picture{"   │", "   │", "─┬─┴─╮", " │   │", " ╰───╯"}));
}

// A preview drawn on an overlay reads the art through it, joins what is
// there, and leaves the art as it was until it is put down.
TEST(Overlay, PreviewsWithoutChangingTheArt) {
    const CellGrid art = GridOf({"  │", "  │", "  │"});
    // The overlay reads through to the art, so the line crossing the art's │ at column 2 becomes
    // ┼, while cells the line does not write still show the art.
    draw::Overlay preview(art);
    const CellRect first = draw::DrawLine(preview, {0, 1}, {4, 1}, kLight);
    EXPECT_EQ(first, (CellRect{0, 1, 5, 2}));
    EXPECT_EQ(preview.At({2, 1}), U'┼');
    EXPECT_EQ(preview.At({2, 0}), U'│');
    // The overlay holds only the five cells the line wrote, columns 0 to 4 of row 1.
    EXPECT_EQ(preview.Cells().size(), 5u);
    EXPECT_EQ(PictureOf(art), (Picture{"  │", "  │", "  │"}));

    // The next update: forget the last, draw anew.
    preview.Clear();
    // After Clear, the overlay holds nothing of its own, so the art shows through again and no
    // change is reported.
    EXPECT_EQ(preview.At({2, 1}), U'│');
    EXPECT_TRUE(preview.Changed().Empty());
    draw::DrawBox(preview, {1, 0}, {3, 2}, {BoxStyle::Heavy});
    EXPECT_EQ(preview.Changed(), (CellRect{1, 0, 4, 3}));

    CellGrid putDown = art;
    // Committing the preview must give the same grid as drawing the box on the art directly: the
    // heavy top and bottom edges cross the light │ as ┿, and the inside keeps it.
    preview.CommitTo(putDown);
    CellGrid direct = art;
    draw::DrawBox(direct, {1, 0}, {3, 2}, {BoxStyle::Heavy});
    EXPECT_EQ(PictureOf(putDown), PictureOf(direct));
    EXPECT_EQ(PictureOf(putDown), (Picture{" ┏┿┓", " ┃│┃", " ┗┿┛"}));
}

TEST(Overlay, KeepsACellWrittenTwiceOnce) {
    const CellGrid art;
    draw::Overlay preview(art);
    // A second Put to the same cell replaces the first entry instead of adding one, and a Put left
    // of column 0 is dropped, which leaves one cell holding b.
    preview.Put({1, 1}, U'a');
    preview.Put({1, 1}, U'b');
    preview.Put({-1, 0}, U'c');
    ASSERT_EQ(preview.Cells().size(), 1u);
    EXPECT_EQ(preview.Cells()[0].c, U'b');
    EXPECT_EQ(preview.At({1, 1}), U'b');
}

}  // namespace
}  // namespace qv::test
