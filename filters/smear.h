// Smear: shades the gap to the left of the art's upright and slanted strokes.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Every vertical line "|" becomes a broken bar (A6); then up to three spaces
// directly in front of a broken bar, slash, backslash or apostrophe are
// shaded: the last three spaces of a longer run become ".:;", a run of two
// ":;", a single space ";". Line breaks are left alone.
std::string Smear(std::string_view art);

}  // namespace qv
