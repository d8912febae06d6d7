#include "styled/irc_palette.h"

#include <utility>

namespace qv::styled {

namespace {
constexpr Rgb H(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb)};
}
}  // namespace

// The RGB values of the modern IRC formatting documents: the base colours
// 0-15 as in "IRC Formatting" (modern.ircdocs.horse/formatting.html, the
// defaults most clients share), the extended colours 16-98 as in the
// extended colour proposal's "RGB Colour Specification" table
// (anti.teamidiot.de/static/nei/*/extended_mirc_color_proposal.html), which
// the same document adopts.
// clang-format off
const std::array<Rgb, kColourCount> kIrcPalette = {
    H(0xFFFFFF), H(0x000000), H(0x00007F), H(0x009300),  // 0-3: white, black, navy, green
    H(0xFF0000), H(0x7F0000), H(0x9C009C), H(0xFC7F00),  // 4-7: red, maroon, purple, orange
    H(0xFFFF00), H(0x00FC00), H(0x009393), H(0x00FFFF),  // 8-11: yellow, lime, teal, cyan
    H(0x0000FC), H(0xFF00FF), H(0x7F7F7F), H(0xD2D2D2),  // 12-15: blue, pink, grey, light grey
    // 16-87: six shades, darkest first, of twelve hues: red, orange, yellow,
    // lime, green, spring green, cyan, azure, blue, violet, magenta, rose
    H(0x470000), H(0x472100), H(0x474700), H(0x324700), H(0x004700), H(0x00472C),
    H(0x004747), H(0x002747), H(0x000047), H(0x2E0047), H(0x470047), H(0x47002A),  // 16-27
    H(0x740000), H(0x743A00), H(0x747400), H(0x517400), H(0x007400), H(0x007449),
    H(0x007474), H(0x004074), H(0x000074), H(0x4B0074), H(0x740074), H(0x740045),  // 28-39
    H(0xB50000), H(0xB56300), H(0xB5B500), H(0x7DB500), H(0x00B500), H(0x00B571),
    H(0x00B5B5), H(0x0063B5), H(0x0000B5), H(0x7500B5), H(0xB500B5), H(0xB5006B),  // 40-51
    H(0xFF0000), H(0xFF8C00), H(0xFFFF00), H(0xB2FF00), H(0x00FF00), H(0x00FFA0),
    H(0x00FFFF), H(0x008CFF), H(0x0000FF), H(0xA500FF), H(0xFF00FF), H(0xFF0098),  // 52-63
    H(0xFF5959), H(0xFFB459), H(0xFFFF71), H(0xCFFF60), H(0x6FFF6F), H(0x65FFC9),
    H(0x6DFFFF), H(0x59B4FF), H(0x5959FF), H(0xC459FF), H(0xFF66FF), H(0xFF59BC),  // 64-75
    H(0xFF9C9C), H(0xFFD39C), H(0xFFFF9C), H(0xE2FF9C), H(0x9CFF9C), H(0x9CFFDB),
    H(0x9CFFFF), H(0x9CD3FF), H(0x9C9CFF), H(0xDC9CFF), H(0xFF9CFF), H(0xFF94D3),  // 76-87
    // 88-98: greys, black to white
    H(0x000000), H(0x131313), H(0x282828), H(0x363636), H(0x4D4D4D), H(0x656565),
    H(0x818181), H(0x9F9F9F), H(0xBCBCBC), H(0xE2E2E2), H(0xFFFFFF),
};
// clang-format on

namespace {

// The squared distance between two colours, weighted by the mean red of the
// two (the "redmean" approximation of how far apart the eye sees them),
// scaled by 256 to stay in integers.
long Distance(Rgb a, Rgb b) {
    const long meanRed = (static_cast<long>(a.r) + b.r) / 2;
    const long dr = static_cast<long>(a.r) - b.r;
    const long dg = static_cast<long>(a.g) - b.g;
    const long db = static_cast<long>(a.b) - b.b;
    return (512 + meanRed) * dr * dr + 1024 * dg * dg + (767 - meanRed) * db * db;
}

}  // namespace

Colour NearestIrcColour(Rgb rgb) {
    Colour best = 0;
    long bestDistance = Distance(rgb, kIrcPalette[0]);
    for (int c = 1; c < kColourCount; ++c) {
        const long d = Distance(rgb, kIrcPalette[c]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<Colour>(c);
        }
    }
    return best;
}

DrawnColours ColoursOf(Style style, Rgb ownFg, Rgb ownBg) {
    DrawnColours drawn{style.fg == kNoColour ? ownFg : IrcColourRgb(style.fg),
                       style.bg == kNoColour ? ownBg : IrcColourRgb(style.bg)};
    if (style.Has(kReverse)) std::swap(drawn.fg, drawn.bg);
    return drawn;
}

Rgb ShadeOf(Rgb fg, Rgb bg, int level) {
    const auto mix = [level](std::uint8_t f, std::uint8_t b) {
        return static_cast<std::uint8_t>((f * level + b * (4 - level) + 2) / 4);
    };
    return {mix(fg.r, bg.r), mix(fg.g, bg.g), mix(fg.b, bg.b)};
}

}  // namespace qv::styled
