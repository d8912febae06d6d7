// IRC formatting: one line of text with its formatting codes, as Unicode
// characters, to styled characters and back.
//
// Reading, the codes change the look of the characters after them:
//   02 bold, 1D italic, 1F underline, 1E strikethrough, 16 reverse: toggles
//   0F           every look back to plain
//   03 F         the foreground F: one or two digits, never more ("\x03" "123"
//                is colour 12, then the text "3")
//   03 F,B       the foreground and the background B (one or two digits); a
//                comma without a digit after it is text
//   03           alone (no digit after it): no colours, foreground and
//                background
//   99           as F or B: no colour (the client's own)
//   04 RRGGBB[,RRGGBB]  a 24-bit colour, read as the nearest of the 99 and
//                counted in DecodeNotes; 04 without six hex digits is 03 alone
//   11           monospace: ignored
// Each line starts plain. Codes at a line's end change nothing.
//
// Writing (EncodeIrcLine) gives, for each line, the fewest characters that
// decode to exactly the same characters and looks: between two characters
// it writes the shortest change of look, choosing among changing only what
// differs, a reset (0F) or ending the colours (03 alone) first, one or two
// digits by what follows, and the background written, or a bold pair, where
// a comma and a digit follow a foreground. Since each character's look is
// fixed, the shortest change between each two neighbours gives the shortest
// line. Characters that are formatting codes themselves cannot be written
// as text and are left out.
//
//   DecodeNotes notes;
//   StyledLine line = DecodeIrcLine(U"\x03" U"4,1\u2580\u2584", &notes);
//   std::u32string back = EncodeIrcLine(line);   // the same text
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "styled/styled_text.h"

namespace qv::styled {

inline constexpr char32_t kBoldCode = 0x02;
inline constexpr char32_t kColourCode = 0x03;
inline constexpr char32_t kHexColourCode = 0x04;
inline constexpr char32_t kResetCode = 0x0F;
inline constexpr char32_t kMonospaceCode = 0x11;
inline constexpr char32_t kReverseCode = 0x16;
inline constexpr char32_t kItalicCode = 0x1D;
inline constexpr char32_t kStrikethroughCode = 0x1E;
inline constexpr char32_t kUnderlineCode = 0x1F;

// True for the nine characters above, which are never text.
bool IsFormattingCode(char32_t c);

// What a caller may want to tell the user about what was read.
struct DecodeNotes {
    // 24-bit colour codes (04) read as the nearest of the 99 colours.
    std::size_t hexColours = 0;

    friend bool operator==(const DecodeNotes&, const DecodeNotes&) = default;
};

// The styled characters of one line (without its line break). With `notes`,
// adds to its counts.
StyledLine DecodeIrcLine(std::u32string_view text, DecodeNotes* notes = nullptr);

// The same, appending to `out`.
void AppendDecodedIrcLine(std::u32string_view text, StyledLine& out, DecodeNotes& notes);

// The line as text with the fewest formatting codes (see above).
std::u32string EncodeIrcLine(std::span<const StyledChar> line);

// The same, appending to `out`.
void AppendEncodedIrcLine(std::span<const StyledChar> line, std::u32string& out);

// For the eye (IRC, and Save where a viewer's look is what counts): the
// fewest characters that look the same in an IRC client. A space's text
// colour is not seen unless it is underlined or struck through, nor a full
// block's (U+2588) paper colour (text and paper: foreground and background,
// the other way round when reversed), so those may come back as any colour.
// A search over the looks each cell may take picks the shortest line; in an
// unseen colour it tries the cell's own, the colours seen nearest on either
// side, none, and three colours of one digit (the tests hold it to an
// exhaustive search over every colour the line uses). Never longer than
// EncodeIrcLine; decoded, each character LooksTheSame as the line's.
std::u32string EncodeIrcLineForTheEye(std::span<const StyledChar> line);
void AppendIrcLineForTheEye(std::span<const StyledChar> line, std::u32string& out);

// Which of the two encoders a caller wants.
enum class LineCodes : std::uint8_t {
    Exact,      // EncodeIrcLine: decodes to the same looks
    ForTheEye,  // EncodeIrcLineForTheEye: decodes to looks that show the same
};

// True when `b` shows as `a` does: the same character and switches, and the
// same colours but where `a`'s are not seen (above).
bool LooksTheSame(const StyledChar& a, const StyledChar& b);

}  // namespace qv::styled
