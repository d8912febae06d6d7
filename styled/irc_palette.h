// The 99 IRC colours as RGB, the nearest of them to any 24-bit colour, and
// the colours a character is drawn in.
//
//   Rgb red = IrcColourRgb(4);                 // {255, 0, 0}
//   Colour c = NearestIrcColour({250, 10, 5}); // 4
//   DrawnColours drawn = ColoursOf(style, kBlack, kWhite);
#pragma once

#include <array>
#include <cstdint>

#include "styled/styled_text.h"

namespace qv::styled {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colours 0-98 as the IRC formatting documents give them: 0-15 the base
// colours, 16-98 the extended ones (twelve hues in six shades, then eleven
// greys).
extern const std::array<Rgb, kColourCount> kIrcPalette;

// The RGB of colour 0-98. Precondition: colour < kColourCount.
inline Rgb IrcColourRgb(Colour colour) {
    return kIrcPalette[colour];
}

// The colour 0-98 that looks nearest to `rgb` (a distance weighted by how
// the eye sees red, green and blue); of equally near ones, the lowest
// number, so a palette colour maps to itself or to an earlier equal one
// (white is 0, never 98; black is 1, never 88).
Colour NearestIrcColour(Rgb rgb);

// The colours a character with `style` is drawn in, as IRC clients draw
// it: its foreground and background, or the view's own (`ownFg`, `ownBg`)
// where it has none, swapped when it is reversed.
struct DrawnColours {
    Rgb fg;
    Rgb bg;

    friend bool operator==(const DrawnColours&, const DrawnColours&) = default;
};
DrawnColours ColoursOf(Style style, Rgb ownFg, Rgb ownBg);

// A shade's one colour: `level` quarters (1 light, 2 medium, 3 dark) of `fg`
// over `bg`, each channel rounded to the nearest.
Rgb ShadeOf(Rgb fg, Rgb bg, int level);

}  // namespace qv::styled
