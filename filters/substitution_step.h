// One step of the substitution engine (substitution.h), on its own so that
// the engine's parts beneath it can take steps too.
#pragma once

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

}  // namespace qv
