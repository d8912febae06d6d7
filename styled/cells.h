// How characters take the cells of the fixed font, as terminals and IRC
// clients lay them out: how many cells a character covers, and the exact
// shape of the block elements and shades (U+2580-U+259F), which are drawn
// as rectangles of the cell rather than from a font, so that half-block art
// shows without seams between cells.
//
//   CellWidth(U'\u4E00');                       // 2: a wide character
//   for (const CellRect& r : BlockRects(U'\u2599', cell)) FillRect(r, fg);
//   if (const auto shape = BlockElement(U'\u2592')) blend(shape->shade);
#pragma once

#include <cstdint>
#include <optional>

namespace qv::styled {

// The cells a character covers: 0 for the marks that combine with the
// character before them and for the invisible format characters, 2 for East
// Asian wide and fullwidth characters and for emoji shown as pictures, 1
// for every other character.
int CellWidth(char32_t code);

// A block element as the cell's parts it fills. The cell is measured in
// eighths: `rects` are [left, right) x [top, bottom) in eighths of its width
// and height (quadrants are quarters, halves are four eighths). A shade
// fills the whole cell with the foreground at a part of its strength.
struct BlockShape {
    struct Eighths {
        std::uint8_t left, top, right, bottom;

        friend bool operator==(const Eighths&, const Eighths&) = default;
    };
    Eighths rects[3];
    std::uint8_t count = 0;
    // 0 for a solid block; 1, 2 or 3 for the light, medium and dark shade
    // (a quarter, a half and three quarters of the foreground over the
    // background).
    std::uint8_t shade = 0;
};

// The shape of a block element or shade, or nullopt for any other
// character.
std::optional<BlockShape> BlockElement(char32_t code);

// A rectangle of pixels: [left, right) x [top, bottom).
struct CellRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The pixels of a block element in the cell `cell`: every edge at an eighth
// is rounded the same way for every character, so the parts of two
// characters that meet in a cell (the upper and the lower half) or across
// cells (a left half beside a right half) neither overlap nor leave a gap.
// `out` receives at most 3 rectangles; returns how many (0 for a character
// that is no block element; a shade is the whole cell).
int BlockRects(char32_t code, CellRect cell, CellRect (&out)[3]);

}  // namespace qv::styled
