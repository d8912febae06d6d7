// The line and box tools: a line from one cell to another and a rectangle
// between two corners, drawn on a Surface in a style, joined to the lines
// already there. Each returns the rectangle of the cells it wrote.
//
// ASCII lines: steep (rising), straight, at 45 degrees, shallow falling and rising:
//
//     |    -----    |    \      ___                ___
//     |             |     \        \__          __/
//    /              |      \          \__    __/
//    |
//   /
//   |
//
// A shallow line is drawn in steps of _ and a slant, a steep one in steps
// of | and a slant, the steps as even as the cells allow, and a line that
// rises is the mirror image of one that falls. Crossing or meeting a line
// of - | + (or of box-drawing characters) makes +; / over \ makes X; _ and
// ¯ keep a | they run into.
//
// Box-drawing lines (light, heavy, double, rounded) are horizontal and
// vertical runs. A line that is neither is drawn as a staircase of runs
// joined by corners, its steps as even as the ASCII line's:
//
//     ║    ──┐                ╭──
//    ╔╝      └──┐          ╭──╯
//    ║          └───    ───╯
//   ╔╝
//   ║
//   ║
//
// Every cell of a box-drawing line is a set of arms (box_chars.h) added to
// the arms of the box-drawing character already in the cell, so crossing
// makes ┼ (╋ ╬ ╪ ╫ ┿ ╂ ...), meeting makes ├ ┤ ┬ ┴, and ending on a corner
// makes a T. An end of a line reaches across its cell when the cell holds
// no line, and only inwards when it does: a line that ends on │ makes ├,
// not ┼.
//
// Arrow heads replace the end cells: < > ^ v in ASCII, pointing along the
// line's longer extent; ◄ ► ▲ ▼ in box style, pointing along the run that
// ends there.
//
// Boxes (two corners, in either order; a 1-row or 1-column box is drawn as
// its top row or its left column):
//
//   +--+    ____     |¯¯¯¯|    ┌──┐  ┏━━┓  ╔══╗  ╭──╮
//   |  |   |    |    |    |    │  │  ┃  ┃  ║  ║  │  │
//   +--+   |____|    |____|    └──┘  ┗━━┛  ╚══╝  ╰──╯
//   Ascii  Chat      ChatOverline
//
// Chat is the chat room's look: its lid of _ lies on the top row, whose
// corners stay as they were, and its sides stand on every row below.
// ChatOverline puts the lid in the top row as ¯, the macron (Windows-1252
// AF), so that every row of the box has its sides. _ and ¯ keep a | they
// run into, and the sides are |. The other styles join existing lines as
// lines do. Fill writes spaces inside the box; without it the inside stays.
#pragma once

#include "draw/grid.h"

namespace qv::draw {

enum class LineStyle { Ascii, Light, Heavy, Double, Rounded };

struct LineOptions {
    LineStyle style = LineStyle::Ascii;
    bool arrowAtStart = false;
    bool arrowAtEnd = false;
};

// Draws a line from `from` to `to` (both included; one cell when they are
// the same, drawn as a horizontal line, with no arrow heads).
CellRect DrawLine(Surface& surface, Cell from, Cell to, const LineOptions& options = {});

enum class BoxStyle { Ascii, Chat, ChatOverline, Light, Heavy, Double, Rounded };

struct BoxOptions {
    BoxStyle style = BoxStyle::Ascii;
    bool square = false;  // as many columns as rows (SquareCorner)
    bool fill = false;    // spaces inside
};

// Draws a box with corners `from` and `to`.
CellRect DrawBox(Surface& surface, Cell from, Cell to, const BoxOptions& options = {});

// The corner that makes the box from `from` towards `to` square in cells:
// its sides as long as the longer of the two, in the drag's direction.
Cell SquareCorner(Cell from, Cell to);

}  // namespace qv::draw
