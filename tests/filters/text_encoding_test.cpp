// Art files in today's encodings: what is recognised, what the art becomes,
// and where the characters with no Windows-1252 form are said to be.
#include "filters/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace qv::test {
namespace {

using namespace std::string_literals;
using qv::SourceEncoding;
using qv::TextPlace;

TEST(TextEncoding, RecognisesAndConvertsFiles) {
    struct Case {
        const char* what;
        std::string file;
        SourceEncoding from;
        std::string art;
        std::size_t unmappable;
        std::vector<TextPlace> places;
    };
    // Cases whose bytes hold a zero byte use the s suffix. A std::string built from a plain
    // literal stops at the first NUL and loses the rest.
    const Case cases[] = {
        {"pure ASCII", " _\r\n|_|\r\n", SourceEncoding::Windows1252, " _\r\n|_|\r\n", 0, {}},
        {"Windows-1252 with bytes 80-FF kept byte for byte",
         "\xAF\xAF\x80\x99\xFF\x81\r\n\x00 "s,
         SourceEncoding::Windows1252,
         "\xAF\xAF\x80\x99\xFF\x81\r\n\x00 "s,
         0,
         {}},
        {"a UTF-8 lead byte without its continuation is Windows-1252",
         "\xC3\r\n\xAF",
         SourceEncoding::Windows1252,
         "\xC3\r\n\xAF",
         0,
         {}},
        {"UTF-8",
         "\xC2\xAF\xC2\xAF \xE2\x82\xAC\r\n\xE2\x80\x9C\xC3\xBF\x00"s,
         SourceEncoding::Utf8,
         "\xAF\xAF \x80\r\n\x93\xFF\x00"s,
         0,
         {}},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF\xC2\xAF_",
         SourceEncoding::Utf8WithBom,
         "\xAF_",
         0,
         {}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", SourceEncoding::Utf8WithBom, "", 0, {}},
        {"UTF-16 little-endian",
         "\xFF\xFE\xAF\x00\r\x00\n\x00\xAC\x20"s,
         SourceEncoding::Utf16LittleEndian,
         "\xAF\r\n\x80",
         0,
         {}},
        {"UTF-16 big-endian",
         "\xFE\xFF\x00\xAF\x00_"s,
         SourceEncoding::Utf16BigEndian,
         "\xAF_",
         0,
         {}},
        // Unmappable characters: a CJK letter, a four-byte emoji, a smiley.
        {"UTF-8 with characters that have no Windows-1252 form",
         "\xC2\xAF\\_(\xE3\x83\x84)_/\xC2\xAF\r\nab\xF0\x9F\x98\x80\r\n\xE2\x98\xBA!",
         SourceEncoding::Utf8,
         "\xAF\\_(?)_/\xAF\r\nab?\r\n?!",
         3,
         {{1, 5}, {2, 3}, {3, 1}}},
        {"UTF-16 with a pair for an emoji and a CJK letter",
         "\xFF\xFE"
         "a\x00\x3D\xD8\x00\xDE\x42\x62"
         "b\x00"s,
         SourceEncoding::Utf16LittleEndian,
         "a??b",
         2,
         {{1, 2}, {1, 3}}},
        {"a lone CR or LF does not end a line",
         "\xE2\x98\xBA\r\xE2\x98\xBA\n\xE2\x98\xBA\r\n\xE2\x98\xBA",
         SourceEncoding::Utf8,
         "?\r?\n?\r\n?",
         4,
         {{1, 1}, {1, 3}, {1, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Recognition alone and the full conversion must pick the same encoding for each file.
        EXPECT_EQ(qv::RecogniseEncoding(c.file), c.from);
        const qv::ConvertedArt got = qv::ArtFromFileBytes(c.file);
        EXPECT_EQ(got.from, c.from);
        EXPECT_EQ(got.art, c.art);
        EXPECT_EQ(got.unmappable, c.unmappable);
        // firstPlaces must match the case's places in number and order.
        EXPECT_EQ(got.firstPlaces, c.places);
    }
}

// Windows-1252 art whose bytes look like another encoding, or start like
// its mark, is read as it is unless the whole file decodes cleanly.
TEST(TextEncoding, OnlyTextThatDecodesCleanlyIsConverted) {
    struct Case {
        const char* what;
        std::string file;
        SourceEncoding from;
        std::string art;
    };
    // Each file here looks partly like UTF-8 or UTF-16. When the bytes do not decode as a whole
    // (an odd count after a UTF-16 mark, a lone half of a pair, UTF-8 mixed with Windows-1252, or
    // letters with no form), the file stays Windows-1252 with any mark bytes kept in the art.
    const Case cases[] = {
        {"Windows-1252 that is valid UTF-8 throughout",
         "\xC2\xAF\\_(\xC2\xB0)_/\xC2\xAF \xC3\xA9t\xC3\xA9", SourceEncoding::Utf8,
         "\xAF\\_(\xB0)_/\xAF \xE9t\xE9"},
        {"UTF-8 and Windows-1252 mixed", "\xC2\xAF \xAF", SourceEncoding::Windows1252,
         "\xC2\xAF \xAF"},
        {"a UTF-8 mark before Windows-1252", "\xEF\xBB\xBF\xAF\xAF", SourceEncoding::Windows1252,
         "\xEF\xBB\xBF\xAF\xAF"},
        {"a UTF-8 mark before UTF-8 and Windows-1252 mixed", "\xEF\xBB\xBF\xC2\xAF\xAF",
         SourceEncoding::Windows1252, "\xEF\xBB\xBF\xC2\xAF\xAF"},
        {"a UTF-8 mark before ASCII",
         "\xEF\xBB\xBF"
         "abc",
         SourceEncoding::Utf8WithBom, "abc"},
        {"a UTF-16 mark before an odd number of bytes",
         "\xFF\xFE"
         "abc",
         SourceEncoding::Windows1252,
         "\xFF\xFE"
         "abc"},
        {"a UTF-16 mark before letters that would be CJK",
         "\xFF\xFE"
         "hello!",
         SourceEncoding::Windows1252,
         "\xFF\xFE"
         "hello!"},
        {"a big-endian UTF-16 mark before a lone half of a pair",
         "\xFE\xFF\x00"
         "a\xD8\x3D"s,
         SourceEncoding::Windows1252,
         "\xFE\xFF\x00"
         "a\xD8\x3D"s},
        {"UTF-16 whose characters all have a form, without a zero byte", "\xFF\xFE\xAC\x20\x52\x01",
         SourceEncoding::Utf16LittleEndian, "\x80\x8C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qv::ConvertedArt got = qv::ArtFromFileBytes(c.file);
        EXPECT_EQ(got.from, c.from);
        EXPECT_EQ(got.art, c.art);
        // Falling back to Windows-1252 replaces nothing, and a file taken as UTF-8 or UTF-16 here
        // has only characters with a form, so every case expects zero unmappable.
        EXPECT_EQ(got.unmappable, 0u);
    }
}

// ArtFromUtf8 is told the bytes are UTF-8, so it never falls back. Each malformed stretch becomes
// a '?' and counts as unmappable.
TEST(TextEncoding, Utf8MeantAsSuchTurnsMalformedBytesIntoQuestionMarks) {
    struct Case {
        std::string input;
        std::string art;
        std::size_t unmappable;
    };
    // A cut-short sequence gives one '?'. The overlong and surrogate case gives five '?' for its
    // five bytes, one per malformed stretch.
    const Case cases[] = {
        {"\xEF\xBB\xBF\xC2\xAF", "\xAF", 0},
        {"a\xAF\xAF"
         "b",
         "a??b", 2},                           // Windows-1252 bytes given as UTF-8
        {"\xE2\x82x", "?x", 1},                // a sequence cut short counts once
        {"\xC0\xAF\xED\xA0\x80", "?????", 5},  // an overlong form; a surrogate
        {"\xF4\x90\x80\x80", "????", 4},       // past U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const qv::ConvertedArt got = qv::ArtFromUtf8(c.input);
        EXPECT_EQ(got.art, c.art);
        EXPECT_EQ(got.unmappable, c.unmappable);
    }
}

// The stream gives, piece by piece, what ArtFromUtf8 gives for the whole:
// its byte-order mark skipped at the very start only, empty pieces included.
TEST(TextEncoding, Utf8InPiecesConvertsAsTheWhole) {
    // Pieces go to Next in order, empty ones too. The joined results and the final Report must
    // equal ArtFromUtf8 on the joined bytes. So a mark is skipped only at the very start, even
    // after empty pieces, and a mark after that start goes through as a character.
    struct Case {
        const char* what;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"the mark in the first piece",
         {"\xEF\xBB\xBF"
          "ab\r\n",
          "\xE2\x82\xAC\xE2\x98\x83"}},
        {"an empty piece before the mark",
         {"",
          "\xEF\xBB\xBF"
          "abc"}},
        {"empty pieces before and between",
         {"", "",
          "\xEF\xBB\xBF"
          "a\r\n",
          "", "\xE2\x98\x83"}},
        {"a mark after the start is a character",
         {"a",
          "\xEF\xBB\xBF"
          "b"}},
        {"a second mark is a character",
         {"\xEF\xBB\xBF",
          "\xEF\xBB\xBF"
          "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qv::Utf8ArtStream stream;
        std::string whole, art;
        for (const std::string& piece : c.pieces) {
            whole += piece;
            art += stream.Next(piece);
        }
        const qv::ConvertedArt expected = qv::ArtFromUtf8(whole);
        EXPECT_EQ(art, expected.art);
        // Report is read only after every piece has gone through Next.
        EXPECT_EQ(stream.Report().unmappable, expected.unmappable);
        EXPECT_EQ(stream.Report().firstPlaces, expected.firstPlaces);
    }
}

// DecodeUtf8 reads one character from the front of the text. length is its byte count when well
// formed and 0 otherwise. malformed is then how many bytes the bad stretch covers.
TEST(TextEncoding, DecodesOneUtf8CharacterAndNeverReadsPastTheText) {
    struct Case {
        std::string_view text;
        char32_t code;  // when whole
        std::size_t length;
        std::size_t malformed;
    };
    // "\xE2\x82A" expects malformed 2: both bytes before the A form one stretch, which ArtFromUtf8
    // shows as a single '?'. The overlong case covers only its lead byte.
    const Case cases[] = {
        {"A", U'A', 1, 0},
        {"\xC2\x80x", 0x80, 2, 0},
        {"\xEF\xBF\xBD", 0xFFFD, 3, 0},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, 0},
        {"\x80", 0, 0, 1},          // a stray continuation byte
        {"\xE0\x9F\xBF", 0, 0, 1},  // overlong
        {"\xF0\x90\x80", 0, 0, 3},  // cut short by the end of the text
        {"\xE2\x82"
         "A",
         0, 0, 2},  // cut short by a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        // A copy of exactly the text, so reading past it shows under sanitizers.
        const std::vector<char> exact(c.text.begin(), c.text.end());
        const qv::Utf8Character got = qv::DecodeUtf8({exact.data(), exact.size()});
        EXPECT_EQ(got.length, c.length);
        EXPECT_EQ(got.malformed, c.malformed);
        // code is checked only for a whole character.
        if (c.length > 0) {
            EXPECT_EQ(got.code, c.code);
        }
    }
}

// Utf8FromArt gives every byte from 0 to 255 a character. As the check below shows, 0x81 becomes
// the two bytes C2 81, so reading back loses nothing.
TEST(TextEncoding, EveryByteGoesToUtf8AndComesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    const std::string utf8 = qv::Utf8FromArt(all);
    EXPECT_EQ(qv::Utf8FromArt("\x80\x81\xAF\x9F"), "\xE2\x82\xAC\xC2\x81\xC2\xAF\xC5\xB8");
    // Both readers must return all 256 bytes with nothing unmappable. ArtFromFileBytes must take
    // this markless text, with its NUL and control bytes, as UTF-8.
    for (const qv::ConvertedArt& back : {qv::ArtFromUtf8(utf8), qv::ArtFromFileBytes(utf8)}) {
        EXPECT_EQ(back.art, all);
        EXPECT_EQ(back.unmappable, 0u);
    }
}

// With true, the bytes are only a file's start. A character cut at the end is left out, not
// judged. For example, "\xC2\xAF\xE2\x82" gives "\xAF" from UTF-8, and its two trailing bytes are
// dropped without a '?'.
TEST(TextEncoding, AFilesStartLeavesOutTheCharacterTheCutSplit) {
    struct Case {
        std::string start;
        SourceEncoding from;
        std::string art;
    };
    const Case cases[] = {
        {"\xC2\xAF\xE2\x82", SourceEncoding::Utf8, "\xAF"},
        {"\xC2\xAF\xF0\x9F\x98", SourceEncoding::Utf8, "\xAF"},
        {"\xC2\xAF\xC2", SourceEncoding::Utf8, "\xAF"},
        {"\xAF\xAF", SourceEncoding::Windows1252, "\xAF\xAF"},  // nothing cut in Windows-1252
        {"\xFF\xFE_\x00\x3D"s, SourceEncoding::Utf16LittleEndian, "_"},
        {"\xFF\xFE_\x00\x3D\xD8"s, SourceEncoding::Utf16LittleEndian, "_"},
        {"\xFE\xFF\x00_\xD8\x3D"s, SourceEncoding::Utf16BigEndian, "_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const qv::ConvertedArt got = qv::ArtFromFileBytes(c.start, true);
        EXPECT_EQ(got.from, c.from);
        EXPECT_EQ(got.art, c.art);
        // Dropping the cut character must not count it as unmappable.
        EXPECT_EQ(got.unmappable, 0u);
    }
    // Whole, the same bytes are Windows-1252 or end in a malformed character.
    EXPECT_EQ(qv::ArtFromFileBytes("\xC2\xAF\xE2\x82").from, SourceEncoding::Windows1252);
}

// The conversion says where the art's NUL bytes are, counted in the art it
// made: a UTF-16 file's zero bytes are no NUL of the art.
TEST(TextEncoding, FindsNulBytes) {
    struct Case {
        std::string_view bytes;
        std::size_t count, firstOffset, firstLine;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"no nul\r\nat all"sv, 0, 0, 0},
        {""sv, 0, 0, 0},
        {"ab\0cd\r\nef\0\0gh\r\n\xAF\xAF\0end"sv, 4, 2, 1},
        {"\r\n\r\n\n\0"sv, 1, 5, 4},
        {"\0"sv, 1, 0, 1},
        {"\xFF\xFE"
         "a\0\r\0\n\0\0\0"sv,
         1, 3, 2},
        {"\xC2\xAF\r\n\0"sv, 1, 3, 2},
    };
    for (const Case& c : cases) {
        const qv::NulBytes nul = qv::ArtFromFileBytes(c.bytes).nul;
        // No SCOPED_TRACE is set here, so the input's size is printed on failure to tell the cases
        // apart.
        EXPECT_EQ(nul.count, c.count) << c.bytes.size();
        // firstOffset and firstLine are compared only when a NUL was found.
        if (c.count == 0) continue;
        EXPECT_EQ(nul.firstOffset, c.firstOffset);
        EXPECT_EQ(nul.firstLine, c.firstLine);
    }
    // ArtFromUtf8 reports NULs the same way. The braces give count, first offset and first line.
    EXPECT_EQ(qv::ArtFromUtf8("a\r\n\0"sv).nul, (qv::NulBytes{1, 3, 2}));
}

// DescribeUnmappable gives an empty string when nothing is unmappable. Otherwise it names the
// count in singular or plural, then each listed place as line and column.
TEST(TextEncoding, TellsHowManyAndWhere) {
    EXPECT_EQ(qv::DescribeUnmappable(qv::ArtFromFileBytes("ok \xC2\xAF")), "");
    EXPECT_EQ(qv::DescribeUnmappable(qv::ArtFromFileBytes("ab\r\nc\xE2\x98\xBA")),
              "1 character has no Windows-1252 form and became \"?\" (line 2, column 2).");
    // Four characters but only three places, so the list ends with "...".
    EXPECT_EQ(qv::DescribeUnmappable(
                  qv::ArtFromFileBytes("\xE2\x98\xBA\xE2\x98\xBA\r\n\r\n\xE2\x98\xBA\xE2\x98\xBA")),
              "4 characters have no Windows-1252 form and became \"?\" (line 1, column 1; "
              "line 1, column 2; line 3, column 1; ...).");
}

}  // namespace
}  // namespace qv::test
