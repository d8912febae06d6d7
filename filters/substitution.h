// The substitution engine: replace-all steps and chains of them.
//
//   constexpr SubstitutionStep kCurly[] = {{"\\", "}"}, {"/", "{"}};
//   RunSubstitutionSteps("/__\\", kCurly);  // "{__}"
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qv {

// One replace-all step: every occurrence of `find` replaced by `replacement`,
// left to right and without overlap; the search resumes right after each
// replaced occurrence, so inserted text is never searched again. Letters
// match without regard to case (Windows-1252 letters); the text outside the
// occurrences and the replacement are copied as they are. A step with an
// empty `find` changes nothing.
struct SubstitutionStep {
    std::string_view find;
    std::string_view replacement;
};

// Applies the steps in order, each to the result of the one before; returns
// the last result.
std::string RunSubstitutionSteps(std::string_view text, std::span<const SubstitutionStep> steps);

}  // namespace qv
