// Reading FIGlet fonts: every built-in font, the forms the format allows,
// and a clear error with the file and line for each way a font can break.
// The layout itself is checked against figlet (figlet_differential_test.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "bigtext/builtin_fonts.h"
#include "bigtext/figfont.h"
#include "bigtext/layout.h"

namespace qv::bigtext {
namespace {

// A font two lines high with one comment line: the header is line 1, the
// comment line 2, and glyph c (' ' to '~') lines 3 + 2 * (c - 32) and the
// next; each glyph is its character and a '-' beneath.
std::string TinyFont(std::string_view header = "flf2a$ 2 1 4 0 1") {
    std::string font = std::string(header) + "\ncomment\n";
    for (char c = ' '; c <= '~'; ++c) {
        // The space glyph's first row is the hard blank '$' rather than a blank, since a glyph
        // line holding only spaces is refused (see "blank glyph line"); a first row ends in one
        // '@', a last row in "@@".
        font += std::string(1, c == ' ' ? '$' : c) + "@\n-@@\n";
    }
    return font;
}
// For example, 'A' (65) starts on 3 + 2 * 33 = 69 and '~' (126) on 191, so the tiny font's last
// line is 192.
constexpr int LineOf(char c) {
    return 3 + 2 * (c - ' ');
}

// Seven two-line glyphs, 14 lines in all, which the reader files under codes after '~'; the first
// is found as 196.
std::string German() {
    std::string text;
    for (int i = 0; i < 7; ++i) text += "g@\n-@@\n";
    return text;
}

// ASSERT cannot return a value, so a parse failure is recorded with ADD_FAILURE and the unchanged
// tiny font is returned, letting the caller's checks still run on a valid Font.
Font Parsed(std::string_view bytes) {
    Result<Font, FontError> parsed = ParseFont(bytes, "tiny.flf");
    if (!parsed) {
        ADD_FAILURE() << parsed.Error().Text();
        return *ParseFont(TinyFont(), "tiny.flf");
    }
    return std::move(*parsed);
}

// Only the first match is replaced, so each pattern used must first appear where the case means it
// to, such as "B@\n-@@" at glyph B.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// what names the case, bytes are the font, line is the line the error must name, and message is a
// substring its message must contain.
struct BadFont {
    const char* what;
    std::string bytes;
    int line;
    const char* message;
};

class BadFonts : public testing::TestWithParam<BadFont> {};

TEST_P(BadFonts, AreRefusedWithFileAndLine) {
    const BadFont& c = GetParam();
    const Result<Font, FontError> parsed = ParseFont(c.bytes, "bad.flf");
    // A null error means the font was read, which fails the test.
    const FontError* error = parsed ? nullptr : &parsed.Error();
    ASSERT_NE(error, nullptr) << c.what;
    EXPECT_EQ(error->file, "bad.flf");
    EXPECT_EQ(error->line, c.line) << c.what << ": " << error->Text();
    EXPECT_NE(error->message.find(c.message), std::string::npos) << c.what << ": " << error->Text();
    // rfind with position 0 matches only at the start, so this checks that Text() begins with
    // "bad.flf:<line>: ".
    EXPECT_EQ(error->Text().rfind("bad.flf:" + std::to_string(c.line) + ": ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Header, BadFonts,
    testing::Values(
        BadFont{"empty file", "", 1, "does not start with \"flf2\""},
        BadFont{"other signature", Replace(TinyFont(), "flf2a", "flf1a"), 1, "\"flf2\""},
        BadFont{"UTF-8 font", Replace(TinyFont(), "flf2a", "tlf2a"), 1, "not read yet"},
        BadFont{"no hard blank", "flf2\n", 1, "no hard blank"},
        BadFont{"no height", Replace(TinyFont(), "$ 2 1", "$ x 1"), 1, "height is missing"},
        BadFont{"no comment count", Replace(TinyFont(), "4 0 1", "4 0"), 1, "comment line count"},
        BadFont{"height 0", Replace(TinyFont(), "$ 2 1", "$ 0 1"), 1, "less than 1"},
        BadFont{"glyphs too wide", Replace(TinyFont(), "1 4 0", "1 256 0"), 1, "over 255"},
        // Found by the fuzz target: a height the file cannot hold was
        // allocated before a glyph was read.
        BadFont{"a billion lines high", Replace(TinyFont(), "$ 2 1", "$ 999999999 1"),
                LineOf('~') + 1, "ends within glyph 32: 190 of 999999999 lines"},
        BadFont{"comments past the end", "flf2a$ 2 1 4 0 5\none\ntwo\n", 3,
                "ends within its 5 comment lines"}));

// Expected lines trace LineOf: the cut after "A@\n" fails at 69; the cut before '~' fails at 190,
// the last line left; "German" cases start at 193, and the tagged glyph after 14 German lines and
// its tag line starts at 208.
INSTANTIATE_TEST_SUITE_P(
    Glyphs, BadFonts,
    testing::Values(BadFont{"truncated after a glyph's first line",
                            TinyFont().substr(0, TinyFont().find("A@\n") + 3), LineOf('A'),
                            "ends within glyph 65 ('A'): 1 of 2 lines"},
                    BadFont{"truncated before the last ASCII glyph",
                            TinyFont().substr(0, TinyFont().find("~@\n")), LineOf('}') + 1,
                            "ends within glyph 126 ('~'): 0 of 2 lines"},
                    BadFont{"endmark missing on a glyph's last line",
                            Replace(TinyFont(), "B@\n-@@", "B@\n- "), LineOf('B') + 1,
                            "glyph 66 ('B') has no endmark (its first line ends in '@')"},
                    BadFont{"endmark missing on a first line", Replace(TinyFont(), "C@\n", "C\n"),
                            LineOf('C') + 1, "glyph 67 ('C') has no endmark"},
                    BadFont{"blank glyph line", Replace(TinyFont(), "D@\n", "  \n"), LineOf('D'),
                            "glyph 68 ('D') has no endmark"},
                    BadFont{"line wider than 254 bytes",
                            Replace(TinyFont(), "E@\n", std::string(255, 'E') + "@\n"), LineOf('E'),
                            "wider than 254 bytes"},
                    BadFont{"NUL byte", Replace(TinyFont(), "F@\n", std::string("F\0@\n", 4)),
                            LineOf('F'), "NUL byte"},
                    BadFont{"German glyph cut short", TinyFont() + "g@\n", LineOf('~') + 2,
                            "ends within glyph 196: 1 of 2 lines"},
                    BadFont{"tagged glyph cut short", TinyFont() + German() + "0x100 LATIN A\na@\n",
                            LineOf('~') + 2 + 14 + 1, "ends within glyph 256: 1 of 2 lines"}));

// Built-in fonts are looked up by name without ".flf"; the list must stay sorted by name.
TEST(Fonts, BuiltInFontsAllParseWithTheirLayouts) {
    ASSERT_EQ(BuiltinFonts().size(), 18u);
    for (const BuiltinFont& builtin : BuiltinFonts()) {
        const Result<Font, FontError> parsed = ParseFont(builtin.bytes, builtin.name);
        ASSERT_TRUE(parsed) << parsed.Error().Text();
    }
    EXPECT_TRUE(std::is_sorted(BuiltinFonts().begin(), BuiltinFonts().end(),
                               [](auto& a, auto& b) { return a.name < b.name; }));
    EXPECT_EQ(FindBuiltinFont("standard")->name, "standard");
    EXPECT_EQ(FindBuiltinFont("standard.flf"), nullptr);
    EXPECT_NE(BuiltinFontsLicense().find("Redistribution and use"), std::string_view::npos);

    const Font ivrit = *ParseFont(FindBuiltinFont("ivrit")->bytes, "ivrit");
    EXPECT_TRUE(ivrit.RightToLeft());
    const Font standard = *ParseFont(FindBuiltinFont("standard")->bytes, "s");
    // Only the low eight bits of the layout are compared.
    EXPECT_EQ(standard.Layout() & 255, kSmushing | 15);
    EXPECT_EQ(standard.Height(), 6);
}

// Without a full layout, the old one: 0 kerning, -1 full width, else smushing.
TEST(Fonts, OldLayoutStandsInForAMissingFullLayout) {
    // A header without a full layout falls back on the old layout: 0 gives kKerning, -1 gives 0,
    // and 15 gives kSmushing | 15.
    EXPECT_EQ(Parsed(TinyFont("flf2a$ 2 1 4 0 1")).Layout(), kKerning);
    EXPECT_EQ(Parsed(TinyFont("flf2a$ 2 1 4 -1 1")).Layout(), 0);
    EXPECT_EQ(Parsed(TinyFont("flf2a$ 2 1 4 15 1")).Layout(), kSmushing | 15);
    // An old layout of 63 keeps only its low five bits: kSmushing | 31.
    EXPECT_EQ(Parsed(TinyFont("flf2a$ 2 1 4 63 1 0")).Layout(), kSmushing | 31);
    // Here print direction is 1 and the full layout 64 is given, so it replaces the old layout 15.
    EXPECT_EQ(Parsed(TinyFont("flf2a$ 2 1 4 15 1 1 64")).Layout(), kKerning);
    EXPECT_TRUE(Parsed(TinyFont("flf2a$ 2 1 4 15 1 1 64")).RightToLeft());
    // The hard blank is whichever character follows "flf2a".
    EXPECT_EQ(Parsed(TinyFont("flf2a# 2 1 4 15 1 0")).HardBlank(), '#');
}

// Tags are read as hex (0x100 = 256), octal (0401 = 257) or decimal, negative codes included; a
// repeated code replaces the earlier glyph, glyph 0 answers for absent codes, and a tag line that
// is no code ends the font without error.
TEST(Fonts, GlyphsByCodeWithEndmarksAndBlanksRemoved) {
    const std::string tagged = TinyFont() + German() +
                               "0x100 hex\nh  @\n- @@  \n"
                               "0401 octal\n##\n--##\n"
                               "65 a later A wins\nZ@\n-@@\n"
                               "-5 negative\nn@\n-@@\n"
                               "0 the glyph for codes the font lacks\n?@\n?@@\n"
                               "not a code: the font ends here\nx@\n";
    const Font font = Parsed(tagged);
    // Spaces before the endmark are kept ("h  "), blanks after "@@" are dropped.
    EXPECT_EQ(font.Find(256).rows, (std::vector<std::string>{"h  ", "- "}));
    // Glyph 257 uses '#' as its endmark, so "##" gives an empty row and "--##" gives "--".
    EXPECT_EQ(font.Find(257).rows, (std::vector<std::string>{"", "--"}));
    EXPECT_EQ(font.Find('A').rows, (std::vector<std::string>{"Z", "-"}));
    EXPECT_EQ(font.Find(-5).rows[0], "n");
    EXPECT_EQ(font.Find(196).rows[0], "g");
    EXPECT_EQ(font.Find(0x10000).rows, (std::vector<std::string>{"?", "?"}));
    // Without a glyph 0, a missing code is empty.
    EXPECT_EQ(Parsed(TinyFont()).Find(300).rows, (std::vector<std::string>{"", ""}));
}

// Each '\n' of the tiny font is rewritten once as CR LF and once as a lone CR; glyphs at both ends
// of the ASCII range must still read the same.
TEST(Fonts, LineEndsMayBeCrLfOrCr) {
    std::string crlf;
    std::string cr;
    for (char c : TinyFont()) {
        crlf += c == '\n' ? "\r\n" : std::string(1, c);
        cr += c == '\n' ? '\r' : c;
    }
    for (const std::string& bytes : {crlf, cr}) {
        const Font font = Parsed(bytes);
        EXPECT_EQ(font.Find('q').rows, (std::vector<std::string>{"q", "-"}));
        EXPECT_EQ(font.Find('~').rows, (std::vector<std::string>{"~", "-"}));
    }
}

// Windows-1252 glyphs print as the bytes they are (figlet, built for UTF-8
// fonts, cannot show these).
TEST(Fonts, GlyphBytesAreKept) {
    // 0xC4 and 0xDF are passed through Codes and Render unchanged.
    const Font term = *ParseFont(FindBuiltinFont("term")->bytes, "term");
    EXPECT_EQ(Render(term, Codes("A\xc4\xdf"), {}), "A\xc4\xdf\n");
}

// Any cut of a real font, and any byte changed in a small one, is read or
// refused with a line inside the file: never a crash or a hang.
TEST(Fonts, DamagedFontsAreReadOrRefused) {
    // lines counts newlines plus one, so an unended last line still counts and an error on it
    // stays in range.
    const std::string_view standard = FindBuiltinFont("standard")->bytes;
    const auto lines = [](std::string_view text) {
        return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    };
    // Cuts every 41 bytes through the standard font, including the empty cut at 0.
    for (std::size_t cut = 0; cut < standard.size(); cut += 41) {
        const std::string_view part = standard.substr(0, cut);
        const Result<Font, FontError> parsed = ParseFont(part, "cut.flf");
        if (const FontError* error = parsed ? nullptr : &parsed.Error()) {
            EXPECT_GE(error->line, 1);
            EXPECT_LE(error->line, lines(part)) << error->Text();
        }
    }
    // A fixed seed makes the 2000 one-byte changes the same on every run.
    std::mt19937 random(25);
    const std::string tiny = TinyFont();
    for (int i = 0; i < 2000; ++i) {
        std::string bytes = tiny;
        bytes[random() % bytes.size()] = static_cast<char>(random() % 256);
        const Result<Font, FontError> parsed = ParseFont(bytes, "changed.flf");
        // A font that still parses is also rendered, so layout must cope with whatever the changed
        // byte produced.
        if (parsed) {
            (void)Render(*parsed, Codes("Hi there"), {});
        } else {
            EXPECT_LE(parsed.Error().line, lines(bytes));
        }
    }
}

}  // namespace
}  // namespace qv::bigtext
