// Indent and Un-Indent: shift the whole art one column right or left.
#pragma once

#include <string>
#include <string_view>

#include "filters/event_pump.h"

namespace qv {

// Every line of the art (a CR ends a line, whatever follows it; LFs are
// dropped) with one space in front of it, the lines joined by CR LF. A final line break stays, and
// the empty line after it gets its space too; the empty art becomes a single space.
//
// `pump`, when set, runs once per line before that line is added, and once
// more for the empty line after the art's last line break, as if CR LF had
// been appended to the art: two calls more than the art has CRs. Indent
// reads `art` throughout, so a caller whose pump may change the text that
// `art` views (an edit or another command run from the event loop) passes a
// copy of it.
//
// Stray CR or LF: a CR not followed by an LF ends a line and comes back as a
// CR LF break, and an LF not after a CR is dropped from its line. The result
// always ends right after the last rebuilt line. (Cutting it to the art's
// length plus the line count minus one instead, which is the same for art
// whose breaks are all CR LF, would cut off the end of the art after a stray
// CR, e.g. a<CR>b would lose its b, or leave a stray CR behind after a stray
// LF.)
std::string Indent(std::string_view art, const EventPump& pump = {});

// Every line of the art without its first character, whatever it is; empty
// lines stay empty. The lines are joined by CR LF (lines as for Indent).
std::string UnIndent(std::string_view art);

}  // namespace qv
