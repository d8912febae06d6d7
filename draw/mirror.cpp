#include "draw/mirror.h"

#include <array>

#include "draw/box_chars.h"
#include "filters/mirror_pairs.h"
#include "filters/text_encoding.h"

namespace qv::draw {
namespace {

constexpr std::array<unsigned char, 256> kLeftRight = MirrorMap(kLeftRightPairs);
constexpr std::array<unsigned char, 256> kUpsideDown = MirrorMap(kUpsideDownPairs);

struct CharPair {
    char32_t first;
    char32_t second;
};

// The characters the line tool draws that are no box-drawing character
// with arms, and the plain arrows beside its arrow heads.
constexpr CharPair kLeftRightExtra[] = {{U'╱', U'╲'}, {U'◄', U'►'}, {U'◀', U'▶'}, {U'←', U'→'}};
constexpr CharPair kUpsideDownExtra[] = {{U'╱', U'╲'}, {U'▲', U'▼'}, {U'↑', U'↓'}};

// The counterpart of a box-drawing character: the character with the
// mirrored arms, rounded when it was rounded; dashed ones stay.
char32_t MirrorBox(char32_t c, const Arms& mirrored) {
    const bool rounded = c >= U'╭' && c <= U'╰';
    const bool dashed = (c >= U'┄' && c <= U'┋') || (c >= U'╌' && c <= U'╏');
    if (dashed) return c;
    const char32_t m = BoxCharacter(mirrored, rounded);
    return m != 0 ? m : c;
}

template <std::size_t N>
char32_t Mirror(char32_t c, const std::array<unsigned char, 256>& bytes, const CharPair (&extra)[N],
                bool leftRight) {
    const int byte = Windows1252Byte(c);
    if (byte >= 0) return Windows1252Character(bytes[static_cast<std::size_t>(byte)]);
    if (const std::optional<Arms> arms = ArmsOf(c))
        return MirrorBox(c, leftRight ? arms->LeftRight() : arms->UpsideDown());
    for (const CharPair& pair : extra) {
        if (c == pair.first) return pair.second;
        if (c == pair.second) return pair.first;
    }
    return c;
}

}  // namespace

char32_t MirrorLeftRight(char32_t c) {
    return Mirror(c, kLeftRight, kLeftRightExtra, true);
}

char32_t MirrorUpsideDown(char32_t c) {
    return Mirror(c, kUpsideDown, kUpsideDownExtra, false);
}

std::optional<Placement> MirrorOf(const MirrorAxis& axis, Cell cell, char32_t c) {
    Placement p{cell, c};
    int& at = axis.vertical ? p.cell.col : p.cell.row;
    const int mirrored = axis.twice - at;
    if (mirrored == at || mirrored < 0) return std::nullopt;
    at = mirrored;
    p.c = axis.vertical ? MirrorLeftRight(c) : MirrorUpsideDown(c);
    return p;
}

void MirroredSurface::Put(Cell cell, char32_t c) {
    if (cell.col < 0 || cell.row < 0) return;
    target_.Put(cell, c);
    changed_.Add(cell);
    if (const std::optional<Placement> p = MirrorOf(axis_, cell, c)) {
        target_.Put(p->cell, p->c);
        changed_.Add(p->cell);
    }
}

}  // namespace qv::draw
