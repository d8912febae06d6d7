#include <gtest/gtest.h>

#include "tests/filters/art_text.h"
#include "tests/filters/literal_model.h"

namespace qv::test {
namespace {

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
};

class ReplaceStringCases : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceStringCases, GivesExpectedText) {
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(ReplaceString(Art(c.text), Art(c.find), Art(c.replacement)), Art(c.expected))
        << "text " << c.text << ", find " << c.find << ", replacement " << c.replacement;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ReplaceStringCases,
    testing::Values(ReplaceCase{"", "a", "b", ""}, ReplaceCase{"abc⏎def", "x", "y", "abc⏎def"},
                    ReplaceCase{"Fish␣FISH␣fIsh", "fish", "cat", "cat␣cat␣cat"},
                    ReplaceCase{"ABC", "b", "xY", "AxYC"},
                    // no overlap
                    ReplaceCase{"aaaa", "aa", "b", "bb"}, ReplaceCase{"aaa", "aa", "b", "ba"},
                    // the replacement is not searched again
                    ReplaceCase{"a-a", "a", "aa", "aa-aa"}, ReplaceCase{"xax", "x", "yy", "yyayy"},
                    // deletion, and a join that a deletion makes is not matched
                    ReplaceCase{"␣a␣b␣", "␣", "", "ab"}, ReplaceCase{"aabb", "ab", "", "ab"},
                    // a match that would begin inside an inserted replacement
                    ReplaceCase{"¯¯¯¯¯", "¯¯¯", "¯)/¯", "¯)/¯¯¯"},
                    ReplaceCase{"¯¯¯¯¯¯", "¯¯¯", "¯)/¯", "¯)/¯¯)/¯"},
                    ReplaceCase{"¯¯¯¯¯¯¯", "¯¯", "x", "xxx¯"},
                    ReplaceCase{"a¯¯¯¯¯b¯¯", "¯¯", "0123456789abcdefghij",
                                "a0123456789abcdefghij0123456789abcdefghij¯b0123456789abcdefghij"},
                    ReplaceCase{"¯¯¯¯¯¯¯¯", "¯¯", "", ""},
                    // line breaks are ordinary characters
                    ReplaceCase{"a⏎b␍c␊", "␍", "", "a␊bc␊"}, ReplaceCase{"a⏎b", "⏎", "|", "a|b"},
                    ReplaceCase{"a⏎b", "␊", "", "a␍b"},
                    // an empty find string changes nothing
                    ReplaceCase{"abc", "", "x", "abc"},
                    // the find string longer than the text
                    ReplaceCase{"ab", "abc", "x", "ab"}));

// Letters of Windows-1252 match their other case; nothing else folds.
INSTANTIATE_TEST_SUITE_P(
    CaseFolding, ReplaceStringCases,
    testing::Values(ReplaceCase{"éÉe", "é", "x", "xxe"}, ReplaceCase{"éÉe", "É", "x", "xxe"},
                    ReplaceCase{"ÀÞàþ", "àþ", "-", "--"}, ReplaceCase{"Šš", "š", "x", "xx"},
                    ReplaceCase{"Œœ", "Œ", "x", "xx"}, ReplaceCase{"Žž", "ž", "x", "xx"},
                    ReplaceCase{"Ÿÿ", "ÿ", "x", "xx"},
                    // × (D7) and ÷ (F7) are not a letter pair; ß (DF) has no capital
                    ReplaceCase{"×÷", "×", "x", "x÷"}, ReplaceCase{"×÷", "÷", "x", "×x"},
                    ReplaceCase{"ßSS", "ß", "x", "xSS"},
                    // a macron and an underscore are not letters
                    ReplaceCase{"¯_", "¯", "x", "x_"},
                    // a find string mixing letters and other bytes
                    ReplaceCase{"|A|a|b", "|a", "#", "##|b"},
                    ReplaceCase{"xÉ¯É¯é", "é¯", "-", "x--é"},
                    // letters only, at the end of the text
                    ReplaceCase{"abAB", "B", "", "aA"}));

}  // namespace
}  // namespace qv::test
