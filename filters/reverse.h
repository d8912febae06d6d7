// Reverse: the art mirrored from left to right.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Every line of the art (line model of lines.h) written backwards, the lines
// joined by CR LF, and then the characters that point to one side exchanged
// with their counterparts: / and \, [ and ], { and }, ( and ), << and >>
// (AB, BB), < and > (8B, 9B, the single angle quotation marks), and the
// less-than and greater-than signs. Lines are not padded to a common width.
// The empty art stays empty.
std::string Reverse(std::string_view art);

// The characters of `s` in reverse order.
std::string ReverseString(std::string_view s);

// `text` with every occurrence of `a` replaced by `b` and every occurrence of
// `b` by `a`, exactly (case matters), from left to right; text put in by an
// exchange is not examined again. `a` and `b` differ and have the same length
// (callers pass single characters). Otherwise: where both start at the same
// place, `a` is taken; an empty `a` or `b` leaves the text unchanged.
std::string SwapStrings(std::string_view text, std::string_view a, std::string_view b);

}  // namespace qv
