#include "draw/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "draw/box_chars.h"

namespace qv::draw {
namespace {

constexpr char32_t kMacron = U'\u00AF';

// Writes cells that have no negative coordinate and keeps their rectangle.
class Writer {
public:
    explicit Writer(Surface& surface) : surface_(surface) {}
    bool Fits(Cell cell) const { return cell.col >= 0 && cell.row >= 0; }
    char32_t At(Cell cell) const { return surface_.At(cell); }
    void Put(Cell cell, char32_t c) {
        if (!Fits(cell)) return;
        surface_.Put(cell, c);
        changed_.Add(cell);
    }
    const CellRect& Changed() const { return changed_; }

private:
    Surface& surface_;
    CellRect changed_;
};

// The lengths of `k` steps that share `n` cells as evenly as they can
// (each at least 1 when n >= k).
std::vector<int> Steps(int n, int k) {
    std::vector<int> lengths(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i) lengths[static_cast<std::size_t>(i)] = (i + 1) * n / k - i * n / k;
    return lengths;
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

// The arms that a character already in a cell offers a new line: a
// box-drawing character's own, and light ones for - | +.
std::optional<Arms> LineArmsOf(char32_t c) {
    switch (c) {
        case U'-':
            return Arms{Weight::None, Weight::Light, Weight::None, Weight::Light};
        case U'|':
            return Arms{Weight::Light, Weight::None, Weight::Light, Weight::None};
        case U'+':
            return Arms{Weight::Light, Weight::Light, Weight::Light, Weight::Light};
        default:
            return ArmsOf(c);
    }
}

bool HasVertical(char32_t c) {
    const std::optional<Arms> arms = LineArmsOf(c);
    return arms && arms->Vertical();
}

// What an ASCII character drawn over `under` makes.
char32_t AsciiOver(char32_t under, char32_t c) {
    switch (c) {
        case U'-':
        case U'|':
        case U'+': {
            const std::optional<Arms> there = LineArmsOf(under);
            if (!there) return c;
            const Arms sum = there->With(*LineArmsOf(c));
            return sum.Horizontal() && sum.Vertical() ? U'+' : c;
        }
        case U'/':
        case U'\\':
            return under == U'X' || (under == (c == U'/' ? U'\\' : U'/')) ? U'X' : c;
        case U'_':
        case kMacron:
            return HasVertical(under) ? under : c;
        default:
            return c;
    }
}

// The side of `from` that `to`, a neighbour, lies on.
Side Towards(Cell from, Cell to) {
    if (to.col > from.col) return Side::Right;
    if (to.col < from.col) return Side::Left;
    return to.row > from.row ? Side::Down : Side::Up;
}

struct BoxLook {
    Weight weight = Weight::Light;
    bool rounded = false;
    bool ascii = false;  // arms drawn as - | +
};

BoxLook LookOf(LineStyle style) {
    switch (style) {
        case LineStyle::Ascii:
            return {Weight::Light, false, true};
        case LineStyle::Light:
            break;
        case LineStyle::Heavy:
            return {Weight::Heavy};
        case LineStyle::Double:
            return {Weight::Double};
        case LineStyle::Rounded:
            return {Weight::Light, true};
    }
    return {};
}

// Every arm of `arms` of weight `weight`.
Arms Reweighed(Arms arms, Weight weight) {
    for (Side side : {Side::Up, Side::Right, Side::Down, Side::Left}) {
        if (arms[side] != Weight::None) arms[side] = weight;
    }
    return arms;
}

// What a cell with the sides `sides` drawn in `look` over `under` shows.
char32_t ArmsOver(char32_t under, Arms sides, const BoxLook& look) {
    const std::optional<Arms> there = LineArmsOf(under);
    // A lone arm (a line's end) reaches across a cell that holds no line.
    if (!there || !there->Any()) {
        if (sides.Count() == 0) sides.right = sides.left = Weight::Light;
        if (sides.Count() == 1) {
            for (Side side : {Side::Up, Side::Right, Side::Down, Side::Left}) {
                if (sides[side] != Weight::None) sides[Opposite(side)] = sides[side];
            }
        }
    }
    const Arms drawn = Reweighed(sides, look.weight);
    if (look.ascii) {
        return AsciiOver(under, drawn.Horizontal() && drawn.Vertical() ? U'+'
                                : drawn.Horizontal()                   ? U'-'
                                                                       : U'|');
    }
    if (!there) return BoxCharacter(drawn, look.rounded);
    const Arms sum = there->With(drawn);
    if (sum == *there) return under;
    if (const char32_t c = BoxCharacter(sum, look.rounded); c != 0) return c;
    // Weights Unicode does not mix (heavy with double, or double with light
    // but in its pairs): the junction takes the new line's weight.
    if (const char32_t c = BoxCharacter(Reweighed(sum, look.weight), look.rounded); c != 0)
        return c;
    // A lone double arm has no character: the new line's end reaches across.
    Arms across = drawn;
    for (Side side : {Side::Up, Side::Right, Side::Down, Side::Left}) {
        if (drawn[side] != Weight::None) across[Opposite(side)] = drawn[side];
    }
    return BoxCharacter(across, look.rounded);
}

char32_t ArrowOf(Side side, bool ascii) {
    switch (side) {
        case Side::Up:
            return ascii ? U'^' : U'▲';
        case Side::Right:
            return ascii ? U'>' : U'►';
        case Side::Down:
            return ascii ? U'v' : U'▼';
        case Side::Left:
            break;
    }
    return ascii ? U'<' : U'◄';
}

// One cell of an ASCII line.
struct Mark {
    Cell cell;
    char32_t c;
};

// The cells of an ASCII line that is neither straight nor at 45 degrees:
// the steps of a line that falls to the right, mirrored when it rises.
std::vector<Mark> AsciiSlope(Cell from, Cell to) {
    const int dx = to.col - from.col;
    const int dy = to.row - from.row;
    std::vector<Mark> marks;
    const bool shallow = std::abs(dx) > std::abs(dy);
    // Drawn from the top end: rightwards for a falling line, leftwards
    // (mirrored) for a rising one.
    const Cell top = dy > 0 || (dy == 0 && dx > 0) ? from : to;
    const Cell bottom = top == from ? to : from;
    const bool mirrored = bottom.col < top.col;
    const int along = shallow ? std::abs(dx) + 1 : std::abs(dy) + 1;
    const int across = shallow ? std::abs(dy) + 1 : std::abs(dx) + 1;
    const std::vector<int> steps = Steps(along, across);
    int at = 0;
    for (int i = 0; i < across; ++i) {
        for (int j = 0; j < steps[static_cast<std::size_t>(i)]; ++j, ++at) {
            const int x = shallow ? at : i;
            const int y = shallow ? i : at;
            char32_t c = i > 0 && j == 0 ? U'\\' : shallow ? U'_' : U'|';
            if (mirrored && c == U'\\') c = U'/';
            marks.push_back({{mirrored ? top.col - x : top.col + x, top.row + y}, c});
        }
    }
    return marks;
}

std::vector<Mark> AsciiMarks(Cell from, Cell to) {
    const int dx = to.col - from.col;
    const int dy = to.row - from.row;
    std::vector<Mark> marks;
    if (dx != 0 && dy != 0 && std::abs(dx) != std::abs(dy)) return AsciiSlope(from, to);
    const char32_t c = dy == 0 ? U'-' : dx == 0 ? U'|' : Sign(dx) == Sign(dy) ? U'\\' : U'/';
    const int n = std::max(std::abs(dx), std::abs(dy));
    for (int t = 0; t <= n; ++t)
        marks.push_back({{from.col + t * Sign(dx), from.row + t * Sign(dy)}, c});
    return marks;
}

// The cells of a box-drawing line in order from `from` to `to`, each next
// to the one before: straight, or a staircase of runs along the longer
// extent joined by corners (the steps of a line falling to the right,
// mirrored when it rises).
std::vector<Cell> BoxPath(Cell from, Cell to) {
    const int dx = to.col - from.col;
    const int dy = to.row - from.row;
    std::vector<Cell> path;
    if (dx == 0 || dy == 0) {
        const int n = std::max(std::abs(dx), std::abs(dy));
        for (int t = 0; t <= n; ++t)
            path.push_back({from.col + t * Sign(dx), from.row + t * Sign(dy)});
        return path;
    }
    const bool shallow = std::abs(dx) >= std::abs(dy);
    const bool reversed = dy < 0;
    const Cell top = reversed ? to : from;
    const Cell bottom = reversed ? from : to;
    const bool mirrored = bottom.col < top.col;
    const int along = shallow ? std::abs(dx) + 1 : std::abs(dy) + 1;
    const int across = shallow ? std::abs(dy) + 1 : std::abs(dx) + 1;
    const std::vector<int> steps = Steps(along, across);
    auto place = [&](int a, int i) {
        const int x = shallow ? a : i;
        const int y = shallow ? i : a;
        path.push_back({mirrored ? top.col - x : top.col + x, top.row + y});
    };
    int at = 0;
    for (int i = 0; i < across; ++i) {
        if (i > 0) place(at - 1, i);  // the corner under (or beside) the last step's end
        for (int j = 0; j < steps[static_cast<std::size_t>(i)]; ++j, ++at) place(at, i);
    }
    if (reversed) std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

CellRect DrawLine(Surface& surface, Cell from, Cell to, const LineOptions& options) {
    Writer out(surface);
    const BoxLook look = LookOf(options.style);
    const bool single = from == to;
    if (options.style == LineStyle::Ascii) {
        for (const Mark& m : AsciiMarks(from, to)) {
            if (out.Fits(m.cell)) out.Put(m.cell, AsciiOver(out.At(m.cell), m.c));
        }
        if (!single) {
            const int dx = to.col - from.col;
            const int dy = to.row - from.row;
            const Side forward = std::abs(dx) >= std::abs(dy) ? (dx > 0 ? Side::Right : Side::Left)
                                                              : (dy > 0 ? Side::Down : Side::Up);
            if (options.arrowAtEnd) out.Put(to, ArrowOf(forward, true));
            if (options.arrowAtStart) out.Put(from, ArrowOf(Opposite(forward), true));
        }
        return out.Changed();
    }
    const std::vector<Cell> path = BoxPath(from, to);
    for (std::size_t t = 0; t < path.size(); ++t) {
        const Cell cell = path[t];
        if (!out.Fits(cell)) continue;
        Arms sides;
        if (t > 0) sides[Towards(cell, path[t - 1])] = Weight::Light;
        if (t + 1 < path.size()) sides[Towards(cell, path[t + 1])] = Weight::Light;
        out.Put(cell, ArmsOver(out.At(cell), sides, look));
    }
    if (!single) {
        const std::size_t last = path.size() - 1;
        if (options.arrowAtEnd) out.Put(to, ArrowOf(Towards(path[last - 1], to), false));
        if (options.arrowAtStart) out.Put(from, ArrowOf(Towards(path[1], from), false));
    }
    return out.Changed();
}

Cell SquareCorner(Cell from, Cell to) {
    const int dx = to.col - from.col;
    const int dy = to.row - from.row;
    const int side = std::max(std::abs(dx), std::abs(dy));
    return {from.col + (dx < 0 ? -side : side), from.row + (dy < 0 ? -side : side)};
}

CellRect DrawBox(Surface& surface, Cell from, Cell to, const BoxOptions& options) {
    if (options.square) to = SquareCorner(from, to);
    const int left = std::min(from.col, to.col);
    const int right = std::max(from.col, to.col);
    const int top = std::min(from.row, to.row);
    const int bottom = std::max(from.row, to.row);
    Writer out(surface);
    const bool chat = options.style == BoxStyle::Chat || options.style == BoxStyle::ChatOverline;
    LineStyle lines = LineStyle::Ascii;
    switch (options.style) {
        case BoxStyle::Light:
            lines = LineStyle::Light;
            break;
        case BoxStyle::Heavy:
            lines = LineStyle::Heavy;
            break;
        case BoxStyle::Double:
            lines = LineStyle::Double;
            break;
        case BoxStyle::Rounded:
            lines = LineStyle::Rounded;
            break;
        default:
            break;
    }
    const BoxLook look = LookOf(lines);
    for (int row = top; row <= bottom; ++row) {
        const bool edgeRow = row == top || row == bottom;
        for (int col = left; col <= right; ++col) {
            const Cell cell{col, row};
            if (!out.Fits(cell)) continue;
            const bool side = col == left || col == right;
            if (!edgeRow && !side) {
                if (options.fill) out.Put(cell, U' ');
                continue;
            }
            const char32_t under = out.At(cell);
            if (chat) {
                char32_t c = side ? U'|' : U'_';
                if (row == top && options.style == BoxStyle::Chat) {
                    if (side) continue;  // the lid's corners are not the box's
                } else if (row == top && !side) {
                    c = kMacron;
                }
                out.Put(cell, AsciiOver(under, c));
                continue;
            }
            Arms sides;
            if (edgeRow && col > left) sides.left = Weight::Light;
            if (edgeRow && col < right) sides.right = Weight::Light;
            if (side && row > top) sides.up = Weight::Light;
            if (side && row < bottom) sides.down = Weight::Light;
            out.Put(cell, ArmsOver(under, sides, look));
        }
    }
    return out.Changed();
}

}  // namespace qv::draw
