// Styled text: Unicode characters, each with the look an IRC client gives
// it. A foreground and a background from the 99 IRC colours (0-98) or none,
// and five switches: bold, italic, underline, strikethrough, reverse.
//
// A character and its look fit in 8 bytes, so 5 MB of art stays a few times
// its file's size; characters and looks compare as plain values.
//
//   StyledChar c{U'\u2580', Style{.fg = 4, .bg = 1}};   // red over black
//   if (c.style.Has(kBold)) ...
#pragma once

#include <cstdint>
#include <vector>

namespace qv::styled {

// A colour number 0-98; kNoColour is the client's own colour (IRC's 99,
// "default").
using Colour = std::uint8_t;
inline constexpr Colour kNoColour = 99;
inline constexpr int kColourCount = 99;

// The switches of a look, one bit each.
enum Switch : std::uint8_t {
    kBold = 1 << 0,
    kItalic = 1 << 1,
    kUnderline = 1 << 2,
    kStrikethrough = 1 << 3,
    kReverse = 1 << 4,
};
inline constexpr std::uint8_t kAllSwitches =
    kBold | kItalic | kUnderline | kStrikethrough | kReverse;

struct Style {
    Colour fg = kNoColour;
    Colour bg = kNoColour;
    std::uint8_t switches = 0;  // Switch bits

    bool Has(Switch s) const { return (switches & s) != 0; }
    bool Plain() const { return fg == kNoColour && bg == kNoColour && switches == 0; }

    friend bool operator==(const Style&, const Style&) = default;
};

struct StyledChar {
    char32_t code = 0;
    Style style;

    friend bool operator==(const StyledChar&, const StyledChar&) = default;
};
static_assert(sizeof(StyledChar) == 8);

// One line of art, without its line break.
using StyledLine = std::vector<StyledChar>;

}  // namespace qv::styled
