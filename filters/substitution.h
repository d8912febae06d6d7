// The substitution engine: replace-all steps and chains of them.
//
//   constexpr SubstitutionStep kCurly[] = {{"\\", "}"}, {"/", "{"}};
//   RunSubstitutionSteps("/__\\", kCurly);  // "{__}"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "filters/substitution_step.h"

namespace qv {

// Applies the steps in order, each to the result of the one before; returns
// the last result.
std::string RunSubstitutionSteps(std::string_view text, std::span<const SubstitutionStep> steps);

}  // namespace qv
