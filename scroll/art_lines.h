// What "a line of the art" is, for every scroll destination: the chat room,
// IRC from the program and quillet-scroll. One reading of the art, from the
// front: a line ends at a carriage return, a line feed right after it going
// with it (CR LF is one line end, as the art model has it). Destinations
// differ on two points only, named by a LineRule:
//   - a line feed alone: IRC cannot carry one inside a message, so there it
//     ends a line too, as in the art view; the chat room takes it as part
//     of the line;
//   - a line break at the very end: over IRC it ends the last line, as in
//     any text file; the chat room's scroll sends one more, blank, line.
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

enum class LoneLineFeed {
    EndsLine,  // a line feed without a carriage return before it ends its line
    InLine,    // it is a character of the line
};

enum class FinalBreak {
    EndsLastLine,     // art that ends with a line break has no blank line after it
    BeginsBlankLine,  // the end of the art ends one more line, blank
};

struct LineRule {
    LoneLineFeed lineFeed;
    FinalBreak finalBreak;
};

inline constexpr LineRule kChatLines{LoneLineFeed::InLine, FinalBreak::BeginsBlankLine};
inline constexpr LineRule kIrcLines{LoneLineFeed::EndsLine, FinalBreak::EndsLastLine};

// The lines of `art` under `rule`, pointing into `art`; at least one (empty
// art is one blank line).
std::vector<std::string_view> ArtLines(std::string_view art, LineRule rule);

}  // namespace qv
