// How characters take the cells of the fixed font: their widths, and the
// block elements as exact rectangles of the cell.
#include "styled/cells.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv::styled::test {
namespace {

// Combining marks, the zero-width joiner, variation selectors and U+FEFF take 0 cells. Hangul
// jamo, CJK, fullwidth forms and most emoji take 2. U+303F, U+D7A4, U+FF61 and U+1F700 sit just
// outside wide ranges and take 1.
TEST(Cells, WidthsOfCharactersAsTerminalsLayThemOut) {
    struct Case {
        char32_t code;
        int width;
    };
    const Case cases[] = {
        {U'a', 1},          {U'\u00E9', 1},     {U'\u2588', 1},     {U'\u2500', 1},
        {U'\u0301', 0},     {U'\u200D', 0},     {U'\uFE0F', 0},     {U'\uFEFF', 0},
        {U'\u3099', 0},     {U'\u1100', 2},     {U'\u3000', 2},     {U'\u303F', 1},
        {U'\u4E00', 2},     {U'\uAC00', 2},     {U'\uD7A4', 1},     {U'\uFF21', 2},
        {U'\uFF61', 1},     {U'\u231A', 2},     {U'\u2B50', 2},     {U'\U0001F600', 2},
        {U'\U0001F680', 2}, {U'\U0001F9D9', 2}, {U'\U00020000', 2}, {U'\U0001F700', 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellWidth(c.code), c.width) << std::hex << static_cast<unsigned>(c.code);
}

// How many of the given characters' rectangles cover each pixel of the cell.
std::vector<int> Coverage(const std::vector<char32_t>& codes, CellRect cell) {
    // Pixels are counted in a row-major grid of the cell's width × height, offset by its origin,
    // so a count of 1 everywhere means an exact tiling.
    const int width = cell.right - cell.left;
    std::vector<int> covered(static_cast<std::size_t>(width * (cell.bottom - cell.top)), 0);
    for (const char32_t code : codes) {
        // At most three rectangles per character. Each code must give at least one, and each
        // rectangle must lie inside the cell.
        CellRect rects[3];
        const int count = BlockRects(code, cell, rects);
        EXPECT_GT(count, 0) << std::hex << static_cast<unsigned>(code);
        for (int i = 0; i < count; ++i) {
            const CellRect& r = rects[i];
            EXPECT_TRUE(r.left >= cell.left && r.right <= cell.right && r.top >= cell.top &&
                        r.bottom <= cell.bottom);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    ++covered[static_cast<std::size_t>((y - cell.top) * width + x - cell.left)];
        }
    }
    return covered;
}

// Block elements that make a full block between them tile the cell
// exactly, whatever its size: no pixel twice, none left out.
TEST(Cells, BlockElementsThatMakeAFullBlockTileTheCellWithoutSeams) {
    // Halves, eighths and quadrants, and quadrants beside a half.
    const std::vector<char32_t> sets[] = {
        {U'\u2580', U'\u2584'},
        {U'\u258C', U'\u2590'},
        {U'\u2594', U'\u2587'},
        {U'\u2589', U'\u2595'},
        {U'\u2598', U'\u259F'},
        {U'\u259D', U'\u2599'},
        {U'\u2596', U'\u259C'},
        {U'\u2597', U'\u259B'},
        {U'\u259A', U'\u259E'},
        {U'\u2596', U'\u2597', U'\u2580'},
        {U'\u2598', U'\u2596', U'\u2590'},
        {U'\u2598', U'\u259D', U'\u2596', U'\u2597'},
    };
    // The cells have offset origins, odd widths and heights and one 1×1 cell, so the halves and
    // quadrants must split odd sizes with no gap or overlap.
    const CellRect cells[] = {
        {0, 0, 8, 16}, {7, 13, 14, 26}, {3, 5, 12, 22}, {0, 0, 1, 1}, {10, 10, 15, 13}};
    for (const CellRect& cell : cells) {
        // The full block is the reference: one rectangle over every pixel exactly once.
        const std::vector<int> whole = Coverage({U'\u2588'}, cell);
        EXPECT_EQ(whole, std::vector<int>(whole.size(), 1));
        for (const std::vector<char32_t>& set : sets) {
            EXPECT_EQ(Coverage(set, cell), whole)
                << std::hex << static_cast<unsigned>(set[0]) << " " << static_cast<unsigned>(set[1])
                << std::dec << " in " << cell.right - cell.left << "x" << cell.bottom - cell.top;
        }
    }
}

// Shades are drawn as one rectangle over the whole cell, with the strength carried in shade (1 to
// 3). The full block has shade 0.
TEST(Cells, ShadesFillTheCellAtTheirStrengthAndOtherCharactersAreNoBlocks) {
    const CellRect cell{2, 4, 10, 20};
    const char32_t shades[] = {U'\u2591', U'\u2592', U'\u2593'};
    for (int level = 1; level <= 3; ++level) {
        const char32_t code = shades[level - 1];
        ASSERT_TRUE(BlockElement(code));
        EXPECT_EQ(BlockElement(code)->shade, level);
        CellRect rects[3];
        ASSERT_EQ(BlockRects(code, cell, rects), 1);
        EXPECT_EQ(rects[0], cell);
    }
    EXPECT_EQ(BlockElement(U'\u2588')->shade, 0);
    // Characters outside the block elements, box drawing and geometric shapes included, give no
    // block and no rectangles.
    for (const char32_t other : {U'#', U'\u257F', U'\u25A0', U'\u2500'}) {
        EXPECT_FALSE(BlockElement(other));
        CellRect rects[3];
        EXPECT_EQ(BlockRects(other, cell, rects), 0);
    }
}

}  // namespace
}  // namespace qv::styled::test
