// One replace-all step of the substitution engine, writing into a reusable
// buffer.
#pragma once

#include <string_view>

#include "filters/text_buffer_internal.h"

namespace qv::filters_internal {

// Writes the result of the step {find, replacement} on `in` (see
// SubstitutionStep) into `out` (after resetting it) and returns true, or
// returns false when `find` does not occur in `in` (or is empty): the result
// is then `in` itself, and `out` holds nothing of use. `in` must not view
// `out`.
bool ReplaceInto(TextBuffer& out, std::string_view in, std::string_view find,
                 std::string_view replacement);

}  // namespace qv::filters_internal
