/*
 * Looks up a built-in font by exact name with a linear scan of BuiltinFonts(), returning a pointer
 * into that list or nullptr when nothing matches.
 */
#include "bigtext/builtin_fonts.h"

#include <algorithm>

namespace qv::bigtext {

const BuiltinFont* FindBuiltinFont(std::string_view name) {
    const std::span<const BuiltinFont> fonts = BuiltinFonts();
    const auto found = std::find_if(fonts.begin(), fonts.end(),
                                    [&](const BuiltinFont& font) { return font.name == name; });
    return found == fonts.end() ? nullptr : &*found;
}

}  // namespace qv::bigtext
