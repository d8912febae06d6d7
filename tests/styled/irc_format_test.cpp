// IRC formatting a line at a time: what each code does to the characters
// after it, what the encoder writes, that writing and reading give back the
// line on random lines, and that no shorter codes would do (an exhaustive
// search of every shorter string of codes and digits).
#include "styled/irc_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "styled/irc_format_internal.h"
#include "styled/irc_palette.h"
#include "tests/styled/irc_notation.h"

namespace qv::styled::test {
namespace {

// A short alias used to fill the colour slots that Look leaves unset.
constexpr Colour kNone = kNoColour;

struct DecodeCase {
    const char* what;
    std::u32string_view text;  // in the notation
    StyledLine line;
    // How many 24-bit colour codes the decoder should report in DecodeNotes.
    std::size_t hexColours = 0;
};

TEST(IrcFormat, DecodesEachCode) {
    const Style red = Look(4);
    const Style redOnBlack = Look(4, 1);
    // "^C123" reads at most two digits, 12, so the 3 is text. That limit is why the encoder pads
    // colours before a digit.
    const DecodeCase cases[] = {
        // Colours and their digits.
        {"a foreground and a background, ended by 03 alone", U"^C4,1ab^Cc",
         Line({{U"ab", redOnBlack}, {U"c", Look()}})},
        {"two digits at most: the third is text", U"^C123", Line({{U"3", Look(12)}})},
        {"a leading zero", U"^C0412", Line({{U"12", red}})},
        {"00 is white, not no colour", U"^C00a", Line({{U"a", Look(0)}})},
        {"a background of two digits, then a digit of text", U"^C4,123",
         Line({{U"3", Look(4, 12)}})},
        {"a comma with no digit after it is text", U"^C4,x", Line({{U",x", red}})},
        {"a comma at the line's end is text", U"^C4,", Line({{U",", red}})},
        {"a foreground alone keeps the background", U"^C4,1a^C5b",
         Line({{U"a", redOnBlack}, {U"b", Look(5, 1)}})},
        {"03 alone ends both colours; a comma and digit after it are text", U"^C4,1a^C,1b",
         Line({{U"a", redOnBlack}, {U",1b", Look()}})},
        {"03 alone keeps the switches", U"^B^C4a^Cb",
         Line({{U"a", Look(4, kNone, kBold)}, {U"b", Look(kNone, kNone, kBold)}})},
        {"99 is no colour, as foreground and as background", U"^C4,1a^C99b^C99,99c^C4,99d",
         Line({{U"a", redOnBlack}, {U"b", Look(kNone, 1)}, {U"c", Look()}, {U"d", red}})},
        // Switches and the reset.
        {"toggles inside a run", U"a^Bb^Ic^Bd^Ie^U^S^Rf^U^S^Rg",
         Line({{U"a", Look()},
               {U"b", Look(kNone, kNone, kBold)},
               {U"c", Look(kNone, kNone, kBold | kItalic)},
               {U"d", Look(kNone, kNone, kItalic)},
               {U"e", Look()},
               {U"f", Look(kNone, kNone, kUnderline | kStrikethrough | kReverse)},
               {U"g", Look()}})},
        {"0F resets colours and switches", U"^B^I^C4,1a^Ob",
         Line({{U"a", Look(4, 1, kBold | kItalic)}, {U"b", Look()}})},
        {"monospace is ignored", U"a^Qb", Line({{U"ab", Look()}})},
        {"codes at the line's end change nothing", U"ab^C4,1^B^O^C", Line({{U"ab", Look()}})},
        {"only codes: an empty line", U"^C4^B", Line({})},
        // 24-bit colours.
        {"a 24-bit foreground, the nearest of the 99", U"^DFF0000a", Line({{U"a", red}}), 1},
        {"a 24-bit foreground and background", U"^Dff0000,0000FCa", Line({{U"a", Look(4, 12)}}), 1},
        {"an off-palette colour", U"^D00FF01a", Line({{U"a", Look(56)}}), 1},
        {"a background that is not six hex digits is text", U"^DFF0000,zzb", Line({{U",zzb", red}}),
         1},
        {"04 without six hex digits ends the colours", U"^C4,1a^DFF00b",
         Line({{U"a", redOnBlack}, {U"FF00b", Look()}})},
        // Characters beyond Windows-1252.
        {"half blocks and an emoji", U"^C4,1\u2580\u2584^C12\U0001F600",
         Line({{U"\u2580\u2584", redOnBlack}, {U"\U0001F600", Look(12, 1)}})},
    };
    for (const DecodeCase& c : cases) {
        DecodeNotes notes;
        // A fresh DecodeNotes per case, so the hexColours count is only that case's.
        EXPECT_EQ(DecodeIrcLine(Irc(c.text), &notes), c.line) << c.what;
        EXPECT_EQ(notes.hexColours, c.hexColours) << c.what;
    }
}

struct EncodeCase {
    const char* what;
    StyledLine line;
    std::u32string_view text;  // in the notation
};

TEST(IrcFormat, EncodesWithTheFewestCodes) {
    const Style red = Look(4);
    const Style bold = Look(kNone, kNone, kBold);
    // ^C41 would read as colour 41, which is why a red "1" needs ^C04. ",5" after ^C4 would read
    // as background 5, so a bold pair parts them, while a comma followed by a non-digit needs
    // nothing.
    const EncodeCase cases[] = {
        {"plain text is itself", Line({{U"a,1 b", Look()}}), U"a,1 b"},
        {"one code a run; a reset is the shortest way back", Line({{U"ab", red}, {U"c", Look()}}),
         U"^C4ab^Oc"},
        {"a digit after a colour takes two digits", Line({{U"1", red}}), U"^C041"},
        {"a colour of two digits needs no padding", Line({{U"1", Look(12)}}), U"^C121"},
        {"a background's digits are padded too", Line({{U"1", Look(4, 1)}}), U"^C4,011"},
        {"a toggle parts the digits from the text", Line({{U"1", Look(4, kNone, kBold)}}),
         U"^C4^B1"},
        {"a comma with no digit after a foreground needs nothing", Line({{U",x", red}}), U"^C4,x"},
        {"a comma and a digit after a foreground: a bold pair parts them", Line({{U",5", red}}),
         U"^C4^B^B,5"},
        {"a comma and a digit after a foreground and background", Line({{U",5", Look(4, 1)}}),
         U"^C4,1,5"},
        {"a comma whose digit has another look meets a code", Line({{U",", red}, {U"5", Look()}}),
         U"^C4,^O5"},
        {"only the foreground changes", Line({{U"a", Look(4, 1)}, {U"b", Look(5, 1)}}),
         U"^C4,1a^C5b"},
        {"no colour again but the switches kept: reset and bold again",
         Line({{U"a", Look(4, kNone, kBold)}, {U"1", bold}}), U"^C4^Ba^O^B1"},
        {"03 alone where no digit follows", Line({{U"a", Look(4, 1, kBold)}, {U"b", bold}}),
         U"^C4,1^Ba^Cb"},
        {"99 to clear the foreground alone", Line({{U"a", Look(4, 1)}, {U"b", Look(kNone, 1)}}),
         U"^C4,1a^C99b"},
        {"toggles as the switches change",
         Line({{U"a", bold}, {U"b", Look(kNone, kNone, kBold | kItalic)}, {U"c", Look()}}),
         U"^Ba^Ib^Oc"},
        {"a space between two runs of one look needs nothing",
         Line({{U"\u2580 \u2584", Look(4, 1)}}), U"^C4,1\u2580 \u2584"},
        {"formatting codes as characters are left out",
         Line({{U"a\x03"
                U"1",
                Look()}}),
         U"a1"},
    };
    for (const EncodeCase& c : cases) {
        const std::u32string encoded = EncodeIrcLine(c.line);
        // Both sides are compared in the notation, so a failure prints readable codes.
        EXPECT_EQ(Notation(encoded), Notation(c.text)) << c.what;
    }
}

// Random lines: characters that meet the codes' rules (digits, commas),
// blocks, spaces and characters beyond the BMP, in runs of random looks
// drawn from a few colours.
StyledLine RandomLine(std::mt19937& random, std::size_t length) {
    // Digits and commas are included because they can merge with a colour code's digits.
    // Characters beyond the BMP test that positions are counted in code points.
    static constexpr char32_t kCharacters[] = {U'0',      U'1',      U'9',      U',',
                                               U' ',      U'a',      U'#',      U'\u2580',
                                               U'\u2584', U'\u2588', U'\u00e9', U'\U0001F600'};
    static constexpr Colour kColours[] = {kNoColour, 0, 1, 4, 9, 12, 52, 98};
    std::uniform_int_distribution<std::size_t> character(0, std::size(kCharacters) - 1);
    std::uniform_int_distribution<std::size_t> colour(0, std::size(kColours) - 1);
    std::uniform_int_distribution<int> switches(0, kAllSwitches);
    std::uniform_int_distribution<int> change(0, 3);
    StyledLine line;
    Style style;
    for (std::size_t i = 0; i < length; ++i) {
        // A new look starts with chance 1/4 per character, and only 1/4 of new looks get random
        // switches, so runs are several characters long on average.
        if (change(random) == 0) {
            style.fg = kColours[colour(random)];
            style.bg = kColours[colour(random)];
            style.switches = change(random) == 0 ? static_cast<std::uint8_t>(switches(random)) : 0;
        }
        line.push_back({kCharacters[character(random)], style});
    }
    return line;
}

// A plain encoder to compare with: every run of one look starts with a reset
// and the whole look, its colours in two digits.
std::size_t PerRunLength(const StyledLine& line) {
    // Each run costs 1 for ^O, 6 for ^C with two two-digit colours and a comma when either colour
    // is set, and 1 per switch. Each character adds 1. For example, a red bold "ab" costs 1 + 6 +
    // 1 + 2 = 10.
    std::size_t length = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i == 0 || line[i].style != line[i - 1].style) {
            const Style s = line[i].style;
            length += 1;  // 0F
            if (s.fg != kNoColour || s.bg != kNoColour) length += 6;
            // Counts each switch bit up to kReverse, taking the switches as single bits below that
            // one.
            for (int bit = 1; bit <= kReverse; bit <<= 1) length += (s.switches & bit) != 0;
        }
        ++length;
    }
    return length;
}

TEST(IrcFormat, RandomLinesComeBackAndTakeNoMoreThanARunEncoding) {
    // A fixed seed makes failures repeatable. Lengths cycle 0 to 39, so the empty line is covered.
    std::mt19937 random(2026);
    for (int round = 0; round < 3000; ++round) {
        const StyledLine line = RandomLine(random, static_cast<std::size_t>(round % 40));
        const std::u32string encoded = EncodeIrcLine(line);
        ASSERT_EQ(DecodeIrcLine(encoded), line) << Notation(encoded);
        ASSERT_LE(encoded.size(), PerRunLength(line)) << Notation(encoded);
    }
}

// Every string of `length` symbols from `alphabet`, in turn, to `visit`;
// stops when it returns true.
template <typename Visit>
bool AnyString(std::u32string_view alphabet, std::size_t length, Visit visit) {
    // Counts like an odometer, position 0 fastest, and visits alphabet.size() to the power length
    // strings. Length 0 visits the empty string once, then returns false.
    std::vector<std::size_t> digits(length, 0);
    std::u32string s(length, alphabet[0]);
    for (;;) {
        if (visit(s)) return true;
        std::size_t k = 0;
        // Positions that roll over reset to the first symbol and carry into the next one.
        while (k < length && ++digits[k] == alphabet.size()) {
            digits[k] = 0;
            s[k] = alphabet[0];
            ++k;
        }
        if (k == length) return false;
        s[k] = alphabet[digits[k]];
    }
}

// Since every character's look is fixed, a line's codes are shortest when
// the codes before each character are: for each character, every shorter
// string of codes, digits and commas put in their place is tried, and none
// may give back the line.
TEST(IrcFormat, NoShorterCodesGiveTheSameLine) {
    const Style red = Look(4);
    const std::vector<StyledLine> lines = {
        Line({{U"ab", red}, {U"c", Look()}}),
        Line({{U"1", red}, {U"2", Look(12)}, {U"3", Look()}}),
        Line({{U",1", red}, {U",", Look(12, 4)}, {U"1", Look(12, 4, kBold)}}),
        Line({{U"a", Look(4, 12, kBold)}, {U"1", Look(kNone, kNone, kBold)}, {U",", Look()}}),
        Line({{U"a", Look(4, 12)}, {U"b", Look(kNone, 12)}, {U"c", Look(12, 12)}}),
        Line({{U"a", Look(12, 4, kUnderline)}, {U",4", Look(12, 4)}, {U"1", Look(kNone, 4)}}),
        Line({{U"9", Look(kNone, kNone, kBold | kUnderline)}, {U"9", Look(4)}, {U"x", Look()}}),
    };
    // The codes and digits of the colours the lines use, and the comma.
    const std::u32string alphabet = Irc(U"^B^U^O^C,01249");
    // Reused across every call. decoded is cleared each time, but notes keeps accumulating, which
    // nothing here reads.
    StyledLine decoded;
    DecodeNotes notes;
    for (const StyledLine& line : lines) {
        const std::u32string encoded = EncodeIrcLine(line);
        ASSERT_EQ(DecodeIrcLine(encoded), line) << Notation(encoded);
        // Where each character is in the encoded line: where the decoder
        // first gives it.
        std::vector<std::size_t> place;
        // A character's place is the shortest prefix whose decode first yields it, so everything
        // between places is codes.
        for (std::size_t p = 0; p < encoded.size(); ++p) {
            if (DecodeIrcLine(std::u32string_view(encoded).substr(0, p + 1)).size() > place.size())
                place.push_back(p);
        }
        ASSERT_EQ(place.size(), line.size());
        std::size_t at = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The number of code symbols between the previous character and this one. Only strings
            // shorter than this are tried in their place.
            const std::size_t codes = place[i] - at;
            const std::u32string before = encoded.substr(0, at);
            const std::u32string after = encoded.substr(place[i]);
            for (std::size_t shorter = 0; shorter < codes; ++shorter) {
                const bool found = AnyString(alphabet, shorter, [&](const std::u32string& s) {
                    decoded.clear();
                    // Only the gap before character i changes; the encoded text before and after
                    // it stays as the encoder wrote it.
                    AppendDecodedIrcLine(before + s + after, decoded, notes);
                    return decoded == line;
                });
                EXPECT_FALSE(found)
                    << "a shorter change before character " << i << " of " << Notation(encoded);
            }
            // The next gap starts right after this character.
            at = place[i] + 1;
        }
    }
}

// ---- For the eye ----

TEST(IrcFormat, EncodesForTheEyeWhatIsSeen) {
    // For the eye, a colour that can't be seen may be chosen freely. Examples are a plain space's
    // foreground and a full block's background. Only what LooksTheSame compares must survive.
    const Style red = Look(4);
    const Style redOnBlack = Look(4, 1);
    const EncodeCase cases[] = {
        {"a space takes the colour around it", Line({{U"a", red}, {U" ", Look()}, {U"b", red}}),
         U"^C4a b"},
        {"a space on a background keeps it",
         Line({{U"a", redOnBlack}, {U" ", Look(kNoColour, 1)}, {U"b", redOnBlack}}), U"^C4,1a b"},
        {"an underlined space shows its colour",
         Line({{U"a", Look(4, kNoColour, kUnderline)},
               {U" ", Look(kNoColour, kNoColour, kUnderline)},
               {U"b", Look(4, kNoColour, kUnderline)}}),
         U"^C4^Ua^C ^C4b"},
        {"a full block's background is not seen",
         Line({{U"a", redOnBlack}, {U"\u2588", red}, {U"b", redOnBlack}}), U"^C4,1a\u2588b"},
        {"a full block needs no background at the start",
         Line({{U"\u2588", Look(4, 12)}, {U"a", red}}), U"^C4\u2588a"},
        {"reversed, a space's foreground is its paper",
         Line({{U"a", Look(4, 1, kReverse)}, {U" ", Look(4, kNoColour, kReverse)}}), U"^C4,1^Ra "},
        {"a trailing space needs no colour of its own", Line({{U"ab", red}, {U" ", Look()}}),
         U"^C4ab "},
    };
    for (const EncodeCase& c : cases) {
        // The exact cases above compare looks field by field. Here the encoder may use any unseen
        // colour that shortens the codes.
        const std::u32string encoded = EncodeIrcLineForTheEye(c.line);
        EXPECT_EQ(Notation(encoded), Notation(c.text)) << c.what;
    }
}

// Every way to fill the unseen colours of a line with the colours it uses
// (or none), each written by the exact encoder: the shortest of them.
std::size_t ShortestForTheEye(const StyledLine& line) {
    // Candidate colours for unseen fields are no colour plus every colour the line uses.
    std::vector<Colour> colours = {kNoColour};
    for (const StyledChar& c : line) {
        for (Colour v : {c.style.fg, c.style.bg}) {
            if (std::find(colours.begin(), colours.end(), v) == colours.end()) colours.push_back(v);
        }
    }
    // The free fields: cell and which field.
    std::vector<std::pair<std::size_t, bool>> fields;
    // A field counts as unseen when changing it, to 1 or to 2 if it is already 1, still
    // LooksTheSame.
    for (std::size_t i = 0; i < line.size(); ++i) {
        StyledChar other = line[i];
        other.style.fg = other.style.fg == 1 ? 2 : 1;
        if (LooksTheSame(line[i], other)) fields.push_back({i, true});
        other = line[i];
        other.style.bg = other.style.bg == 1 ? 2 : 1;
        if (LooksTheSame(line[i], other)) fields.push_back({i, false});
    }
    // The exact encoding is the baseline, since the line as given is one of the fillings.
    std::size_t best = EncodeIrcLine(line).size();
    std::vector<std::size_t> pick(fields.size(), 0);
    StyledLine filled = line;
    // Tries every filling of the unseen fields, colours.size() to the power fields.size() of them.
    // The short lines the callers use keep this small.
    for (;;) {
        for (std::size_t f = 0; f < fields.size(); ++f) {
            Style& s = filled[fields[f].first].style;
            (fields[f].second ? s.fg : s.bg) = colours[pick[f]];
        }
        best = std::min(best, EncodeIrcLine(filled).size());
        std::size_t f = 0;
        while (f < fields.size() && ++pick[f] == colours.size()) pick[f++] = 0;
        if (f == fields.size()) return best;
    }
}

// Lines of 1 to 7 characters keep the exhaustive search small. Spaces and full blocks are listed
// twice to make unseen colours common.
TEST(IrcFormat, ForTheEyeLooksTheSameAndIsNeverLongerThanAnExactSearch) {
    static constexpr char32_t kCharacters[] = {U' ', U' ', U'\u2588', U'\u2588', U'a', U'1', U','};
    static constexpr Colour kColours[] = {kNoColour, 4, 12, 0};
    static constexpr std::uint8_t kSwitches[] = {0, 0, 0, kUnderline, kReverse, kBold};
    std::mt19937 random(27);
    std::uniform_int_distribution<std::size_t> character(0, std::size(kCharacters) - 1);
    std::uniform_int_distribution<std::size_t> colour(0, std::size(kColours) - 1);
    std::uniform_int_distribution<std::size_t> switches(0, std::size(kSwitches) - 1);
    for (int round = 0; round < 400; ++round) {
        StyledLine line;
        const std::size_t length = 1 + static_cast<std::size_t>(round % 7);
        for (std::size_t i = 0; i < length; ++i) {
            line.push_back({kCharacters[character(random)],
                            Look(kColours[colour(random)], kColours[colour(random)],
                                 kSwitches[switches(random)])});
        }
        const std::u32string encoded = EncodeIrcLineForTheEye(line);
        const StyledLine back = DecodeIrcLine(encoded);
        ASSERT_EQ(back.size(), line.size()) << Notation(encoded);
        for (std::size_t i = 0; i < line.size(); ++i)
            ASSERT_TRUE(LooksTheSame(line[i], back[i])) << i << " in " << Notation(encoded);
        ASSERT_LE(encoded.size(), ShortestForTheEye(line)) << Notation(encoded);
    }
}

// The search for the eye trying every colour a line uses in each unseen
// colour: the shortest such line.
std::size_t SearchingEveryColour(const StyledLine& line) {
    // Runs the encoder's own search with Candidates::EveryColour, a wider set of candidates, to
    // compare against the default.
    std::u32string out;
    internal::AppendIrcLineForTheEye(line, out, internal::Candidates::EveryColour);
    return out.size();
}

// On longer lines than the exhaustive test allows, output must be no longer than the every-colour
// search or the exact encoder, and must decode to what looks the same.
TEST(IrcFormat, ForTheEyeOnRandomLinesIsNeverLongerThanExactNorThanSearchingEveryColour) {
    std::mt19937 random(2027);
    for (int round = 0; round < 1000; ++round) {
        const StyledLine line = RandomLine(random, static_cast<std::size_t>(round % 60));
        const std::u32string encoded = EncodeIrcLineForTheEye(line);
        ASSERT_LE(encoded.size(), SearchingEveryColour(line)) << Notation(encoded);
        const StyledLine back = DecodeIrcLine(encoded);
        ASSERT_EQ(back.size(), line.size()) << Notation(encoded);
        for (std::size_t i = 0; i < line.size(); ++i)
            ASSERT_TRUE(LooksTheSame(line[i], back[i])) << i << " in " << Notation(encoded);
        ASSERT_LE(encoded.size(), EncodeIrcLine(line).size()) << Notation(encoded);
    }
}

}  // namespace
}  // namespace qv::styled::test
