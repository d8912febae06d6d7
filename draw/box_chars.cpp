#include "draw/box_chars.h"

#include <array>

namespace qv::draw {
namespace {

// Each character's arms, up, right, down and left in turn: ' ' none,
// 'l' light, 'h' heavy, 'd' double.
struct Entry {
    char32_t c;
    const char* arms;
};

constexpr Entry kTable[] = {
    {U'─', " l l"}, {U'━', " h h"}, {U'│', "l l "}, {U'┃', "h h "},  //
    {U'┌', " ll "}, {U'┍', " hl "}, {U'┎', " lh "}, {U'┏', " hh "},  //
    {U'┐', "  ll"}, {U'┑', "  lh"}, {U'┒', "  hl"}, {U'┓', "  hh"},  //
    {U'└', "ll  "}, {U'┕', "lh  "}, {U'┖', "hl  "}, {U'┗', "hh  "},  //
    {U'┘', "l  l"}, {U'┙', "l  h"}, {U'┚', "h  l"}, {U'┛', "h  h"},  //
    {U'├', "lll "}, {U'┝', "lhl "}, {U'┞', "hll "}, {U'┟', "llh "},  //
    {U'┠', "hlh "}, {U'┡', "hhl "}, {U'┢', "lhh "}, {U'┣', "hhh "},  //
    {U'┤', "l ll"}, {U'┥', "l lh"}, {U'┦', "h ll"}, {U'┧', "l hl"},  //
    {U'┨', "h hl"}, {U'┩', "h lh"}, {U'┪', "l hh"}, {U'┫', "h hh"},  //
    {U'┬', " lll"}, {U'┭', " llh"}, {U'┮', " hll"}, {U'┯', " hlh"},  //
    {U'┰', " lhl"}, {U'┱', " lhh"}, {U'┲', " hhl"}, {U'┳', " hhh"},  //
    {U'┴', "ll l"}, {U'┵', "ll h"}, {U'┶', "lh l"}, {U'┷', "lh h"},  //
    {U'┸', "hl l"}, {U'┹', "hl h"}, {U'┺', "hh l"}, {U'┻', "hh h"},  //
    {U'┼', "llll"}, {U'┽', "lllh"}, {U'┾', "lhll"}, {U'┿', "lhlh"},  //
    {U'╀', "hlll"}, {U'╁', "llhl"}, {U'╂', "hlhl"}, {U'╃', "hllh"},  //
    {U'╄', "hhll"}, {U'╅', "llhh"}, {U'╆', "lhhl"}, {U'╇', "hhlh"},  //
    {U'╈', "lhhh"}, {U'╉', "hlhh"}, {U'╊', "hhhl"}, {U'╋', "hhhh"},  //
    {U'═', " d d"}, {U'║', "d d "}, {U'╒', " dl "}, {U'╓', " ld "},  //
    {U'╔', " dd "}, {U'╕', "  ld"}, {U'╖', "  dl"}, {U'╗', "  dd"},  //
    {U'╘', "ld  "}, {U'╙', "dl  "}, {U'╚', "dd  "}, {U'╛', "l  d"},  //
    {U'╜', "d  l"}, {U'╝', "d  d"}, {U'╞', "ldl "}, {U'╟', "dld "},  //
    {U'╠', "ddd "}, {U'╡', "l ld"}, {U'╢', "d dl"}, {U'╣', "d dd"},  //
    {U'╤', " dld"}, {U'╥', " ldl"}, {U'╦', " ddd"}, {U'╧', "ld d"},  //
    {U'╨', "dl l"}, {U'╩', "dd d"}, {U'╪', "ldld"}, {U'╫', "dldl"},  //
    {U'╬', "dddd"},                                                  //
    {U'╴', "   l"}, {U'╵', "l   "}, {U'╶', " l  "}, {U'╷', "  l "},  //
    {U'╸', "   h"}, {U'╹', "h   "}, {U'╺', " h  "}, {U'╻', "  h "},  //
    {U'╼', " h l"}, {U'╽', "l h "}, {U'╾', " l h"}, {U'╿', "h l "},  //
};

constexpr Entry kDashed[] = {
    {U'┄', " l l"}, {U'┅', " h h"}, {U'┆', "l l "}, {U'┇', "h h "},  //
    {U'┈', " l l"}, {U'┉', " h h"}, {U'┊', "l l "}, {U'┋', "h h "},  //
    {U'╌', " l l"}, {U'╍', " h h"}, {U'╎', "l l "}, {U'╏', "h h "},  //
};

constexpr Entry kRounded[] = {
    {U'╭', " ll "},
    {U'╮', "  ll"},
    {U'╯', "l  l"},
    {U'╰', "ll  "},
};

constexpr Weight WeightOf(char c) {
    switch (c) {
        case 'l':
            return Weight::Light;
        case 'h':
            return Weight::Heavy;
        case 'd':
            return Weight::Double;
        default:
            return Weight::None;
    }
}

constexpr Arms Parse(const char* a) {
    return {WeightOf(a[0]), WeightOf(a[1]), WeightOf(a[2]), WeightOf(a[3])};
}

// The arms as a number: two bits a side.
constexpr int Code(const Arms& arms) {
    return static_cast<int>(arms.up) | static_cast<int>(arms.right) << 2 |
           static_cast<int>(arms.down) << 4 | static_cast<int>(arms.left) << 6;
}

struct Tables {
    // The characters U+2500-U+257F by their offset: arms, and whether they
    // have any.
    std::array<Arms, 128> arms{};
    std::array<bool, 128> known{};
    // The solid character of each arms code, and the rounded one.
    std::array<char32_t, 256> solid{};
    std::array<char32_t, 256> rounded{};
};

constexpr Tables kTables = [] {
    Tables t;
    auto add = [&t](const Entry& e) {
        const auto at = static_cast<std::size_t>(e.c - 0x2500);
        t.arms[at] = Parse(e.arms);
        t.known[at] = true;
    };
    for (const Entry& e : kTable) {
        add(e);
        t.solid[static_cast<std::size_t>(Code(Parse(e.arms)))] = e.c;
    }
    for (const Entry& e : kDashed) add(e);
    for (const Entry& e : kRounded) {
        add(e);
        t.rounded[static_cast<std::size_t>(Code(Parse(e.arms)))] = e.c;
    }
    return t;
}();

}  // namespace

Weight& Arms::operator[](Side side) {
    switch (side) {
        case Side::Up:
            return up;
        case Side::Right:
            return right;
        case Side::Down:
            return down;
        case Side::Left:
            break;
    }
    return left;
}

Weight Arms::operator[](Side side) const {
    return const_cast<Arms&>(*this)[side];
}

int Arms::Count() const {
    return (up != Weight::None) + (right != Weight::None) + (down != Weight::None) +
           (left != Weight::None);
}

Arms Arms::With(const Arms& other) const {
    Arms sum = *this;
    for (Side side : {Side::Up, Side::Right, Side::Down, Side::Left}) {
        if (other[side] != Weight::None) sum[side] = other[side];
    }
    return sum;
}

std::optional<Arms> ArmsOf(char32_t c) {
    if (c < 0x2500 || c > 0x257F) return std::nullopt;
    const auto at = static_cast<std::size_t>(c - 0x2500);
    if (!kTables.known[at]) return std::nullopt;
    return kTables.arms[at];
}

char32_t BoxCharacter(const Arms& arms, bool rounded) {
    const auto code = static_cast<std::size_t>(Code(arms));
    if (rounded && kTables.rounded[code] != 0) return kTables.rounded[code];
    return kTables.solid[code];
}

}  // namespace qv::draw
