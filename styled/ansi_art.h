// ANSI art (.ans files): CP437 characters drawn on an 80-column screen by
// escape sequences, read into lines of styled characters in IRC colours,
// with what the file's SAUCE record says about it.
//
// The file, as a terminal of the BBS days drew it:
//
//   bytes     CP437, one character a cell: 20-7E as ASCII, 01-1F and 7F the
//             glyphs art draws with (☺ ♥ ► ↑ ⌂ ...), 80-FF accents, box
//             lines, shades and blocks (░ ▒ ▓ █ ▀ ▄ ▌ ▐ ...); 00 a blank
//   CR, LF    the next line (CR LF is one); a line is ended by a line feed
//             or by printing past its last column, not both: after a full
//             line the next character wraps, but a CR LF only ends the line
//   SUB (1A)  the end of the art; a COMNT block and the SAUCE record follow
//   ESC [ parameters letter
//             m   the look (SGR): 0 reset, 1 bold (the bright foreground),
//                 5 blink (the bright background with iCE colours, else
//                 nothing), 7 reverse, 3 italic, 4 underline, 9 strikethrough,
//                 22 23 24 25 27 29 each off again, 30-37 and 40-47 the
//                 colours, 90-97 and 100-107 the bright ones, 39 and 49 the
//                 default, 38;5;N 48;5;N the 256 xterm colours and
//                 38;2;R;G;B 48;2;R;G;B any colour (the nearest IRC one)
//             t   0;R;G;B background, 1;R;G;B foreground (24-bit art)
//             A B C D  up, down, forward, back; H f  to line;column (from 1)
//             s u  save and restore the cursor
//             J   erase the screen from the cursor (0), to it (1), all (2, and
//                 home); K the same for the line
//             Anything else, a sequence cut short and an ESC without its [
//             are skipped and counted.
//   SAUCE     the last 128 bytes, when they start "SAUCE00" (every number
//             little-endian, every text CP437 padded with spaces or NULs):
//               0 "SAUCE00"  7 title (35)  42 author (20)  62 group (20)
//              82 date CCYYMMDD (8)  90 file size (4)  94 data type
//              95 file type  96 TInfo1: width  98 TInfo2: lines (for
//              character art: data type 1, file type 0 ASCII, 1 ANSI or 2
//              ANSI animation)  104 comment lines  105 flags (bit 0: iCE
//              colours, no blink)  106 font name (22)
//             and before it, with comment lines, "COMNT" and 64 bytes each.
//             Anything else at the end (a record cut short, another version)
//             is no record: the bytes are art, up to a SUB.
//
// The canvas is 80 columns wide, or the record's width (at most kMaxWidth);
// the cursor never leaves it. It grows down as the art draws, up to
// kMaxLines lines and kMaxCells cells in all: a file may claim anything, so
// what would go further is not read, and AnsiNotes::cut says so (a long
// line of spaces costs a few bytes of the file and its cells here, so the
// bound is on cells, not bytes).
//
// The colours: the 16 of the classic VGA palette, each to the IRC colour
// that looks nearest. The art was drawn on black, so its default look (no
// SGR yet, or after a reset) is light grey on black written as those IRC
// colours, never IRC's "no colour", which a client shows in its own; and a
// reversed look is written with its colours swapped, not with IRC's reverse
// switch, so each cell shows as drawn whatever the client's own colours.
// Each line ends at its last written cell; cells never written before it
// (skipped by a cursor move, or erased) are spaces in the default look; a
// line never written is empty. The lines end CR LF, the last with none.
//
// The file's own bytes are never written back: Save writes the lines as
// IRC-formatted UTF-8 (EncodeIrcFile(art.file.lines, art.file.from), which
// is why `from` is UTF-8: box lines and blocks have no Windows-1252 form).
//
//   const AnsiArt art = ReadAnsiArt(bytes);
//   if (art.sauce) ShowTitle(art.sauce->title, art.sauce->author);
//   if (art.notes.skippedSequences > 0) Tell("some escape sequences were skipped");
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "styled/styled_file.h"
#include "styled/styled_text.h"

namespace qv::styled {

// The character a CP437 byte is drawn as (00 as a space).
char32_t Cp437Character(unsigned char byte);

// The IRC colour that looks nearest to ANSI colour 0-15 (the VGA palette:
// 0-7 black, red, green, brown, blue, magenta, cyan, light grey; 8-15 their
// bright forms). Precondition: ansi < 16.
Colour IrcColourOfAnsi(int ansi);

// The look of a cell the art has not drawn in: light grey on black.
Style AnsiDefaultStyle();

// What a SAUCE record says (its texts trimmed of their padding).
struct Sauce {
    std::u32string title;
    std::u32string author;
    std::u32string group;
    std::u32string date;  // CCYYMMDD as written
    std::uint32_t fileSize = 0;
    std::uint8_t dataType = 0;
    std::uint8_t fileType = 0;
    // For character art, else 0; 0 is also "not given".
    std::uint16_t width = 0;
    std::uint16_t lines = 0;
    // Blink gives the bright backgrounds (character art only).
    bool iceColours = false;
    // The COMNT block's lines, when it is there as the record counts it.
    std::vector<std::u32string> comments;

    friend bool operator==(const Sauce&, const Sauce&) = default;
};

// What a caller may want to tell the user about what was read.
struct AnsiNotes {
    // Escape sequences not understood (or cut short), skipped whole.
    std::size_t skippedSequences = 0;
    // SGR parameters not understood, skipped in a sequence otherwise read.
    std::size_t skippedAttributes = 0;
    // The record's width was past kMaxWidth; the canvas has kMaxWidth.
    bool widthLimited = false;
    // The art went past kMaxLines or kMaxCells; the rest was not read.
    bool cut = false;

    friend bool operator==(const AnsiNotes&, const AnsiNotes&) = default;
};

struct AnsiArt {
    StyledFile file;  // file.from is UTF-8 (see above)
    std::optional<Sauce> sauce;
    int width = 80;  // the canvas's columns: no line is longer
    AnsiNotes notes;
};

inline constexpr int kMaxWidth = 1000;
inline constexpr int kMaxLines = 100'000;
inline constexpr std::size_t kMaxCells = std::size_t{1} << 23;  // 64 MB of cells

// The art of an ANSI file's bytes. Every input is art: nothing fails.
AnsiArt ReadAnsiArt(std::string_view bytes);

}  // namespace qv::styled
