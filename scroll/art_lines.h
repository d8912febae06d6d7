// What "a line of the art" is, for every scroll destination: the chat room,
// IRC from the program and quillet-scroll. One reading of the art, from the
// front, the lines the art view shows: a line ends at CR LF, at a lone CR
// or at a lone LF. Destinations differ on one point only, named by a
// LineRule: a line break at the very end. Over IRC it ends the last line,
// as in any text file; the chat room's scroll sends one more, blank, line.
// No platform header.
//
//   for (std::string_view line : ArtLines(art, kIrcLines)) ...
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qv {

// An art of nothing but spaces, tabs and line ends: a scroll of it would
// send only its frame and blank lines, so the program's scrolls (to the chat
// room and to IRC) send nothing and say kNothingToScrollText instead.
bool NothingToScroll(std::string_view art);
inline constexpr std::string_view kNothingToScrollText = "nothing to scroll: the art is empty";

enum class FinalBreak {
    EndsLastLine,     // art that ends with a line break has no blank line after it
    BeginsBlankLine,  // the end of the art ends one more line, blank
};

struct LineRule {
    FinalBreak finalBreak;
};

inline constexpr LineRule kChatLines{FinalBreak::BeginsBlankLine};
inline constexpr LineRule kIrcLines{FinalBreak::EndsLastLine};

// The lines of `art` under `rule`, pointing into `art`; at least one (empty
// art is one blank line).
std::vector<std::string_view> ArtLines(std::string_view art, LineRule rule);

}  // namespace qv
