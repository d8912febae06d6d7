// The fonts built into the program and the tools: the 18 FIGlet fonts of
// Debian's figlet package, read from the package when the program is built
// (BSD licence: FONTS-LICENSE.txt, also BuiltinFontsLicense()).
#pragma once

#include <span>
#include <string_view>

namespace qv::bigtext {

struct BuiltinFont {
    std::string_view name;   // "standard", as figlet's -f names it
    std::string_view bytes;  // the .flf file
};

// In order of name.
std::span<const BuiltinFont> BuiltinFonts();
// nullptr when no built-in font has that name.
const BuiltinFont* FindBuiltinFont(std::string_view name);
// The fonts' copyright and licence text.
std::string_view BuiltinFontsLicense();

}  // namespace qv::bigtext
