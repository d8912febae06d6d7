/*
 * Wraps ReplaceInto: when it writes nothing (empty find, find longer than the text, or no
 * occurrence), the text comes back as a copy.
 */
#include "filters/replace_string.h"

#include "filters/substitution.h"
#include "filters/text_buffer.h"

namespace qv {

std::string ReplaceString(std::string_view text, std::string_view find,
                          std::string_view replacement) {
    filters_internal::TextBuffer out;
    if (!filters_internal::ReplaceInto(out, text, find, replacement)) return std::string(text);
    return out.Take();
}

}  // namespace qv
