// Reverse: the art mirrored from left to right.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Every line of the art (a CR ends a line, whatever follows it; LFs are
// dropped) written backwards, the lines
// joined by CR LF, and then the characters that point to one side exchanged
// with their counterparts: / and \, [ and ], { and }, ( and ), << and >>
// (AB, BB), < and > (8B, 9B, the single angle quotation marks), and the
// less-than and greater-than signs. Lines are not padded to a common width.
// The empty art stays empty.
std::string Reverse(std::string_view art);

// The character that `c` becomes when Reverse mirrors it: its counterpart
// from the pairs above, or itself.
char MirrorLeftRight(char c);

}  // namespace qv
