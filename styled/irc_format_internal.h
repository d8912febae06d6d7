// The encoder for the eye with a choice of the colours it tries, for the
// tests to hold it to an exhaustive search.
#pragma once

#include <span>
#include <string>

#include "styled/styled_text.h"

namespace qv::styled::internal {

enum class Candidates {
    Nearest,      // as AppendIrcLineForTheEye: the few worth trying
    EveryColour,  // every colour the line uses, none, and three of one digit
};

void AppendIrcLineForTheEye(std::span<const StyledChar> line, std::u32string& out,
                            Candidates candidates);

}  // namespace qv::styled::internal
