// The substitution engine: replace-all steps and chains of them, writing into
// reusable buffers. ReplaceString (replace_string.h) is its public face.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "filters/text_buffer.h"

namespace qv {

// One replace-all step of a chain.
struct SubstitutionStep {
    std::string_view find;
    std::string_view replacement;
};

// Applies the steps in order, each to the result of the one before, as a
// chain of ReplaceString calls would; returns the last result.
std::string RunSubstitutionSteps(std::string_view text, std::span<const SubstitutionStep> steps);

namespace filters_internal {

// Writes ReplaceString(in, find, replacement) into `out` (after resetting it)
// and returns true, or returns false when `find` does not occur in `in` (or
// is empty): the result is then `in` itself, and `out` holds nothing of use.
// `in` must not view `out`.
bool ReplaceInto(TextBuffer& out, std::string_view in, std::string_view find,
                 std::string_view replacement);

}  // namespace filters_internal
}  // namespace qv
