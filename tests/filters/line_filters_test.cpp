// The line model and the filters built on it: Indent, Un-Indent, Stretch,
// Reverse; and Smear. The line and character helpers are the literal model's
// (literal_model.h), the reference that the differential test holds the
// filters to.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "filters/indent.h"
#include "filters/reverse.h"
#include "filters/smear.h"
#include "filters/stretch.h"
#include "tests/filters/art_text.h"
#include "tests/filters/literal_model.h"

namespace qv::test {
namespace {

// A case text, passed through Art, and the count that model::CountLines must return for it.
struct CountCase {
    const char* text;
    std::int32_t lines;
};

// Only CRs start a new line: "a␊b" stays one line while "a␍b" is two, and a trailing break adds an
// empty last line, so "ab⏎" is 2. The empty text has no lines at all here, unlike the one empty
// line of the filters' line model.
TEST(CountLines, CountsCarriageReturnsOnly) {
    for (const CountCase& c :
         {CountCase{"", 0}, CountCase{"abc", 1}, CountCase{"ab⏎cd", 2}, CountCase{"ab⏎", 2},
          CountCase{"⏎", 2}, CountCase{"a␊b", 1}, CountCase{"a␍b", 2}, CountCase{"␍␍␊␊", 3}}) {
        EXPECT_EQ(model::CountLines(Art(c.text)), c.lines) << c.text;
    }
}

// A text, a line number n counted from 1, and the line that model::GetLine must return.
struct LineCase {
    const char* text;
    std::int32_t n;
    const char* line;
};

TEST(GetLine, TakesLinesBetweenCarriageReturnsWithoutLineFeeds) {
    for (const LineCase& c : {
             LineCase{"ab⏎cd", 1, "ab"},
             LineCase{"ab⏎cd", 2, "cd"},
             LineCase{"ab⏎cd", 3, ""},
             LineCase{"ab⏎", 2, ""},
             LineCase{"a␊b⏎c", 1, "ab"},
             LineCase{"a␍b", 2, "b"},
             LineCase{"a␍b␊c␍␊d", 2, "bc"},
             LineCase{"a␍b␊c␍␊d", 3, "d"},
             LineCase{"", 1, ""},
             LineCase{"x", 0, ""},
             LineCase{"x", -5, ""},
             // a text without a CR is one line; its LFs are dropped too
             LineCase{"a␊b", 1, "ab"},
         }) {
        EXPECT_EQ(model::GetLine(Art(c.text), c.n), Art(c.line)) << c.text << " line " << c.n;
    }
}

struct FilterCase {
    const char* input;
    const char* expected;
};

// Runs filter on each input passed through Art and compares the result with the expected art; a
// failure names the filter and the raw case text.
void ExpectCases(const char* name, const std::function<std::string(std::string_view)>& filter,
                 std::initializer_list<FilterCase> cases) {
    for (const FilterCase& c : cases)
        EXPECT_EQ(filter(Art(c.input)), Art(c.expected)) << name << " of " << c.input;
}

// The empty text is one empty line, so it gains a single space; a trailing break leaves an empty
// last line that is indented too.
TEST(Indent, PutsASpaceInFrontOfEveryLine) {
    ExpectCases("Indent", [](std::string_view s) { return Indent(s); },
                {{"", "␣"},
                 {"abc", "␣abc"},
                 {"ab⏎cd", "␣ab⏎␣cd"},
                 {"ab⏎", "␣ab⏎␣"},
                 {"⏎", "␣⏎␣"},
                 {"a⏎⏎b", "␣a⏎␣⏎␣b"}});
}

// With a stray CR or LF the result ends right after the last rebuilt line:
// nothing of the art is cut off and no half line break is left behind.
TEST(Indent, StrayBreaksKeepTheWholeArt) {
    // A lone CR ends a line and comes out as a full CR LF break, so "a␍b" gives two lines. A lone
    // LF is dropped, and a trailing LF adds no line.
    ExpectCases(
        "Indent", [](std::string_view s) { return Indent(s); },
        {{"a␍b", "␣a⏎␣b"}, {"a␊b", "␣ab"}, {"a␍", "␣a⏎␣"}, {"␊", "␣"}, {"a␍␍b⏎c␊", "␣a⏎␣⏎␣b⏎␣c"}});
}

TEST(Indent, PumpsEventsOncePerLine) {
    // The lines of the art plus the empty line after the appended break.
    for (const char* text : {"", "abc", "ab⏎cd", "ab⏎", "a␍b␊c"}) {
        const std::string art = Art(text);
        int calls = 0;
        Indent(art, [&] { ++calls; });
        // Appending CR LF adds one line, so the expected count is the number of CRs plus two. For
        // "ab⏎" that is 3, one more than the lines in the result.
        EXPECT_EQ(calls, model::CountLines(art + "\r\n")) << text;
    }
}

// Every line loses its first byte, whatever it is, and an empty line stays empty: "a⏎⏎b" has the
// lines a, empty and b, so only the two breaks are left.
TEST(UnIndent, DropsTheFirstCharacterOfEveryLine) {
    ExpectCases("UnIndent", UnIndent,
                {{"", ""},
                 {"abc", "bc"},
                 {"␣x⏎␣␣y", "x⏎␣y"},
                 {"ab⏎", "b⏎"},
                 {"a⏎⏎b", "⏎⏎"},
                 {"a␊b", "b"},
                 {"a␍b", "⏎"},
                 {"⏎", "⏎"}});
}

// Only texts whose breaks are all CR LF are listed, since Indent rewrites a lone CR as CR LF or
// drops a lone LF, and the round trip cannot bring those back.
TEST(IndentThenUnIndent, RestoresCrLfText) {
    for (const char* text : {"", "abc", "␣x⏎␣␣y", "ab⏎", "⏎⏎", "/¯\\⏎|_|⏎"}) {
        const std::string art = Art(text);
        EXPECT_EQ(UnIndent(Indent(art)), art) << text;
    }
}

// "⏎" is two empty lines, so only the break remains. A lone LF is dropped and a lone CR becomes CR
// LF, as in Indent.
TEST(Stretch, DoublesEveryCharacterOfEveryLine) {
    ExpectCases("Stretch", Stretch,
                {{"", ""},
                 {"abc", "aabbcc"},
                 {"␣x", "␣␣xx"},
                 {"ab⏎cd", "aabb⏎ccdd"},
                 {"ab⏎", "aabb⏎"},
                 {"a⏎⏎b", "aa⏎⏎bb"},
                 {"⏎", "⏎"},
                 {"a␊b", "aabb"},
                 {"a␍b", "aa⏎bb"},
                 {"0123456789abcdef¯¯", "00112233445566778899aabbccddeeff¯¯¯¯"}});
}

TEST(Stretch, Helpers) {
    EXPECT_EQ(model::DoubleChars(""), "");
    EXPECT_EQ(model::DoubleChars(Art("a¯␣")), Art("aa¯¯␣␣"));
    // GetChar counts from 1, so position 0 and any position past the end give the empty string.
    EXPECT_EQ(model::GetChar("abc", 1), "a");
    EXPECT_EQ(model::GetChar("abc", 3), "c");
    EXPECT_EQ(model::GetChar("abc", 4), "");
    EXPECT_EQ(model::GetChar("abc", 0), "");
    EXPECT_EQ(model::GetChar("", 1), "");
}

// Each line is reversed and then every mirror pair is swapped. A line such as "<{x}>" reads the
// same once mirrored, so it comes back unchanged, and the breaks keep their place.
TEST(Reverse, MirrorsEveryLine) {
    ExpectCases("Reverse", Reverse,
                {{"", ""},
                 {"(a/b]", "[b\\a)"},
                 {"if(x)", "(x)fi"},
                 {"«x‹", "›x»"},
                 {"<{x}>", "<{x}>"},
                 {"_¯", "¯_"},
                 {"␣/\\␣⏎/␣␣\\", "␣/\\␣⏎/␣␣\\"},
                 {"␣x⏎␣␣y", "x␣⏎y␣␣"},
                 {"ab⏎", "ba⏎"},
                 {"a⏎⏎b", "a⏎⏎b"},
                 {"a␊b", "ba"},
                 {"a␍b", "a⏎b"}});
}

TEST(Reverse, TwiceRestoresCrLfText) {
    for (const char* text : {"(a/b]", "␣x⏎␣␣y", "ab⏎", "⏎", "«‹<[{(/\\)}]>›»"}) {
        const std::string art = Art(text);
        EXPECT_EQ(Reverse(Reverse(art)), art) << text;
    }
}

TEST(Reverse, Helpers) {
    EXPECT_EQ(model::ReverseString(""), "");
    EXPECT_EQ(model::ReverseString("abc"), "cba");
    EXPECT_EQ(model::SwapStrings("a(b)c((", "(", ")"), "a)b(c))");
    EXPECT_EQ(model::SwapStrings("", "(", ")"), "");
    // Matches are taken left to right and a swapped-in string is not searched again. "abba" swaps
    // ab at 0 to give "baba", then ba at 2 to give "baab".
    EXPECT_EQ(model::SwapStrings("abba", "ab", "ba"), "baab");
    // An empty first string hits the guard, and the text comes back as it is.
    EXPECT_EQ(model::SwapStrings("xyz", "", "y"), "xyz");
}

// Worked through the chain: "␣␣|␣|" becomes "␣␣¦␣¦", then the two spaces before the first bar
// become ":;" and the one before the second becomes ";", giving ":;¦;¦". Spaces before a line
// break stay, because the break bytes sit between them and the mark.
TEST(Smear, ShadesSpacesInFrontOfStrokes) {
    ExpectCases("Smear", Smear,
                {{"", ""},
                 {"||", "¦¦"},
                 {"|␣␣␣", "¦␣␣␣"},
                 {"␣␣␣␣|", "␣.:;¦"},
                 {"a␣|", "a;¦"},
                 {"␣␣|␣|", ":;¦;¦"},
                 {"␣␣␣␣␣␣/", "␣␣␣.:;/"},
                 {"x␣␣'", "x:;'"},
                 {"␣\\x", ";\\x"},
                 {"␣␣␣¦␣␣␣¦", ".:;¦.:;¦"},
                 {"␣␣␣␣␣'␣'", "␣␣.:;';'"},
                 {"␣/␣\\x␣'␣|", ";/;\\x;';¦"},
                 {"A␣␣/⏎␣␣␣|", "A:;/⏎.:;¦"},
                 {"␣␣⏎|", "␣␣⏎¦"},
                 // long enough for the block scan, marks at block edges
                 {"␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣|␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣/", "␣␣␣␣␣␣␣␣␣␣␣␣.:;¦␣␣␣␣␣␣␣␣␣␣␣␣.:;/"}});
}

TEST(Smear, SecondTimeChangesNothing) {
    // In this art every space directly in front of a mark is replaced on the first run, so the
    // chain finds nothing to replace on the second.
    const std::string once = Smear(Art("␣␣␣␣|␣␣/⏎␣'␣\\␣␣␣␣␣␣|"));
    EXPECT_EQ(Smear(once), once);
}

}  // namespace
}  // namespace qv::test
