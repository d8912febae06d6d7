// The art filters (filters/catalogue.h) on styled art: one flat sequence of
// characters whose lines end at the characters CR LF, a lone CR or a lone LF,
// as the art's bytes do.
//
// Art whose characters all have a Windows-1252 byte and whose looks are all
// plain is filtered by the byte filter itself, through ApplyToArtLines, and
// comes back character for character as the byte filter's result. Any other
// art gets the same characters that the byte filter gives its Windows-1252
// characters, and besides:
//   - Every character keeps its look wherever the filter moves it: Reverse
//     and the line filters (Indent, Un-Indent, Stretch) move characters with
//     their looks, and a character written twice gives both its look.
//   - A substitution replaces only the characters its steps name, and what
//     it writes takes the looks of what it replaces: one character replaced
//     by several gives them all its look; where several are replaced, the
//     characters that stay the same at either end keep their own looks and
//     the rest of the replacement takes the looks of the rest of the
//     occurrence, spread over it in order ("¯¯¯" in three colours becomes
//     "°'°'°'" two characters to a colour). Smear's shades take the looks of
//     the spaces they shade.
//   - Indent's space comes from no character: it is plain, as the columns
//     past a line's end are.
//   - A character beyond Windows-1252 is one the filters do not name: it
//     stays unchanged with its look, moves as any character moves (Reverse,
//     Stretch) and keeps apart the characters on either side of it (a
//     substitution finds no occurrence across it). Reverse mirrors only the
//     Windows-1252 characters of its pairs.
//   - Line breaks keep the art's own, as ApplyToArtLines keeps them.
// The time taken grows with the art's size and the result's, as the byte
// filter's does. Art of 2^32 - 1 characters or more is beyond it.
//
//   std::vector<StyledChar> out = ApplyStyled(*FindFilter("Reverse"), art);
#pragma once

#include <span>
#include <vector>

#include "filters/catalogue.h"
#include "styled/styled_text.h"

namespace qv::styled {

// `filter` from the catalogue on `art`, as above. A filter that is not of the
// catalogue's kinds gives its byte result on the art with '?' for every
// character beyond Windows-1252, all plain.
std::vector<StyledChar> ApplyStyled(const Filter& filter, std::span<const StyledChar> art);

}  // namespace qv::styled
