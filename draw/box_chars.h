// The box-drawing characters (U+2500-U+257F) as the lines they are made of:
// an arm towards each side of the cell that the character reaches, each arm
// light, heavy or double. A junction is found by adding the arms of what is
// drawn to the arms of what is there and looking the sum up again:
//
//   │ (up, down light) with ─ (left, right light)  -> ┼
//   ║ (up, down double) with an arm to the right   -> ╟ (the mixed form)
//
// Dashed characters read as the solid lines they stand for; the rounded
// corners ╭ ╮ ╯ ╰ as light corners. Nothing is written dashed, and rounded
// only where asked for.
#pragma once

#include <cstdint>
#include <optional>

namespace qv::draw {

enum class Weight : std::uint8_t { None, Light, Heavy, Double };

enum class Side : std::uint8_t { Up, Right, Down, Left };

// The side across the cell from `side`.
constexpr Side Opposite(Side side) {
    return static_cast<Side>((static_cast<int>(side) + 2) % 4);
}

struct Arms {
    Weight up = Weight::None;
    Weight right = Weight::None;
    Weight down = Weight::None;
    Weight left = Weight::None;

    Weight& operator[](Side side);
    Weight operator[](Side side) const;
    int Count() const;
    bool Any() const { return Count() > 0; }
    bool Horizontal() const { return right != Weight::None || left != Weight::None; }
    bool Vertical() const { return up != Weight::None || down != Weight::None; }
    // These arms and `other`'s: where both have an arm, `other`'s weight.
    Arms With(const Arms& other) const;
    // Left and right exchanged; up and down exchanged.
    Arms LeftRight() const { return {up, left, down, right}; }
    Arms UpsideDown() const { return {down, right, up, left}; }

    friend bool operator==(const Arms&, const Arms&) = default;
};

// The arms of a box-drawing character (dashed and rounded ones included);
// nothing for any other character and for the diagonals ╱ ╲ ╳.
std::optional<Arms> ArmsOf(char32_t c);

// The solid box-drawing character with exactly these arms, or, when
// `rounded`, the rounded corner ╭ ╮ ╯ ╰ in place of a light corner; 0 when
// Unicode has none (light mixed with double other than in its pairs,
// heavy with double, a lone double arm, no arms).
char32_t BoxCharacter(const Arms& arms, bool rounded = false);

}  // namespace qv::draw
