// Replace-all on art text, the primitive behind every substitution filter.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// `text` with every occurrence of `find` replaced by `replacement`, left to
// right and without overlap; the search resumes right after each replaced
// occurrence, so inserted text is never searched again. Letters match without
// regard to case (Windows-1252 letters, see windows1252.h); the text outside
// the occurrences and the replacement are copied as they are. An empty `find`
// returns the text unchanged.
std::string ReplaceString(std::string_view text, std::string_view find,
                          std::string_view replacement);

}  // namespace qv
