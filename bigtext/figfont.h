// FIGlet fonts (.flf): the header, the comment, then one glyph after
// another, each `height` lines ending in an endmark (the last line of a
// glyph usually in two):
//
//   flf2a$ 6 5 16 15 11 0 24463 229     signature, hard blank, height,
//   ...11 comment lines...               baseline, widest glyph, old layout,
//    _ @                                 comment lines, print direction,
//   | |@                                 full layout, tagged glyph count
//   |_|@@
//
// First the 95 glyphs of ' ' to '~', then the seven German letters
// (Ä Ö Ü ä ö ü ß), then glyphs of any code, each after a line that starts
// with its code (decimal, 0x hex or 0 octal). Trailing blanks and the run
// of endmarks are not part of a glyph; the hard blank is a space that
// smushing never removes. Glyph bytes are kept exactly (Windows-1252 art).
//
// A file that breaks the format (no signature, a field missing from the
// header, a glyph cut short, a line without an endmark, a line wider than
// 254 bytes) is refused with its name and the number of the line at fault.
// The UTF-8 variant (.tlf) waits for art that holds Unicode.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace qv::bigtext {

// A character code as fonts tag glyphs (Unicode, Latin-1 below 256).
using Code = std::int64_t;

// The layout bits of a font's full layout (and of figlet's -m).
enum LayoutBits : int {
    kSmushEqual = 1,       // equal characters
    kSmushLowLine = 2,     // '_' gives way to |/\[]{}()<>
    kSmushHierarchy = 4,   // | then /\ then [] then {} then () then <>
    kSmushPair = 8,        // [] {} () become |
    kSmushBigX = 16,       // /\ becomes |, \/ Y, >< X
    kSmushHardBlank = 32,  // two hard blanks become one
    kKerning = 64,
    kSmushing = 128,
};

struct Glyph {
    std::vector<std::string> rows;  // `height` rows; the width is row 0's
};

class Font {
public:
    int Height() const { return height_; }
    char HardBlank() const { return hardBlank_; }
    // The font's own layout: kKerning, kSmushing with the rule bits, or 0
    // for full width (bits above 255, for vertical layout, are not used).
    int Layout() const { return layout_; }
    bool RightToLeft() const { return rightToLeft_; }
    // The glyph for `code`; for a code the font lacks, its glyph 0 (empty
    // unless the font draws one).
    const Glyph& Find(Code code) const;

private:
    friend struct FontReader;
    int height_ = 1;
    char hardBlank_ = '$';
    int layout_ = 0;
    bool rightToLeft_ = false;
    std::vector<Glyph> glyphs_;                // in file order; [0] the empty glyph
    std::array<std::uint32_t, 256> byCode_{};  // index into glyphs_, 0 = none
    std::map<Code, std::uint32_t> otherCodes_;
};

struct FontError {
    std::string file;
    int line = 0;  // 1-based; the line at fault, or the last one when the file ends early
    std::string message;
    // "file:line: message"
    std::string Text() const;
};

// The font in `bytes`; `fileName` names it in an error.
[[nodiscard]] Result<Font, FontError> ParseFont(std::string_view bytes, std::string_view fileName);

}  // namespace qv::bigtext
