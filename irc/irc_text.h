// The text of a scroll as IRC messages: the frame's fixed lines with their
// coloured initials as IRC colour codes, the art's lines, the encoding on the
// wire and the length limit of one relayed message.
//
//   std::vector<std::string> lines = qv::irc::ScrollMessages(art, Encoding::Utf8,
//   IrcScrollFrame()); auto tooLong = qv::irc::FindLongLines(lines, RelayPrefixLength(nick, user,
//   host, "#art"));
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scroll/art_lines.h"
#include "scroll/scroll_frame.h"

namespace qv::irc {

enum class Encoding {
    Utf8,         // every Windows-1252 byte as its character in UTF-8
    Windows1252,  // the art's own bytes, for networks that expect 8-bit text
};

// A fixed line of the frame or a banner as IRC text, still Windows-1252
// bytes: an accent is the IRC colour nearest to the accent colour (always two
// digits, so a digit after it stays text), in italics where it is, and the
// plain text after it begins with a formatting reset.
std::string IrcTextFromFrame(const FrameLine& line);

// The standard 16-colour IRC palette index nearest to a 24-bit colour.
int NearestIrcColour(unsigned rgb);

// Windows-1252 text in the wire encoding. In UTF-8 the five bytes that have
// no character in Windows-1252 (81 8D 8F 90 9D) become U+0081 and so on, as
// Windows converts them, so the bytes come back unchanged when decoded (the
// art files' own conversion, filters/text_encoding.h).
std::string Encode(std::string_view text, Encoding encoding);

// Text from the server (a refusal, a KICK reason, a nickname) made safe to
// show on a terminal or in a message box, as UTF-8: control characters
// become visible (C0 and DEL in caret notation, "^[" for ESC, "^M" for CR;
// C1 as "<U+009B>"), and bytes that are not UTF-8 become U+FFFD.
std::string VisibleText(std::string_view text);

// An art line byte that IRC would not show as text: a C0 control other
// than the formatting codes (bold, colour, reset, reverse, italics,
// underline, strike-through, monospace). 01 would make the line a CTCP
// request to every client in the channel.
struct ControlByte {
    std::size_t line;    // counted from 1
    std::size_t column;  // counted from 1, in bytes
    unsigned char byte;
};

// The control bytes of `art` (at most `most` of them), lines counted as
// ScrollMessages counts them.
std::vector<ControlByte> FindControlBytes(std::string_view art, std::size_t most = 20);

// "line 3, column 7: 01 (^A)".
std::string DescribeControlByte(const ControlByte& found);

// `art` with its control bytes in caret notation ("^A"), so they go out as
// text.
std::string WithControlsVisible(std::string_view art);

// What a blank art line is sent as: a server refuses an empty message, and
// some strip trailing spaces, so the line goes out as one no-break space.
inline constexpr std::string_view kBlankLine1252 = "\xA0";

// The lines that frame a scroll, as IRC text (Windows-1252). Empty for the
// art alone.
struct ScrollFrame {
    std::vector<std::string> header;
    std::vector<std::string> closing;
};

// The scroll's own header and closing lines as IRC text.
ScrollFrame IrcScrollFrame();

// Where message `index` (0-based) of a scroll of `count` messages framed by
// `frame` comes from, for the user: "header line 1", "art line 12",
// "closing line 2".
std::string DescribeMessage(std::size_t index, std::size_t count, const ScrollFrame& frame);

// Every message of a scroll of `art`, encoded: the frame's header lines, the
// art's lines, the frame's closing lines. Art lines are IRC's
// (scroll/art_lines.h: a line feed alone ends a line too, since it cannot
// travel inside an IRC message); a scroll ends the last line at a final line
// break (kIrcLines), which `finalBreak` may make begin a blank line instead.
// Lines are otherwise sent unchanged, leading spaces included; a blank line
// goes as a no-break space.
std::vector<std::string> ScrollMessages(std::string_view art, Encoding encoding,
                                        const ScrollFrame& frame,
                                        FinalBreak finalBreak = FinalBreak::BeginsBlankLine);

// The longest relayed line a server passes on, CR LF included.
inline constexpr std::size_t kMaxRelayedLine = 512;

// The bytes a server puts around a message when it relays it:
// ":nick!user@host PRIVMSG #channel :" and the closing CR LF.
std::size_t RelayPrefixLength(std::string_view nick, std::string_view user, std::string_view host,
                              std::string_view channel);

struct LongLine {
    std::size_t index;   // 0-based, into the scroll's messages
    std::size_t excess;  // bytes beyond the limit
};

// The messages that would be cut when relayed with `relayOverhead` bytes.
std::vector<LongLine> FindLongLines(const std::vector<std::string>& messages,
                                    std::size_t relayOverhead);

// `message` shortened to fit the limit, never inside a UTF-8 character.
std::string CutToFit(std::string_view message, std::size_t relayOverhead, Encoding encoding);

}  // namespace qv::irc
