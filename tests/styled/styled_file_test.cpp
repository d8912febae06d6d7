// Whole files: their encoding recognised, their line breaks kept, their
// lines decoded; and written back, Windows-1252 text without looks byte for
// byte.
#include "styled/styled_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "styled/irc_format_internal.h"
#include "tests/styled/irc_notation.h"

namespace qv::styled::test {
namespace {

using namespace std::string_literals;

TEST(StyledFile, Windows1252WithoutLooksComesBackByteForByte) {
    // Every byte but the formatting codes, the five unassigned ones included,
    // on lines with each kind of break.
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (c == '\r' || c == '\n' || IsFormattingCode(static_cast<unsigned char>(c))) continue;
        bytes.push_back(c);
        if (b % 50 == 0) bytes += b % 100 == 0 ? "\r\n" : "\r";
    }
    bytes += "\n";
    const StyledFile file = DecodeIrcFile(bytes);
    ASSERT_EQ(file.from, SourceEncoding::Windows1252);
    EXPECT_EQ(file.lines.back(), StyledFileLine{});
    for (const StyledFileLine& line : file.lines) {
        for (const StyledChar& c : line.chars) EXPECT_TRUE(c.style.Plain());
    }
    // 80 is the euro sign (line 3 holds 101-150).
    EXPECT_EQ(file.lines[3].chars[0x80 - 101].code, U'\u20ac');
    const EncodedFile out = EncodeIrcFile(file.lines, SourceEncoding::Windows1252);
    EXPECT_EQ(out.bytes, bytes);
    EXPECT_EQ(out.unmappable, 0u);
}

TEST(StyledFile, ReadsLinesWithTheirBreaks) {
    const StyledFile file = DecodeIrcFile(
        "\x03"
        "4a\r\nb\nc\rd\r\r\n"s);
    ASSERT_EQ(file.lines.size(), 6u);
    const LineBreak ends[] = {LineBreak::CrLf, LineBreak::Lf,   LineBreak::Cr,
                              LineBreak::Cr,   LineBreak::CrLf, LineBreak::None};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(file.lines[i].end, ends[i]) << i;
    // Each line starts plain.
    EXPECT_EQ(file.lines[0].chars, Line({{U"a", Look(4)}}));
    EXPECT_EQ(file.lines[1].chars, Line({{U"b", Look()}}));
    EXPECT_TRUE(file.lines[5].chars.empty());
}

// Found by the fuzz target: a line of nothing but codes, ended by a lone LF
// after a lone CR, was written as no text between them, which reads back as
// one CR LF and one line fewer.
TEST(StyledFile, AnEmptyLineBetweenALoneCrAndALoneLfIsKept) {
    const StyledFile file = DecodeIrcFile("a\r\x03\nb"s);
    ASSERT_EQ(file.lines.size(), 3u);
    for (const SourceEncoding to : {SourceEncoding::Windows1252, SourceEncoding::Utf8WithBom}) {
        const EncodedFile out = EncodeIrcFile(file.lines, to);
        EXPECT_EQ(DecodeIrcFile(out.bytes).lines, file.lines);
    }
}

TEST(StyledFile, ReadsAndWritesUtf8ArtWithCodes) {
    // Canonical lines (as the encoder writes them) come back byte for byte.
    const std::string bytes =
        "\x03"
        "4,1\xE2\x96\x80\xE2\x96\x84\x03"
        "12\xE2\x96\x88 \x0f"
        "ab\r\n"
        "\x02\xC3\xA9\x04"
        "00FF00,zz\r\n"s;
    const StyledFile file = DecodeIrcFile(bytes);
    EXPECT_EQ(file.from, SourceEncoding::Utf8);
    EXPECT_EQ(file.notes.hexColours, 1u);
    ASSERT_EQ(file.lines.size(), 3u);
    EXPECT_EQ(file.lines[0].chars,
              Line({{U"\u2580\u2584", Look(4, 1)}, {U"\u2588 ", Look(12, 1)}, {U"ab", Look()}}));
    EXPECT_EQ(file.lines[1].chars, Line({{U"\u00e9", Look(kNoColour, kNoColour, kBold)},
                                         {U",zz", Look(56, kNoColour, kBold)}}));

    const EncodedFile out = EncodeIrcFile(file.lines, SourceEncoding::Utf8);
    // The 24-bit colour is written as its palette number.
    EXPECT_EQ(out.bytes,
              "\x03"
              "4,1\xE2\x96\x80\xE2\x96\x84\x03"
              "12\xE2\x96\x88 \x0f"
              "ab\r\n"
              "\x02\xC3\xA9\x03"
              "56,zz\r\n"s);
    EXPECT_EQ(DecodeIrcFile(out.bytes).lines, file.lines);
}

TEST(StyledFile, KeepsByteOrderMarksAndUtf16) {
    for (const SourceEncoding to : {SourceEncoding::Utf8WithBom, SourceEncoding::Utf16LittleEndian,
                                    SourceEncoding::Utf16BigEndian}) {
        const std::vector<StyledFileLine> lines = {
            {Line({{U"\u2580", Look(4, 1)}, {U"\U0001F600x", Look()}}), LineBreak::CrLf},
            {Line({{U"\u00e9", Look(kNoColour, kNoColour, kItalic)}}), LineBreak::None},
        };
        const EncodedFile out = EncodeIrcFile(lines, to);
        const StyledFile back = DecodeIrcFile(out.bytes);
        EXPECT_EQ(back.from, to);
        EXPECT_EQ(back.lines, lines);
    }
    // A mark alone is one empty line.
    for (const std::string mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"}) {
        const StyledFile file = DecodeIrcFile(mark);
        EXPECT_NE(file.from, SourceEncoding::Windows1252);
        EXPECT_EQ(file.lines, std::vector<StyledFileLine>{StyledFileLine{}});
    }
}

TEST(StyledFile, Windows1252WritesQuestionMarksForCharactersBeyondIt) {
    const std::vector<StyledFileLine> lines = {
        {Line({{U"\u2580\u20ac", Look(4)}, {U"\u00e9", Look()}}), LineBreak::None}};
    const EncodedFile out = EncodeIrcFile(lines, SourceEncoding::Windows1252);
    EXPECT_EQ(out.bytes,
              "\x03"
              "4?\x80\x0f\xE9"s);
    EXPECT_EQ(out.unmappable, 1u);
}

// The project's coloured samples, drawn with a code for every change of
// colour: written again they come back the same, no longer, and a second
// writing changes nothing; written for the eye, no longer still, and they
// show the same.
TEST(StyledFile, SamplesComeBackNoLonger) {
    for (const char* name : {"irc/sunset.txt", "irc/shades.txt"}) {
        std::ifstream in(std::string(QV_SAMPLES_DIR) + "/" + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const StyledFile file = DecodeIrcFile(bytes);
        EXPECT_EQ(file.from, SourceEncoding::Utf8) << name;
        EXPECT_GT(file.lines.size(), 5u) << name;
        const EncodedFile out = EncodeIrcFile(file.lines, file.from);
        EXPECT_LE(out.bytes.size(), bytes.size()) << name;
        const StyledFile again = DecodeIrcFile(out.bytes);
        EXPECT_EQ(again.lines, file.lines) << name;
        EXPECT_EQ(EncodeIrcFile(again.lines, again.from).bytes, out.bytes) << name;
        // For the eye: no longer, and every character shows as it did.
        const EncodedFile eye = EncodeIrcFile(file.lines, file.from, LineCodes::ForTheEye);
        EXPECT_LE(eye.bytes.size(), out.bytes.size()) << name;
        const StyledFile seen = DecodeIrcFile(eye.bytes);
        ASSERT_EQ(seen.lines.size(), file.lines.size()) << name;
        for (std::size_t i = 0; i < file.lines.size(); ++i) {
            const StyledLine& a = file.lines[i].chars;
            const StyledLine& b = seen.lines[i].chars;
            ASSERT_EQ(a.size(), b.size()) << name << " line " << i;
            for (std::size_t k = 0; k < a.size(); ++k)
                EXPECT_TRUE(LooksTheSame(a[k], b[k])) << name << " line " << i << " cell " << k;
            // No longer than a search trying every colour the line uses.
            std::u32string every;
            internal::AppendIrcLineForTheEye(a, every, internal::Candidates::EveryColour);
            EXPECT_LE(EncodeIrcLineForTheEye(a).size(), every.size()) << name << " line " << i;
        }
    }
}

}  // namespace
}  // namespace qv::styled::test
