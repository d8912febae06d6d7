#include "styled/cells.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace qv::styled {

namespace {

struct Range {
    char32_t first, last;
};

// Marks drawn over the character before them, and characters that show
// nothing: the combining diacritics, the joiners and directional marks, the
// variation selectors and the byte-order mark.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2},
    {0x05C4, 0x05C5}, {0x05C7, 0x05C7}, {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670},
    {0x06D6, 0x06DC}, {0x06DF, 0x06E4}, {0x06E7, 0x06E8}, {0x06EA, 0x06ED}, {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1160, 0x11FF}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064}, {0x20D0, 0x20FF}, {0x302A, 0x302D},
    {0x3099, 0x309A}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

// East Asian wide and fullwidth characters, and the emoji that are shown as
// pictures (most of them; a few in these blocks are text symbols and are
// drawn two cells wide all the same).
constexpr Range kWide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x3029},
    {0x302E, 0x303E},   {0x3041, 0x3098},   {0x309B, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CD5}, {0x1B000, 0x1B2FB},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
    {0x1F200, 0x1F202}, {0x1F210, 0x1F23B}, {0x1F240, 0x1F248}, {0x1F250, 0x1F251},
    {0x1F260, 0x1F265}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB},
    {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

template <std::size_t N>
constexpr bool Sorted(const Range (&ranges)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (ranges[i].first > ranges[i].last) return false;
        if (i > 0 && ranges[i - 1].last >= ranges[i].first) return false;
    }
    return true;
}
static_assert(Sorted(kZeroWidth) && Sorted(kWide));

template <std::size_t N>
bool In(const Range (&ranges)[N], char32_t code) {
    const auto* found = std::upper_bound(std::begin(ranges), std::end(ranges), code,
                                         [](char32_t c, const Range& r) { return c < r.first; });
    return found != std::begin(ranges) && code <= std::prev(found)->last;
}

using E = BlockShape::Eighths;
constexpr E kUpperLeft{0, 0, 4, 4};
constexpr E kUpperRight{4, 0, 8, 4};
constexpr E kLowerLeft{0, 4, 4, 8};
constexpr E kLowerRight{4, 4, 8, 8};

constexpr BlockShape Solid(E a) {
    return {{a, {}, {}}, 1, 0};
}
constexpr BlockShape Solid(E a, E b) {
    return {{a, b, {}}, 2, 0};
}
constexpr BlockShape Solid(E a, E b, E c) {
    return {{a, b, c}, 3, 0};
}
constexpr BlockShape Shade(std::uint8_t level) {
    return {{E{0, 0, 8, 8}, {}, {}}, 1, level};
}

// U+2580 to U+259F, in order.
constexpr std::array<BlockShape, 32> kBlocks = {
    Solid({0, 0, 8, 4}),                          // upper half
    Solid({0, 7, 8, 8}),                          // lower one eighth
    Solid({0, 6, 8, 8}),                          // lower one quarter
    Solid({0, 5, 8, 8}),                          // lower three eighths
    Solid({0, 4, 8, 8}),                          // lower half
    Solid({0, 3, 8, 8}),                          // lower five eighths
    Solid({0, 2, 8, 8}),                          // lower three quarters
    Solid({0, 1, 8, 8}),                          // lower seven eighths
    Solid({0, 0, 8, 8}),                          // full block
    Solid({0, 0, 7, 8}),                          // left seven eighths
    Solid({0, 0, 6, 8}),                          // left three quarters
    Solid({0, 0, 5, 8}),                          // left five eighths
    Solid({0, 0, 4, 8}),                          // left half
    Solid({0, 0, 3, 8}),                          // left three eighths
    Solid({0, 0, 2, 8}),                          // left one quarter
    Solid({0, 0, 1, 8}),                          // left one eighth
    Solid({4, 0, 8, 8}),                          // right half
    Shade(1),                                     // light shade
    Shade(2),                                     // medium shade
    Shade(3),                                     // dark shade
    Solid({0, 0, 8, 1}),                          // upper one eighth
    Solid({7, 0, 8, 8}),                          // right one eighth
    Solid(kLowerLeft),                            // quadrant lower left
    Solid(kLowerRight),                           // quadrant lower right
    Solid(kUpperLeft),                            // quadrant upper left
    Solid(kUpperLeft, kLowerLeft, kLowerRight),   // upper left, lower left and right
    Solid(kUpperLeft, kLowerRight),               // upper left and lower right
    Solid(kUpperLeft, kUpperRight, kLowerLeft),   // upper left and right, lower left
    Solid(kUpperLeft, kUpperRight, kLowerRight),  // upper left and right, lower right
    Solid(kUpperRight),                           // quadrant upper right
    Solid(kUpperRight, kLowerLeft),               // upper right and lower left
    Solid(kUpperRight, kLowerLeft, kLowerRight),  // upper right, lower left and right
};

// The pixel at `eighths` eighths of `length` from `start`: one rounding
// for every character, so edges that meet are the same pixel.
int At(int start, int length, int eighths) {
    return start + (length * eighths + 4) / 8;
}

}  // namespace

int CellWidth(char32_t code) {
    if (code < 0x0300) return 1;
    if (In(kZeroWidth, code)) return 0;
    return In(kWide, code) ? 2 : 1;
}

std::optional<BlockShape> BlockElement(char32_t code) {
    if (code < 0x2580 || code > 0x259F) return std::nullopt;
    return kBlocks[code - 0x2580];
}

int BlockRects(char32_t code, CellRect cell, CellRect (&out)[3]) {
    const std::optional<BlockShape> shape = BlockElement(code);
    if (!shape) return 0;
    const int width = cell.right - cell.left;
    const int height = cell.bottom - cell.top;
    for (int i = 0; i < shape->count; ++i) {
        const BlockShape::Eighths& e = shape->rects[i];
        out[i] = {At(cell.left, width, e.left), At(cell.top, height, e.top),
                  At(cell.left, width, e.right), At(cell.top, height, e.bottom)};
    }
    return shape->count;
}

}  // namespace qv::styled
