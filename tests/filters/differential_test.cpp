// The real filters against the plain literal model (literal_model.h) on
// random art: every catalogue filter, ReplaceString with random find strings,
// random chains of steps, and the line helpers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "filters/catalogue.h"
#include "filters/lines.h"
#include "filters/replace_string.h"
#include "filters/reverse.h"
#include "filters/smear.h"
#include "filters/stretch.h"
#include "filters/substitution.h"
#include "filters/substitution_filters.h"
#include "tests/filters/literal_model.h"

namespace qv {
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
    std::string Text(int max_length) {
        std::string text;
        const int length = Number(0, max_length);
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
    std::string Short(int min_length, int max_length, const std::string& alphabet) {
        std::string s;
        const int length = Number(min_length, max_length);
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

std::string ModelFilter(std::string_view caption, const std::string& art, int& pumps) {
    for (const SubstitutionFilter& filter : kSubstitutionFilters)
        if (filter.caption == caption) return model::RunSteps(art, filter.steps);
    if (caption == "Indent") return model::Indent(art, [&] { ++pumps; });
    if (caption == "Un-Indent") return model::UnIndent(art);
    if (caption == "Stretch") return model::Stretch(art);
    if (caption == "Reverse") return model::Reverse(art);
    if (caption == "Smear") return model::Smear(art);
    ADD_FAILURE() << "no model for " << caption;
    return {};
}

TEST(Differential, EveryCatalogueFilterMatchesTheModel) {
    RandomArt random(20261213);
    for (int round = 0; round < 3000; ++round) {
        const std::string art = random.Text(round % 10 == 0 ? 400 : 80);
        for (const Filter& filter : FilterCatalogue()) {
            int model_pumps = 0;
            int pumps = 0;
            const std::string expected = ModelFilter(filter.caption, art, model_pumps);
            const std::string actual = filter.apply(art, [&] { ++pumps; });
            ASSERT_EQ(actual, expected) << filter.caption << " of " << Show(art);
            ASSERT_EQ(pumps, model_pumps) << filter.caption << " of " << Show(art);
        }
        // Smear's one pass against its steps run through the engine.
        ASSERT_EQ(Smear(art), RunSubstitutionSteps(art, SmearSteps())) << Show(art);
    }
}

TEST(Differential, ReplaceStringMatchesTheModel) {
    RandomArt random(7);
    const std::string find_alphabet = " \xAF_|/\r\n" + kLetters;
    for (int round = 0; round < 20000; ++round) {
        const std::string text = random.Text(round % 10 == 0 ? 300 : 60);
        const int kind = random.Number(0, 3);
        const std::string find = kind == 0   ? random.Short(1, 4, " \xAF")
                                 : kind == 1 ? random.Short(1, 2, kLetters)
                                             : random.Short(1, 3, find_alphabet);
        const std::string replacement = random.Short(0, 5, find_alphabet);
        ASSERT_EQ(ReplaceString(text, find, replacement),
                  model::ReplaceString(text, find, replacement))
            << "text " << Show(text) << " find " << Show(find) << " replacement "
            << Show(replacement);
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

TEST(Differential, LineHelpersMatchTheModel) {
    RandomArt random(3);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = random.Text(60);
        const std::int32_t lines = model::CountLines(text);
        ASSERT_EQ(CountLines(text), lines) << Show(text);
        for (std::int32_t n = 1; n <= lines + 1; ++n)
            ASSERT_EQ(GetLine(text, n), model::GetLine(text, n)) << Show(text) << " line " << n;
        ASSERT_EQ(DoubleChars(text), model::DoubleChars(text)) << Show(text);
        ASSERT_EQ(ReverseString(text), model::ReverseString(text)) << Show(text);
        for (std::size_t n = 0; n <= text.size() + 1; ++n)
            ASSERT_EQ(GetChar(text, n), model::GetChar(text, n)) << Show(text) << " char " << n;
        const std::string a(1, random.Byte(kArtBytes));
        const std::string b(1, random.Byte(kArtBytes));
        if (a != b) {
            ASSERT_EQ(SwapStrings(text, a, b), model::SwapStrings(text, a, b))
                << Show(text) << " " << Show(a) << " " << Show(b);
        }
    }
}

}  // namespace
}  // namespace qv
