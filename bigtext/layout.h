// Big text: text laid out in a FIGlet font's glyphs by the rules of the
// figlet program, byte for byte. Glyphs join at full width, kerned (moved
// together until they touch) or smushed (moved one column further, where
// the font's rules, or universal overlapping, make one character of two);
// text runs left to right or right to left; each output line is at most
// `width - 1` columns, broken at the last run of spaces (a word too wide
// for a line goes on one of its own, cut at the width) and justified left,
// centred or right within `width`. Hard blanks print as spaces.
//
//   Font font = *ParseFont(bytes, "standard.flf");
//   std::string out = Render(font, Codes("Hi"), {});   // " _   _ _ \n| | | (_)\n..."
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bigtext/figfont.h"

namespace qv::bigtext {

enum class Spacing {
    FontDefault,  // the font's own layout
    FullWidth,    // glyphs side by side (-W)
    Kerning,      // glyphs touch (-k)
    Smushing,     // the font's rules, or universal overlapping if it has none (-S)
    Overlapping,  // universal overlapping, whatever the font says (-o)
    Rules,        // smushing by `rules` alone, 0 for universal overlapping (-m)
};

enum class Direction { FontDefault, LeftToRight, RightToLeft };
enum class Justify { Default, Left, Center, Right };  // Default: by the direction

struct Layout {
    Spacing spacing = Spacing::FontDefault;
    int rules = 0;  // with Spacing::Rules: a sum of the kSmush* bits
    Direction direction = Direction::FontDefault;
    Justify justify = Justify::Default;
    int width = 80;  // the output's columns (at least 1; at 1, each glyph whole on its own)
    bool paragraphs = false;  // a single line end joins lines as a space
};

// The output lines, each ending in '\n'. `text` holds character codes:
// a line end ('\n', '\r', '\v', '\f') starts a new line of glyphs, a tab
// is a space, other control codes are skipped.
std::string Render(const Font& font, std::span<const Code> text, const Layout& layout);

// The codes of Latin-1 text, one for each byte.
std::vector<Code> Codes(std::string_view latin1);

}  // namespace qv::bigtext
