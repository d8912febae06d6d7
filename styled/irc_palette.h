// The 99 IRC colours as RGB, and the nearest of them to any 24-bit colour.
//
//   Rgb red = IrcColourRgb(4);                 // {255, 0, 0}
//   Colour c = NearestIrcColour({250, 10, 5}); // 4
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

}  // namespace qv::styled
