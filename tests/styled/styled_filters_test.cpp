// The art filters on styled art. For every filter of the catalogue, on small
// coloured arts (CR LF, LF and CR line ends, with and without characters
// beyond Windows-1252) and on random ones: the characters are those of the
// byte filter, a character beyond Windows-1252 standing where a capital
// letter, which no filter names, would stand; the art's looks stripped
// before or after filtering give the same; a look worn by every character
// stays on every character. Then the looks of a few filters exactly, and
// what a filter from outside the catalogue gives.
#include "styled/styled_filters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "filters/catalogue.h"
#include "filters/text_encoding.h"
#include "tests/styled/irc_notation.h"

namespace qv::styled::test {
namespace {

using Chars = std::vector<StyledChar>;

bool IsLineEnd(char32_t c) {
    return c == U'\r' || c == U'\n';
}

std::u32string Codes(const Chars& chars) {
    std::u32string codes;
    for (const StyledChar& c : chars) codes.push_back(c.code);
    return codes;
}

Chars Strip(const Chars& chars) {
    Chars plain;
    for (const StyledChar& c : chars) plain.push_back({c.code, Style{}});
    return plain;
}

// `text` in runs of one to four characters of a look each; line ends plain.
Chars Coloured(std::u32string_view text, unsigned seed) {
    std::mt19937 engine(seed);
    auto number = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine);
    };
    Chars art;
    Style look;
    int left = 0;
    for (char32_t c : text) {
        if (left-- == 0) {
            left = number(0, 3);
            look = Style{static_cast<Colour>(number(0, 99)), static_cast<Colour>(number(0, 99)),
                         static_cast<std::uint8_t>(number(0, 3) == 0 ? kBold | kReverse : 0)};
        }
        art.push_back({c, IsLineEnd(c) ? Style{} : look});
    }
    return art;
}

// The characters the byte filter gives: each character beyond Windows-1252
// is written as a capital letter of its own (the arts hold no other
// capitals), and the filter's capitals are read back as those characters.
std::u32string ByteFilterCodes(const Filter& filter, std::u32string_view text) {
    std::u32string beyond;
    std::string bytes;
    for (char32_t c : text) {
        const int byte = Windows1252Byte(c);
        if (byte >= 0) {
            bytes += static_cast<char>(byte);
            continue;
        }
        std::size_t k = beyond.find(c);
        if (k == std::u32string::npos) {
            k = beyond.size();
            beyond += c;
        }
        EXPECT_LT(k, 26u);
        bytes += static_cast<char>('A' + k);
    }
    std::u32string codes;
    for (char b : ApplyToArtLines(filter, bytes)) {
        const auto byte = static_cast<unsigned char>(b);
        const bool stand = byte >= 'A' && byte < 'A' + beyond.size();
        codes += stand ? beyond[byte - 'A'] : Windows1252Character(byte);
    }
    return codes;
}

// Small arts that hold what the filters look for: edges of macrons and
// underscores, gaps of spaces beside vertical lines, slants, brackets, the
// marks the filters trade.
const std::u32string_view kArts[] = {
    U"  ___   ¯¯¯¯¯¯ |      |\r\n/ \\ (o) [¦] {;} ,´ `, : «» ‹› <>\r\n'  |   |__¯¯¯_",
    U" ¯¯¯|\n   /\r_ _ _\n\n|¯¯ ¦¯¯\r",
    U"▀▀¯¯¯▄ |   ▒|\r\n / ▀ \\ \u3000 (█)\n¯▀¯¯¯ ___😀___\r| │ |\u0080   |",
    U"¯¯▀¯¯¯¯\r\n▀\r\n",
    U"",
};

// Characters that random arts are made of.
const std::u32string kArtChars = U" ¯_|¦/\\()[]{}«»‹›<>'`´,.:;·¨-=^v°º*\"";
const std::u32string kBeyond = U"▀▄█░▒\u3000😀│\u0080";

std::u32string RandomText(std::mt19937& engine, bool beyond) {
    auto number = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine);
    };
    auto pick = [&](const std::u32string& from) {
        return from[static_cast<std::size_t>(number(0, static_cast<int>(from.size()) - 1))];
    };
    std::u32string text;
    const int length = number(0, 60);
    while (static_cast<int>(text.size()) < length) {
        const int kind = number(0, 9);
        if (kind == 0) {
            text += number(0, 1) ? U"\r\n" : (number(0, 1) ? U"\r" : U"\n");
        } else if (kind == 1 && beyond) {
            text += pick(kBeyond);
        } else {
            text.append(static_cast<std::size_t>(number(1, kind >= 6 ? 7 : 2)), pick(kArtChars));
        }
    }
    return text;
}

std::vector<std::u32string> Arts() {
    std::vector<std::u32string> arts(std::begin(kArts), std::end(kArts));
    std::mt19937 engine(26);
    for (int i = 0; i < 40; ++i) arts.push_back(RandomText(engine, i % 2 == 1));
    return arts;
}

TEST(StyledFilters, EveryFilterGivesTheCharactersOfItsByteFilter) {
    const std::vector<std::u32string> arts = Arts();
    for (const Filter& filter : FilterCatalogue()) {
        for (std::size_t i = 0; i < arts.size(); ++i) {
            SCOPED_TRACE(std::string(filter.caption) + ", art " + std::to_string(i));
            const Chars coloured = Coloured(arts[i], static_cast<unsigned>(i));
            const Chars filtered = ApplyStyled(filter, coloured);
            EXPECT_EQ(Codes(filtered), ByteFilterCodes(filter, arts[i]));
            // Art of plain Windows-1252 characters goes through the byte
            // filter itself; the checks together make its result the byte
            // filter's character for character.
            EXPECT_EQ(Strip(filtered), ApplyStyled(filter, Strip(coloured)));
        }
    }
}

TEST(StyledFilters, ALookWornByEveryCharacterStaysOnEveryCharacter) {
    const Style look{4, 1, kBold | kUnderline};
    const std::vector<std::u32string> arts = Arts();
    for (const Filter& filter : FilterCatalogue()) {
        const bool indent = filter.caption == "Indent";
        for (std::size_t i = 0; i < arts.size(); ++i) {
            SCOPED_TRACE(std::string(filter.caption) + ", art " + std::to_string(i));
            Chars art;
            for (char32_t c : arts[i]) art.push_back({c, IsLineEnd(c) ? Style{} : look});
            const Chars filtered = ApplyStyled(filter, art);
            bool lineStart = true;
            for (std::size_t j = 0; j < filtered.size(); ++j) {
                const bool plain = IsLineEnd(filtered[j].code) || (indent && lineStart);
                EXPECT_EQ(filtered[j].style, plain ? Style{} : look) << "at " << j;
                lineStart = IsLineEnd(filtered[j].code);
            }
        }
    }
}

TEST(StyledFilters, LooksGoWithTheCharactersTheyCameFrom) {
    const Style red = Look(4);
    const Style blue = Look(2, kNoColour, kBold);
    const Style green = Look(3, 1);
    const Style plain = Look();
    struct Case {
        std::string_view filter;
        StyledLine art;
        StyledLine expected;
    };
    const Case cases[] = {
        // One character replaced by several gives them all its look; what
        // the filter does not name stays as it is.
        {"Ghost", Line({{U"¯", red}, {U"/", blue}, {U"▀", green}, {U"|", plain}}),
         Line({{U"¨¨", red}, {U".·", blue}, {U"▀", green}, {U":", plain}})},
        // An occurrence's looks spread over its replacement in order.
        {"Bubble Top 1", Line({{U"¯", red}, {U"¯", blue}, {U"¯", green}}),
         Line({{U"°'", red}, {U"°'", blue}, {U"°'", green}})},
        {"Lighten", Line({{U"/", red}, {U" ", green}}), Line({{U",", red}, {U"´", green}})},
        // What stays the same at an end of the replacement keeps its look.
        {"Electric", Line({{U"   ", blue}, {U"   ", green}, {U"|", red}}),
         Line({{U"--^", blue}, {U"v^", green}, {U"|", red}})},
        {"Rounded Top", Line({{U"|", red}, {U"¯", blue}, {U"¯", green}}),
         Line({{U"|", red}, {U"'˜", blue}, {U"¯", green}})},
        {"Shadow", Line({{U" ", green}, {U"|", red}, {U" ", blue}}),
         Line({{U";", green}, {U"|", red}, {U";", blue}})},
        {"Smear", Line({{U"   ", green}, {U"/", red}, {U" |", blue}}),
         Line({{U".:;", green}, {U"/", red}, {U";¦", blue}})},
        // Removed characters take their looks along; one beyond
        // Windows-1252 is not a space.
        {"Destroy", Line({{U"a b", red}, {U"\u3000", green}, {U" ▀", blue}}),
         Line({{U"ab", red}, {U"\u3000", green}, {U"▀", blue}})},
        // Mirrors and line filters move looks with their characters; each
        // line keeps its own end.
        {"Reverse",
         Line({{U"(a", red},
               {U"▀", green},
               {U"\r\n", plain},
               {U"<", blue},
               {U"\n", plain},
               {U"»x", green}}),
         Line({{U"▀", green},
               {U"a)", red},
               {U"\r\n", plain},
               {U">", blue},
               {U"\n", plain},
               {U"x«", green}})},
        {"Stretch", Line({{U"a", red}, {U"▀", green}, {U"\r", plain}, {U"/", blue}}),
         Line({{U"aa", red}, {U"▀▀", green}, {U"\r", plain}, {U"//", blue}})},
        // Indent's space comes from no character: plain.
        {"Indent", Line({{U"ab", red}, {U"\r\n", plain}, {U"▀", green}, {U"\n", plain}}),
         Line({{U" ", plain}, {U"ab", red}, {U"\r\n ", plain}, {U"▀", green}, {U"\n ", plain}})},
        {"Un-Indent", Line({{U"▀a", red}, {U"\r\r", plain}, {U"bc", green}}),
         Line({{U"a", red}, {U"\r\r", plain}, {U"c", green}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        const Filter* filter = FindFilter(c.filter);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(ApplyStyled(*filter, c.art), c.expected);
    }
}

TEST(StyledFilters, AFilterOfNoKnownKindGivesItsByteResultPlain) {
    const Filter shout{"Shout", "sh", FilterMenu::MoreFilters,
                       [](std::string_view art) { return std::string(art) + "!"; }};
    EXPECT_EQ(ApplyStyled(shout, Line({{U"▀", Look(4)}, {U"a", Look(2)}})),
              Line({{U"?a!", Look()}}));
}

}  // namespace
}  // namespace qv::styled::test
