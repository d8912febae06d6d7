// The real filters against the plain literal model (literal_model.h) on
// random art: every catalogue filter, ReplaceString with random find strings,
// random chains of steps, and the line splitting and character work of the
// line filters.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filters/catalogue.h"
#include "filters/lines_internal.h"
#include "filters/reverse.h"
#include "filters/smear.h"
#include "filters/stretch.h"
#include "filters/substitution.h"
#include "tests/filters/literal_model.h"

namespace qv::test {
namespace {

// Bytes that art is made of, line breaks and letters of both cases among them.
const std::string kArtBytes =
    " \xAF_|\xA6/\\()[]{}\xAB\xBB\x8B\x9B<>'`\xB4,.:;\xB7\xA8-=^v\xB0\xBA*\"\r\n";
// Every case pair of Windows-1252 (Z/z, the four pairs outside C0-FF, the
// ends of C0-DE / E0-FE) and three bytes without a pair (D7, F7, DF).
const std::string kLetters =
    "aAzZ\xE9\xC9\x9A\x8A\x9C\x8C\x9E\x8E\x9F\xFF\xC0\xE0\xDE\xFE\xD7\xF7\xDF";

class RandomArt {
public:
    explicit RandomArt(unsigned seed) : engine_(seed) {}

    int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }

    char Byte(const std::string& from) {
        return from[static_cast<std::size_t>(Number(0, static_cast<int>(from.size()) - 1))];
    }

    // Runs of bytes, often repeated ones (edges of macrons and underscores,
    // gaps of spaces), with stray CRs and LFs and a few letters.
    std::string Text(int maxLength) {
        std::string text;
        const int length = Number(0, maxLength);
        while (static_cast<int>(text.size()) < length) {
            const int kind = Number(0, 9);
            if (kind == 0) {
                text += Byte(kLetters);
            } else if (kind == 1) {
                text += Number(0, 1) ? "\r\n" : (Number(0, 1) ? "\r" : "\n");
            } else {
                text.append(static_cast<std::size_t>(Number(1, kind >= 7 ? 8 : 2)),
                            Byte(kArtBytes));
            }
        }
        return text;
    }

    // A short string from a small alphabet, so that it occurs often.
    std::string Short(int minLength, int maxLength, const std::string& alphabet) {
        std::string s;
        const int length = Number(minLength, maxLength);
        for (int i = 0; i < length; ++i) s += Byte(alphabet);
        return s;
    }

private:
    std::mt19937 engine_;
};

std::string Show(const std::string& s) {
    std::string shown;
    static const char* const kHex = "0123456789ABCDEF";
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            shown += c;
        } else {
            shown += "<";
            shown += kHex[b >> 4];
            shown += kHex[b & 15];
            shown += ">";
        }
    }
    return "\"" + shown + "\"";
}

TEST(Differential, EveryCatalogueFilterMatchesTheModel) {
    RandomArt random(20261213);
    for (int round = 0; round < 3000; ++round) {
        const std::string art = random.Text(round % 10 == 0 ? 400 : 80);
        for (const Filter& filter : FilterCatalogue()) {
            int modelPumps = 0;
            int pumps = 0;
            const std::optional<std::string> expected =
                model::ApplyFilter(filter.caption, art, [&] { ++modelPumps; });
            ASSERT_TRUE(expected) << "no model for " << filter.caption;
            const EventPump pump = [&] { ++pumps; };
            const std::string actual =
                filter.applyPumped ? filter.applyPumped(art, pump) : filter.apply(art);
            ASSERT_EQ(actual, *expected) << filter.caption << " of " << Show(art);
            ASSERT_EQ(pumps, modelPumps) << filter.caption << " of " << Show(art);
        }
        // Smear's one pass against its steps run through the engine.
        ASSERT_EQ(Smear(art), RunSubstitutionSteps(art, model::SmearSteps())) << Show(art);
    }
}

TEST(Differential, ReplaceStringMatchesTheModel) {
    RandomArt random(7);
    const std::string findAlphabet = " \xAF_|/\r\n" + kLetters;
    for (int round = 0; round < 20000; ++round) {
        const std::string text = random.Text(round % 10 == 0 ? 300 : 60);
        const int kind = random.Number(0, 3);
        const std::string find = kind == 0   ? random.Short(1, 4, " \xAF")
                                 : kind == 1 ? random.Short(1, 2, kLetters)
                                             : random.Short(1, 3, findAlphabet);
        const std::string replacement = random.Short(0, 5, findAlphabet);
        ASSERT_EQ(ReplaceString(text, find, replacement),
                  model::ReplaceString(text, find, replacement))
            << "text " << Show(text) << " find " << Show(find) << " replacement "
            << Show(replacement);
    }
}

// What each filter says of its line breaks holds: the filter of a text cut
// at a break is the filters of the two sides joined by the break as the
// filter leaves it. A long art may then be filtered a piece at a time.
TEST(Differential, EveryFilterCanBeCutAtALineBreak) {
    RandomArt random(15);
    for (int round = 0; round < 2000; ++round) {
        const std::string before = random.Text(60), after = random.Text(60);
        for (const Filter& filter : FilterCatalogue()) {
            const bool rebuilt = filter.breaks == LineBreaks::Rebuilt;
            for (char cut : {'\r', '\n'}) {
                if (rebuilt && cut == '\n') continue;  // an LF ends no line there
                const std::string joint = rebuilt ? "\r\n" : std::string(1, cut);
                ASSERT_EQ(filter.apply(before + cut + after),
                          filter.apply(before) + joint + filter.apply(after))
                    << filter.caption << " of " << Show(before) << " and " << Show(after);
            }
        }
    }
}

// Chains mixing single-byte steps (one pass for a run of them, expansions
// included) with longer ones, letters included, so that steps feed each other.
TEST(Differential, RandomChainsMatchTheModel) {
    RandomArt random(99);
    const std::string alphabet = " \xAF|/;:aA\xE9\xC9";
    for (int round = 0; round < 5000; ++round) {
        const std::string text = random.Text(round % 10 == 0 ? 300 : 60);
        std::vector<std::string> strings;
        std::vector<SubstitutionStep> steps;
        const int count = random.Number(1, 7);
        strings.reserve(2 * static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            strings.push_back(random.Short(1, random.Number(0, 2) ? 1 : 3, alphabet));
            strings.push_back(random.Short(0, random.Number(0, 1) ? 1 : 4, alphabet));
        }
        for (int i = 0; i < count; ++i)
            steps.push_back({strings[2 * static_cast<std::size_t>(i)],
                             strings[2 * static_cast<std::size_t>(i) + 1]});
        std::string chain;
        for (const SubstitutionStep& step : steps)
            chain +=
                Show(std::string(step.find)) + "->" + Show(std::string(step.replacement)) + " ";
        ASSERT_EQ(RunSubstitutionSteps(text, steps), model::RunSteps(text, steps))
            << "text " << Show(text) << " steps " << chain;
    }
}

// The line filters split the art once instead of fetching line after line:
// the lines they get are the model's GetLine of the art with CR LF appended,
// all but the empty last one. On one line, Stretch doubles what the model's
// DoubleChars doubles, and Reverse gives the model's ReverseString with the
// mirror pairs exchanged by SwapStrings.
TEST(Differential, LineHelpersMatchTheModel) {
    RandomArt random(3);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = random.Text(60);
        const std::string extended = text + "\r\n";
        std::vector<std::string> lines;
        std::string scratch;
        filters_internal::ForEachLine(
            text, scratch, [&](std::string_view line, std::size_t) { lines.emplace_back(line); });
        const std::int32_t count = model::CountLines(extended) - 1;
        ASSERT_EQ(static_cast<std::int32_t>(lines.size()), count) << Show(text);
        for (std::int32_t n = 1; n <= count; ++n)
            ASSERT_EQ(lines[static_cast<std::size_t>(n - 1)], model::GetLine(extended, n))
                << Show(text) << " line " << n;

        const std::string line = model::GetLine(text, 1);
        ASSERT_EQ(Stretch(line), model::DoubleChars(line)) << Show(line);
        std::string mirrored = model::ReverseString(line);
        for (const auto& [a, b] :
             {std::pair{"/", "\\"}, std::pair{"[", "]"}, std::pair{"{", "}"}, std::pair{"(", ")"},
              std::pair{"\xAB", "\xBB"}, std::pair{"\x8B", "\x9B"}, std::pair{"<", ">"}})
            mirrored = model::SwapStrings(mirrored, a, b);
        ASSERT_EQ(Reverse(line), mirrored) << Show(line);
    }
}

}  // namespace
}  // namespace qv::test
