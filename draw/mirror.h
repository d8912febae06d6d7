// Characters and cells mirrored: left to right across a vertical axis, and
// upside down across a horizontal one.
//
// A character mirrors by the pairs of the Reverse filter (left to right)
// and of Flip Upside-Down (top to bottom), both from filters/mirror_pairs.h
// and read through Windows-1252, and besides them:
//   - every box-drawing character by its arms: ├ ┤, ┌ ┐, └ ┘, ┍ ┑, ╔ ╗,
//     ╭ ╮, ╼ ╾ ... left to right; ┌ └, ┐ ┘, ┬ ┴, ╒ ╘, ╭ ╰, ╽ ╿ ... upside
//     down; the diagonals ╱ ╲ both ways. Dashed lines stay as they are.
//   - the arrow heads the line tool draws, and their plain arrows: ◄ ►, ← →
//     left to right; ▲ ▼, ↑ ↓ upside down.
// Every other character stays. Mirroring twice gives the character back.
//
// An axis lies through the middle of a column (that column is its own
// mirror) or between two columns, and likewise for rows:
//
//   MirrorAxis axis = MirrorAxis::BetweenColumns(3);   // between columns 3 and 4
//   MirrorOf(axis, {1, 0}, U'(')  ->  {{6, 0}, U')'}
#pragma once

#include <optional>

#include "draw/grid.h"

namespace qv::draw {

char32_t MirrorLeftRight(char32_t c);
char32_t MirrorUpsideDown(char32_t c);

struct MirrorAxis {
    bool vertical = true;  // mirrors left to right; false: upside down
    // Twice the axis's place, counted in columns (rows) from the middle of
    // column (row) 0: 2c through the middle of column c, 2c + 1 between
    // columns c and c + 1.
    int twice = 0;

    static MirrorAxis ThroughColumn(int col) { return {true, 2 * col}; }
    static MirrorAxis BetweenColumns(int left) { return {true, 2 * left + 1}; }
    static MirrorAxis ThroughRow(int row) { return {false, 2 * row}; }
    static MirrorAxis BetweenRows(int top) { return {false, 2 * top + 1}; }

    friend bool operator==(const MirrorAxis&, const MirrorAxis&) = default;
};

struct Placement {
    Cell cell;
    char32_t c;

    friend bool operator==(const Placement&, const Placement&) = default;
};

// Where the mirror image of `c` written at `cell` goes, and what it is;
// nothing when the cell lies on the axis (its own mirror: what was written
// stays) or when the mirror cell would lie before column or row 0.
std::optional<Placement> MirrorOf(const MirrorAxis& axis, Cell cell, char32_t c);

// A surface that writes every character twice: where it is written, and
// mirrored across the axis. A tool drawn on it draws symmetric art; reading
// reads the surface under it, so the tool joins the lines it finds on the
// side it draws, and the other side gets the mirror image of that, junctions
// included. Changed() holds every cell written, the mirrored ones too.
class MirroredSurface : public Surface {
public:
    MirroredSurface(Surface& target, MirrorAxis axis) : target_(target), axis_(axis) {}

    char32_t At(Cell cell) const override { return target_.At(cell); }
    void Put(Cell cell, char32_t c) override;

    const CellRect& Changed() const { return changed_; }

private:
    Surface& target_;
    MirrorAxis axis_;
    CellRect changed_;
};

}  // namespace qv::draw
