// Smear: shades the gap to the left of the art's upright and slanted strokes.
#pragma once

#include <string>
#include <string_view>

#include "filters/substitution.h"

namespace qv {

// Every vertical line "|" becomes a broken bar (A6); then up to three spaces
// directly in front of a broken bar, slash, backslash or apostrophe are
// shaded: the last three spaces of a longer run become ".:;", a run of two
// ":;", a single space ";". Line breaks are left alone.
std::string Smear(std::string_view art);

// The same rewrite as a chain of replace-all steps, in the order that gives
// the result above: "|" by the broken bar, then for each mark three spaces,
// two spaces and one space in front of it.
std::span<const SubstitutionStep> SmearSteps();

}  // namespace qv
