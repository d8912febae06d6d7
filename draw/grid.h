// The cells the drawing tools draw on: a grid of characters, one to a cell,
// read and written one cell at a time. The tools read a cell to join what
// they draw to what is there, write characters, and report the rectangle
// they changed, so a view redraws that much alone.
//
//   CellGrid art = CellGrid::FromRows({U"|", U"|"});
//   Overlay preview(art);                  // the art is never copied
//   CellRect changed = DrawLine(preview, {0, 0}, {4, 0}, {});
//   preview.CommitTo(art);                 // "+----" / "|"
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qv::draw {

// A cell: its column and row, both counted from 0.
struct Cell {
    int col = 0;
    int row = 0;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// A rectangle of cells: columns left to right - 1, rows top to bottom - 1.
// Empty when it holds no cell.
struct CellRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(Cell cell) const {
        return cell.col >= left && cell.col < right && cell.row >= top && cell.row < bottom;
    }
    // The smallest rectangle that holds this one and `cell`.
    void Add(Cell cell);
    // The smallest rectangle that holds this one and `other`.
    void Add(const CellRect& other);

    friend bool operator==(const CellRect&, const CellRect&) = default;
};

// What the tools draw on. A cell outside what the surface holds reads as a
// space; writing there makes room for it. The tools write only cells with
// no negative coordinate.
class Surface {
public:
    virtual ~Surface() = default;
    virtual char32_t At(Cell cell) const = 0;
    virtual void Put(Cell cell, char32_t c) = 0;
};

// A surface of its own: rows of characters, each as long as its last
// character written (the rows are not padded to a common width).
class CellGrid : public Surface {
public:
    CellGrid() = default;
    static CellGrid FromRows(std::initializer_list<std::u32string_view> rows);
    // `width` columns by `height` rows of `fill`.
    static CellGrid Filled(int width, int height, char32_t fill = U' ');

    char32_t At(Cell cell) const override;
    void Put(Cell cell, char32_t c) override;

    const std::vector<std::u32string>& Rows() const { return rows_; }
    // The rows with their trailing spaces cut, and the trailing empty rows
    // dropped: what a reader sees.
    std::vector<std::u32string> Trimmed() const;

private:
    std::vector<std::u32string> rows_;
};

// A surface over another that it never changes: writes are kept apart and
// read back before what lies under them, so a preview is drawn, shown and
// forgotten at the cost of the cells it draws, however large the art under
// it. Clear forgets them at once; CommitTo puts them down for good. The
// overlay keeps an index of the cells it has ever been written at, reused
// from one preview to the next.
class Overlay : public Surface {
public:
    struct Written {
        Cell cell;
        char32_t c;
    };

    explicit Overlay(const Surface& under) : under_(under) {}

    char32_t At(Cell cell) const override;
    void Put(Cell cell, char32_t c) override;

    // The cells written since the last Clear, each once, in the order they
    // were first written, with their latest characters.
    const std::vector<Written>& Cells() const { return written_; }
    // The rectangle of those cells (empty when there are none).
    const CellRect& Changed() const { return changed_; }
    void Clear();
    void CommitTo(Surface& target) const;

private:
    // Where a cell's write is kept: its place in written_, valid while its
    // generation is the overlay's (Clear starts a new one, touching no slot).
    struct Slot {
        std::uint32_t generation = 0;
        std::uint32_t index = 0;
    };

    const Slot* SlotOf(Cell cell) const;

    const Surface& under_;
    std::vector<Written> written_;
    std::vector<std::vector<Slot>> slots_;  // by row, then column
    std::uint32_t generation_ = 1;
    CellRect changed_;
};

}  // namespace qv::draw
