#include "draw/grid.h"

#include <algorithm>

namespace qv::draw {

void CellRect::Add(Cell cell) {
    if (Empty()) {
        *this = {cell.col, cell.row, cell.col + 1, cell.row + 1};
        return;
    }
    left = std::min(left, cell.col);
    top = std::min(top, cell.row);
    right = std::max(right, cell.col + 1);
    bottom = std::max(bottom, cell.row + 1);
}

void CellRect::Add(const CellRect& other) {
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

CellGrid CellGrid::FromRows(std::initializer_list<std::u32string_view> rows) {
    CellGrid grid;
    for (std::u32string_view row : rows) grid.rows_.emplace_back(row);
    return grid;
}

CellGrid CellGrid::Filled(int width, int height, char32_t fill) {
    CellGrid grid;
    grid.rows_.assign(static_cast<std::size_t>(std::max(height, 0)),
                      std::u32string(static_cast<std::size_t>(std::max(width, 0)), fill));
    return grid;
}

char32_t CellGrid::At(Cell cell) const {
    if (cell.row < 0 || cell.col < 0 || static_cast<std::size_t>(cell.row) >= rows_.size())
        return U' ';
    const std::u32string& row = rows_[static_cast<std::size_t>(cell.row)];
    return static_cast<std::size_t>(cell.col) < row.size() ? row[static_cast<std::size_t>(cell.col)]
                                                           : U' ';
}

void CellGrid::Put(Cell cell, char32_t c) {
    if (cell.row < 0 || cell.col < 0) return;
    const auto row = static_cast<std::size_t>(cell.row);
    const auto col = static_cast<std::size_t>(cell.col);
    if (row >= rows_.size()) rows_.resize(row + 1);
    std::u32string& line = rows_[row];
    if (col >= line.size()) line.resize(col + 1, U' ');
    line[col] = c;
}

std::vector<std::u32string> CellGrid::Trimmed() const {
    std::vector<std::u32string> rows = rows_;
    for (std::u32string& row : rows) {
        const std::size_t end = row.find_last_not_of(U' ');
        row.resize(end == std::u32string::npos ? 0 : end + 1);
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
}

const Overlay::Slot* Overlay::SlotOf(Cell cell) const {
    if (cell.row < 0 || cell.col < 0 || static_cast<std::size_t>(cell.row) >= slots_.size())
        return nullptr;
    const std::vector<Slot>& row = slots_[static_cast<std::size_t>(cell.row)];
    if (static_cast<std::size_t>(cell.col) >= row.size()) return nullptr;
    const Slot& slot = row[static_cast<std::size_t>(cell.col)];
    return slot.generation == generation_ ? &slot : nullptr;
}

char32_t Overlay::At(Cell cell) const {
    if (const Slot* slot = SlotOf(cell)) return written_[slot->index].c;
    return under_.At(cell);
}

void Overlay::Put(Cell cell, char32_t c) {
    if (cell.row < 0 || cell.col < 0) return;
    const auto r = static_cast<std::size_t>(cell.row);
    const auto col = static_cast<std::size_t>(cell.col);
    if (r >= slots_.size()) slots_.resize(r + 1);
    std::vector<Slot>& row = slots_[r];
    if (col >= row.size()) row.resize(col + 1);
    Slot& slot = row[col];
    if (slot.generation == generation_) {
        written_[slot.index].c = c;
        return;
    }
    slot = {generation_, static_cast<std::uint32_t>(written_.size())};
    written_.push_back({cell, c});
    changed_.Add(cell);
}

void Overlay::Clear() {
    written_.clear();
    changed_ = {};
    if (++generation_ == 0) {
        // After four billion previews every slot is forgotten by hand once.
        for (std::vector<Slot>& row : slots_) row.assign(row.size(), Slot{});
        generation_ = 1;
    }
}

void Overlay::CommitTo(Surface& target) const {
    for (const Written& w : written_) target.Put(w.cell, w.c);
}

}  // namespace qv::draw
