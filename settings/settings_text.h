// The text of a settings file: one "name=value" line each, ended by LF or
// CR LF, in UTF-8 (a byte-order mark before the first line is allowed).
// Lines without '=' are not settings and are skipped.
//
//   for (const Setting& s : SettingsOf("font=fixed\r\nzoom=150\r\n")) ...
//   // {"font", "fixed"}, {"zoom", "150"}
#pragma once

#include <string_view>
#include <vector>

namespace qv {

struct Setting {
    std::string_view name;   // before the first '='
    std::string_view value;  // after it, to the line's end
};

// The settings of `text` in their order; they view `text`.
std::vector<Setting> SettingsOf(std::string_view text);

// The start of a settings file that was read no further than a bound: its
// whole lines, and the name of the setting the bound cut short (empty when
// the file was read whole, or the cut line holds no '=').
struct WholeLines {
    std::string_view lines;
    std::string_view cutName;
};
WholeLines WholeLinesOf(std::string_view start, bool whole);

}  // namespace qv
