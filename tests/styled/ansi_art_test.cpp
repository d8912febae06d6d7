// ANSI art files, written here byte by byte, read into styled lines: each
// cell's character and IRC colours checked. In the files, '^' stands for
// ESC (as "^[" is written for it), so "^[31m" is the SGR for red.
#include "styled/ansi_art.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "styled/irc_format.h"
#include "tests/styled/irc_notation.h"

namespace qv::styled::test {
namespace {

using namespace std::string_literals;

// Bytes after this one are not drawn. They are only searched for a COMNT block and a SAUCE record.
constexpr char kSub = '\x1a';

// Every '^' becomes ESC, so a literal '^' can't be written in a case.
std::string Ans(std::string_view notation) {
    std::string out(notation);
    for (char& c : out) {
        if (c == '^') c = '\x1b';
    }
    return out;
}

// The look of ANSI colours `fg` on `bg` (0-15).
Style Ansi(int fg, int bg = 0, std::uint8_t switches = 0) {
    // Expectations are written in ANSI colour numbers and mapped through IrcColourOfAnsi, the same
    // mapping the reader uses. Ansi(7, 0) is the default look.
    return Look(IrcColourOfAnsi(fg), IrcColourOfAnsi(bg), switches);
}

// `count` cells of `c` in `style`.
StyledLine Cells(std::size_t count, char32_t c = U' ', Style style = Ansi(7, 0)) {
    // The default style is the look of cells that were only moved over or erased, whatever the pen
    // held.
    return StyledLine(count, StyledChar{c, style});
}

// Text in the default look.
StyledLine Text(std::u32string_view text) {
    return Line({{text, Ansi(7, 0)}});
}

// Concatenates the parts in order, to spell out a line made of runs of different looks.
StyledLine Join(std::initializer_list<StyledLine> parts) {
    StyledLine out;
    for (const StyledLine& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Keeps only each line's cells and drops its break kind, which LinesEndAtTheirLastWrittenCell
// checks on its own.
std::vector<StyledLine> LinesOf(const AnsiArt& art) {
    std::vector<StyledLine> out;
    for (const StyledFileLine& line : art.file.lines) out.push_back(line.chars);
    return out;
}

struct SauceFields {
    std::string title{};
    std::string author{};
    std::string group{};
    std::string date{};
    std::uint16_t width = 0;
    std::uint16_t lines = 0;
    std::uint8_t flags = 0;
    std::vector<std::string> comments{};
    std::uint8_t dataType = 1;  // character art
    std::uint8_t fileType = 1;  // ANSI
    char pad = ' ';
};

// A COMNT block (with comments) and a SAUCE record.
std::string SauceBytes(const SauceFields& f) {
    std::string out;
    // resize both pads a short text with pad and truncates one longer than the field.
    const auto field = [&](std::string text, std::size_t size) {
        text.resize(size, f.pad);
        out += text;
    };
    const auto little = [&](std::uint32_t value, int size) {
        // Writes the low `size` bytes least significant first. For example, 1234 (0x04D2) gives D2
        // 04 00 00.
        for (int k = 0; k < size; ++k) out.push_back(static_cast<char>(value >> (8 * k)));
    };
    // The COMNT block comes right before the record: 5 bytes of id, then 64 bytes per comment.
    if (!f.comments.empty()) {
        out += "COMNT";
        for (const std::string& line : f.comments) field(line, 64);
    }
    out += "SAUCE00";
    field(f.title, 35);
    field(f.author, 20);
    field(f.group, 20);
    field(f.date, 8);
    little(1234, 4);
    out.push_back(static_cast<char>(f.dataType));
    out.push_back(static_cast<char>(f.fileType));
    little(f.width, 2);
    little(f.lines, 2);
    little(0, 4);
    // The count byte always equals the comments actually written. ARecordThatIsNotWholeIsArt
    // overwrites it to claim more.
    out.push_back(static_cast<char>(f.comments.size()));
    out.push_back(static_cast<char>(f.flags));
    out.append(22, '\0');
    return out;
}

TEST(AnsiArt, Cp437BytesAreTheirGlyphs) {
    const struct {
        unsigned char byte;
        char32_t code;
    } glyphs[] = {
        {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x07, U'\u2022'},
        {0x09, U'\u25CB'}, {0x10, U'\u25BA'}, {0x14, U'\u00B6'}, {0x18, U'\u2191'},
        {0x1F, U'\u25BC'}, {'A', U'A'},       {'~', U'~'},       {0x7F, U'\u2302'},
        {0x80, U'\u00C7'}, {0x9B, U'\u00A2'}, {0x9E, U'\u20A7'}, {0xA9, U'\u2310'},
        {0xB0, U'\u2591'}, {0xB1, U'\u2592'}, {0xB2, U'\u2593'}, {0xB3, U'\u2502'},
        {0xC5, U'\u253C'}, {0xC9, U'\u2554'}, {0xCE, U'\u256C'}, {0xDB, U'\u2588'},
        {0xDC, U'\u2584'}, {0xDD, U'\u258C'}, {0xDE, U'\u2590'}, {0xDF, U'\u2580'},
        {0xE0, U'\u03B1'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF9, U'\u2219'},
        {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    // The failing byte is printed as a number, since the char would not print.
    for (const auto& g : glyphs) EXPECT_EQ(Cp437Character(g.byte), g.code) << int{g.byte};

    // No two bytes but 00 and the space share a glyph, and none is a
    // control character or an IRC formatting code.
    std::set<char32_t> seen;
    // Byte 0 is left out because it shares the space glyph with 0x20. Every other byte must give
    // its own code point.
    for (int b = 1; b < 256; ++b) {
        const char32_t c = Cp437Character(static_cast<unsigned char>(b));
        EXPECT_TRUE(seen.insert(c).second) << b;
        // This excludes C0 controls, DEL and the C1 range 0x80–0x9F, so a glyph put into IRC text
        // can't act as a control.
        EXPECT_TRUE(c >= 0x20 && (c < 0x7F || c >= 0xA0)) << b;
        EXPECT_FALSE(IsFormattingCode(c)) << b;
    }

    // Read from a file: the control glyphs but CR, LF, SUB and ESC.
    const AnsiArt art = ReadAnsiArt("\x01\x02\x08\x09\x0b\x0c\x0e\x1c\xb0\xdb\x7f"s);
    // Control bytes other than CR, LF, SUB and ESC are drawn, not acted on. 0x08 doesn't move back
    // and 0x09 doesn't tab.
    EXPECT_EQ(LinesOf(art), std::vector<StyledLine>{Line({{U"☺☻◘○♂♀♫∟░█⌂", Ansi(7, 0)}})});
}

TEST(AnsiArt, TheSixteenColoursAreTheNearestIrcOnes) {
    // VGA black, red, green, brown, blue, magenta, cyan, light grey, and
    // their bright forms.
    const Colour irc[16] = {1, 40, 44, 41, 48, 50, 46, 95, 92, 64, 68, 66, 72, 74, 70, 0};
    // The size check on this set proves that no two of the sixteen ANSI colours collapse into one
    // IRC colour.
    std::set<Colour> distinct;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(IrcColourOfAnsi(i), irc[i]) << i;
        distinct.insert(IrcColourOfAnsi(i));
    }
    EXPECT_EQ(distinct.size(), 16u);
    // The default look follows from the table: index 7 gives 95 and index 0 gives 1.
    EXPECT_EQ(AnsiDefaultStyle(), Look(95, 1));
}

TEST(AnsiArt, SgrSetsEachCellsLook) {
    // Italic, underline and strikethrough together, the switches that SGR 3, 4 and 9 turn on.
    constexpr std::uint8_t kIUS = kItalic | kUnderline | kStrikethrough;
    const struct {
        const char* what;
        const char* ans;
        StyledLine line;
    } cases[] = {
        {"no SGR: light grey on black", "A", Line({{U"A", Ansi(7, 0)}})},
        {"foreground and background", "^[31;44mA", Line({{U"A", Ansi(1, 4)}})},
        {"bold is the bright foreground, 22 ends it", "^[1;31mA^[22mB",
         Line({{U"A", Ansi(9, 0)}, {U"B", Ansi(1, 0)}})},
        {"bright colours, bold changes nothing more", "^[91;104mA^[1mB",
         Line({{U"AB", Ansi(9, 12)}})},
        {"bold stays over a colour change", "^[1m^[32mA^[34mB",
         Line({{U"A", Ansi(10, 0)}, {U"B", Ansi(12, 0)}})},
        {"reset, with 0 or nothing", "^[1;31;44mA^[0mB^[31mC^[mD",
         Line({{U"A", Ansi(9, 4)}, {U"B", Ansi(7, 0)}, {U"C", Ansi(1, 0)}, {U"D", Ansi(7, 0)}})},
        {"an empty parameter is a reset", "^[31;;44mA", Line({{U"A", Ansi(7, 4)}})},
        {"39 and 49: the default colours", "^[31;44mA^[39mB^[49mC",
         Line({{U"A", Ansi(1, 4)}, {U"B", Ansi(7, 4)}, {U"C", Ansi(7, 0)}})},
        {"reverse swaps the colours, 27 ends it", "^[7mA^[31;44mB^[27mC",
         Line({{U"A", Ansi(0, 7)}, {U"B", Ansi(4, 1)}, {U"C", Ansi(1, 4)}})},
        {"reverse with bold: the bright colour behind", "^[1;7;31mA", Line({{U"A", Ansi(0, 9)}})},
        {"italic, underline, strikethrough and off", "^[3;4;9mA^[23mB^[24;29mC",
         Line({{U"A", Ansi(7, 0, kIUS)},
               {U"B", Ansi(7, 0, kUnderline | kStrikethrough)},
               {U"C", Ansi(7, 0)}})},
        {"blink without iCE colours changes nothing", "^[5;44mA^[25mB",
         Line({{U"AB", Ansi(7, 4)}})},
        {"xterm colours: 0-15 as the sixteen, bold brightening", "^[38;5;9mA^[1;38;5;1mB",
         Line({{U"AB", Ansi(9, 0)}})},
        {"xterm colours: the cube, the nearest IRC one", "^[38;5;196;48;5;21mA",
         Line({{U"A", Look(4, 60)}})},
        {"24-bit colours", "^[38;2;255;0;0;48;2;0;0;255mA^[1mB", Line({{U"AB", Look(4, 60)}})},
        {"24-bit colours as 't'", "^[1;255;255;0t^[0;0;0;255tA", Line({{U"A", Look(8, 60)}})},
    };
    // Every case must also leave the notes empty, because each sequence here is understood.
    for (const auto& c : cases) {
        const AnsiArt art = ReadAnsiArt(Ans(c.ans));
        EXPECT_EQ(LinesOf(art), std::vector<StyledLine>{c.line}) << c.what;
        EXPECT_EQ(art.notes, AnsiNotes{}) << c.what;
    }
}

TEST(AnsiArt, IceColoursMakeBlinkTheBrightBackground) {
    const std::string art = Ans("^[5;44;31mA^[25mB^[7;5mC");
    // Bit 0 of the SAUCE flags turns on iCE colours. Blink (5) then adds 8 to the background, so
    // 44 gives 4 + 8 = 12 for A, and 25 takes it back off for B. Under reverse, C shows the
    // brightened colour moving to the foreground.
    const AnsiArt ice = ReadAnsiArt(art + kSub + SauceBytes({.flags = 1}));
    ASSERT_TRUE(ice.sauce);
    EXPECT_TRUE(ice.sauce->iceColours);
    EXPECT_EQ(LinesOf(ice), std::vector<StyledLine>{Line(
                                {{U"A", Ansi(1, 12)}, {U"B", Ansi(1, 4)}, {U"C", Ansi(12, 1)}})});
    // With the flag clear, blink is ignored and reverse only swaps the plain colours.
    const AnsiArt blink = ReadAnsiArt(art + kSub + SauceBytes({.flags = 0}));
    EXPECT_EQ(LinesOf(blink), std::vector<StyledLine>{Line(
                                  {{U"A", Ansi(1, 4)}, {U"B", Ansi(1, 4)}, {U"C", Ansi(4, 1)}})});
}

TEST(AnsiArt, CursorForwardLeavesCellsAsTheyWere) {
    // Skipped cells are spaces in the default look, whatever the pen; a
    // move of 0 moves 1; a move ending past what was written writes nothing.
    const AnsiArt art = ReadAnsiArt(Ans("^[44mA^[3CB^[CC^[0CD^[5C\r\n^[2CE"));
    // ^[5C at the end of the first line moves past its last written cell and writes nothing. ^[2C
    // on the next line leaves two default cells before E.
    EXPECT_EQ(LinesOf(art),
              (std::vector<StyledLine>{
                  Join({Line({{U"A", Ansi(7, 4)}}), Cells(3), Line({{U"B", Ansi(7, 4)}}), Cells(1),
                        Line({{U"C", Ansi(7, 4)}}), Cells(1), Line({{U"D", Ansi(7, 4)}})}),
                  Join({Cells(2), Line({{U"E", Ansi(7, 4)}})})}));
}

TEST(AnsiArt, PrintingPastTheLastColumnContinuesOnTheNextLine) {
    // The wrap is deferred. After the 80th cell the cursor stays on the last column with a wrap
    // pending, and only a printed character moves it to the next line. That is why CR LF after a
    // full line adds no empty line.
    const std::string x80(80, 'x');
    const struct {
        const char* what;
        std::string ans;
        std::vector<StyledLine> lines;
    } cases[] = {
        {"the 81st cell wraps", x80 + "y", {Cells(80, U'x'), Text(U"y")}},
        {"a full line then CR LF is one line", x80 + "\r\ny", {Cells(80, U'x'), Text(U"y")}},
        {"two full lines", x80 + x80, {Cells(80, U'x'), Cells(80, U'x')}},
        {"forward stops at the last column", Ans("^[200Cz"), {Join({Cells(79), Text(U"z")})}},
        {"after a full line, a move is on that line",
         x80 + Ans("^[2Dz"),
         {Join({Cells(77, U'x'), Text(U"z"), Cells(2, U'x')})}},
    };
    // In the last case the pending cursor is at index 79, so ^[2D lands on index 77: z replaces
    // the 78th x and two x's remain after it.
    for (const auto& c : cases) EXPECT_EQ(LinesOf(ReadAnsiArt(c.ans)), c.lines) << c.what;

    // A SAUCE width of 40.
    const AnsiArt narrow =
        ReadAnsiArt(std::string(41, 'x') + Ans("^[99Cz") + kSub + SauceBytes({.width = 40}));
    EXPECT_EQ(narrow.width, 40);
    EXPECT_EQ(LinesOf(narrow), (std::vector<StyledLine>{
                                   Cells(40, U'x'), Join({Text(U"x"), Cells(38), Text(U"z")})}));
}

TEST(AnsiArt, LinesEndAtTheirLastWrittenCell) {
    const struct {
        const char* what;
        std::string ans;
        std::vector<StyledLine> lines;
    } cases[] = {
        {"no art: one empty line", "", {StyledLine{}}},
        {"only moves and looks: one empty line", Ans("^[31m^[5C\r\n^[2B"), {StyledLine{}}},
        {"CR LF, LF and CR each end a line",
         "A\r\nB\nC\rD",
         {Text(U"A"), Text(U"B"), Text(U"C"), Text(U"D")}},
        {"empty lines between, none after",
         "A\r\n\r\n\r\nB\r\n\r\n",
         {Text(U"A"), {}, {}, Text(U"B")}},
        {"a line written then erased is empty",
         Ans("A\r\nB^[2K\r\nC"),
         {Text(U"A"), {}, Text(U"C")}},
    };
    // Besides the cells, every line but the last ends in CR LF whatever break the input used. The
    // styled file reports SourceEncoding::Utf8 in every case.
    for (const auto& c : cases) {
        const AnsiArt art = ReadAnsiArt(c.ans);
        EXPECT_EQ(LinesOf(art), c.lines) << c.what;
        for (std::size_t i = 0; i < art.file.lines.size(); ++i) {
            const bool last = i + 1 == art.file.lines.size();
            EXPECT_EQ(art.file.lines[i].end, last ? LineBreak::None : LineBreak::CrLf) << c.what;
        }
        EXPECT_EQ(art.file.from, SourceEncoding::Utf8);
    }
}

TEST(AnsiArt, CursorMovesStayOnTheCanvas) {
    const struct {
        const char* what;
        const char* ans;
        std::vector<StyledLine> lines;
    } cases[] = {
        {"up and back stop at the top left", "AB^[9D^[9AC", {Text(U"CB")}},
        {"position from 1; 0 is 1; a column past the edge is the last",
         "^[3;5HX^[0;0HY^[2;999HZ",
         {Text(U"Y"), Join({Cells(79), Text(U"Z")}), Join({Cells(4), Text(U"X")})}},
        {"f is H; one number is the line",
         "^[2fX^[1;3fY",
         {Join({Cells(2), Text(U"Y")}), Text(U"X")}},
        {"down, keeping the column", "AB^[2BC", {Text(U"AB"), {}, Join({Cells(2), Text(U"C")})}},
        {"save and restore", "AB^[s\r\nCD^[uE", {Text(U"ABE"), Text(U"CD")}},
        {"erase to the line's end, from its start, all of it",
         "ABCDE^[3D^[K\r\nABCDE^[3D^[1K\r\nAB^[2KC",
         {Text(U"AB"), Join({Cells(3), Text(U"DE")}), Join({Cells(2), Text(U"C")})}},
        {"erase the screen below", "A\r\nBC\r\nD^[A^[J", {Text(U"A"), Text(U"B")}},
        {"erase the screen above",
         "A\r\nBC\r\nD^[A^[1JE",
         {{}, Join({Cells(1), Text(U"E")}), Text(U"D")}},
        {"erase the screen and home", "A\r\nB^[2JC", {Text(U"C")}},
    };
    // Moves that hit an edge are clamped, not counted as skipped, so the notes stay empty.
    for (const auto& c : cases) {
        const AnsiArt art = ReadAnsiArt(Ans(c.ans));
        EXPECT_EQ(LinesOf(art), c.lines) << c.what;
        EXPECT_EQ(art.notes, AnsiNotes{}) << c.what;
    }
}

TEST(AnsiArt, ReadsTheSauceRecordAndItsComments) {
    // Text padded with spaces or NULs, CP437 in the fields; no SUB before
    // the comments: the art ends where they start all the same.
    for (const char pad : {' ', '\0'}) {
        // Title bytes are CP437, like the art, and must come back decoded, with the padding
        // trimmed whether it is spaces or NULs.
        const std::string bytes =
            "AB" + SauceBytes({.title = "Sunrise over \x82t\xe9",
                               .author = "Ada",
                               .group = "Quiet Hours",
                               .date = "20261214",
                               .width = 40,
                               .lines = 2,
                               .flags = 1,
                               .comments = {"drawn for the channel", "second line"},
                               .pad = pad});
        // There is no SUB, yet only "AB" is drawn: the COMNT block and the record are both found
        // and removed from the art.
        const AnsiArt art = ReadAnsiArt(bytes);
        ASSERT_TRUE(art.sauce);
        EXPECT_EQ(art.sauce->title, U"Sunrise over \u00e9t\u0398");
        EXPECT_EQ(art.sauce->author, U"Ada");
        EXPECT_EQ(art.sauce->group, U"Quiet Hours");
        EXPECT_EQ(art.sauce->date, U"20261214");
        EXPECT_EQ(art.sauce->fileSize, 1234u);
        EXPECT_EQ(art.sauce->width, 40);
        EXPECT_EQ(art.sauce->lines, 2);
        EXPECT_TRUE(art.sauce->iceColours);
        EXPECT_EQ(art.sauce->comments,
                  (std::vector<std::u32string>{U"drawn for the channel", U"second line"}));
        // The canvas takes its width from the SAUCE record, not the default 80.
        EXPECT_EQ(art.width, 40);
        EXPECT_EQ(LinesOf(art), std::vector<StyledLine>{Text(U"AB")});
    }

    // Width and lines mean something for character art only; a width past
    // the limit is the limit.
    const AnsiArt bitmap = ReadAnsiArt(SauceBytes({.width = 40, .dataType = 2, .fileType = 0}));
    ASSERT_TRUE(bitmap.sauce);
    EXPECT_EQ(bitmap.sauce->width, 0);
    EXPECT_EQ(bitmap.width, 80);
    // A SAUCE width of 5000 is clamped to kMaxWidth, and notes.widthLimited records the clamp.
    const AnsiArt wide = ReadAnsiArt(SauceBytes({.width = 5000}));
    EXPECT_EQ(wide.width, kMaxWidth);
    EXPECT_TRUE(wide.notes.widthLimited);
}

TEST(AnsiArt, ARecordThatIsNotWholeIsArt) {
    // 128 bytes, with "SAUCE00" at index 0.
    const std::string record = SauceBytes({.title = "T"});
    // Cut short by a byte, or of another version: the bytes are drawn.
    std::string version = record;
    // Index 6 is the second '0' of the id, so the record now claims version 01 and is not
    // accepted.
    version[6] = '1';
    const struct {
        std::string bytes;
        std::u32string_view starts;
    } notRecords[] = {{record.substr(1), U"AUCE00T  "}, {version, U"SAUCE01T  "}};
    for (const auto& c : notRecords) {
        const AnsiArt art = ReadAnsiArt(c.bytes);
        EXPECT_FALSE(art.sauce);
        ASSERT_FALSE(art.file.lines.empty());
        const StyledLine& first = art.file.lines[0].chars;
        ASSERT_GE(first.size(), c.starts.size());
        EXPECT_EQ(StyledLine(first.begin(), first.begin() + c.starts.size()), Text(c.starts));
    }
    // A record counting comments that are not there is read without them,
    // and the bytes before it are art.
    std::string counted = record;
    // Index 104 is the comment count. A count of 3 asks for a COMNT block of 5 + 3 × 64 bytes
    // before the record, but only 7 bytes precede it. So the comments are dropped and those 7
    // bytes, "COMNT" included, are drawn.
    counted[104] = 3;
    const AnsiArt art = ReadAnsiArt("COMNTAB" + counted);
    ASSERT_TRUE(art.sauce);
    EXPECT_TRUE(art.sauce->comments.empty());
    EXPECT_EQ(LinesOf(art), std::vector<StyledLine>{Text(U"COMNTAB")});
    // Too short for a record at all.
    EXPECT_FALSE(ReadAnsiArt("SAUCE00").sauce);
}

TEST(AnsiArt, SubEndsTheArt) {
    // Everything after SUB is ignored, the line "C", "D" and the trailing SGR included.
    const AnsiArt art = ReadAnsiArt("A\r\nB"s + kSub + "C\r\nD" + Ans("^[31m"));
    EXPECT_EQ(LinesOf(art), (std::vector<StyledLine>{Text(U"A"), Text(U"B")}));
}

TEST(AnsiArt, SequencesNotUnderstoodAreSkippedAndCounted) {
    const struct {
        const char* what;
        const char* ans;
        std::size_t sequences;
        std::size_t attributes;
    } cases[] = {
        {"private modes", "^[?7hA^[?25lB", 2, 0},
        {"unknown letters", "^[5nA^[2;3xB^[6E", 3, 0},
        {"intermediates", "^[1 qA^[!pB", 2, 0},
        {"ESC without [", "^XA^B", 2, 0},
        {"cut short by another byte", "^[12\r", 1, 0},
        {"cut short by the end", "AB^[31;4", 1, 0},
        {"erase beyond 2", "^[3JA^[5KB", 2, 0},
        {"'t' that is no colour", "^[2;1;2;3tA^[1;300;0;0tB^[1;2tC", 3, 0},
        {"unknown attributes, the rest read", "^[31;66;44mA^[2;8mB", 0, 3},
        {"38 without a colour stops the sequence", "^[38;7;44mA^[48;2;1;2mB", 0, 2},
    };
    for (const auto& c : cases) {
        const AnsiArt art = ReadAnsiArt(Ans(c.ans));
        EXPECT_EQ(art.notes.skippedSequences, c.sequences) << c.what;
        EXPECT_EQ(art.notes.skippedAttributes, c.attributes) << c.what;
    }
    // What the skipped ones leave is drawn as if they were not there.
    EXPECT_EQ(LinesOf(ReadAnsiArt(Ans("^[?7hA^XB^[2;3xC^[5KD"))),
              std::vector<StyledLine>{Text(U"AXBCD")});
    // The CR that cut the sequence still acts, ending the first line, which stays empty.
    EXPECT_EQ(LinesOf(ReadAnsiArt(Ans("^[12\rA"))), (std::vector<StyledLine>{{}, Text(U"A")}));
    EXPECT_EQ(LinesOf(ReadAnsiArt(Ans("^[31;66;44mA"))),
              std::vector<StyledLine>{Line({{U"A", Ansi(1, 4)}})});
}

TEST(AnsiArt, TheCanvasStopsAtItsLimits) {
    // A move down as far as a file may claim stops at the last line; a
    // line feed there ends the reading.
    const AnsiArt deep = ReadAnsiArt(Ans("^[99999999999999BX\r\nY"));
    ASSERT_EQ(deep.file.lines.size(), static_cast<std::size_t>(kMaxLines));
    EXPECT_EQ(deep.file.lines.back().chars, Text(U"X"));
    EXPECT_TRUE(deep.notes.cut);

    // Lines of 1000 cells from a few bytes each, until the cells run out.
    std::string wideLines;
    // Each line costs only a few bytes but fills a kMaxWidth-wide row. One line more than
    // kMaxCells / kMaxWidth is written, so the cell budget runs out exactly at the extra line.
    for (std::size_t i = 0; i <= kMaxCells / kMaxWidth; ++i) wideLines += Ans("^[999Cx\r\n");
    const AnsiArt wide = ReadAnsiArt(wideLines + kSub + SauceBytes({.width = kMaxWidth}));
    EXPECT_TRUE(wide.notes.cut);
    EXPECT_EQ(wide.file.lines.size(), kMaxCells / kMaxWidth);
    EXPECT_EQ(wide.file.lines.back().chars.size(), static_cast<std::size_t>(kMaxWidth));

    // A move of 99999 lines stays within the line limit, so nothing is cut.
    const AnsiArt fits = ReadAnsiArt(Ans("^[99999BX"));
    EXPECT_FALSE(fits.notes.cut);
}

}  // namespace
}  // namespace qv::styled::test
