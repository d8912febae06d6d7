/*
 * Checks the filter catalogue through FilterCatalogue and FindFilter. The tests cover the order,
 * captions, controls and menus of its 34 entries, lookup by caption regardless of case, and what
 * each filter does to empty and plain text. They also check one or more examples per filter
 * written in Art notation, chains of filters, the pump calls of Indent's applyPumped, and
 * ApplyToArtLines on art whose lines end in LF, CR or a mix. The tests share nothing but the
 * catalogue and the Art helper.
 */
#include "filters/catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/filters/art_text.h"

namespace qv::test {
namespace {

struct MenuEntry {
    const char* caption;
    const char* control;
};

// The first 20 catalogue entries, in order, all on FilterMenu::Filters.
const std::vector<MenuEntry> kFiltersMenu = {
    {"BCurve", "bc"},
    {"Bubble Top 1", "bt"},
    {"Bubble Top 2", "bt2"},
    {"Claw Top", "ct"},
    {"Curve", "c"},
    {"Curve Bottom", "cb"},
    {"Destroy", "des"},
    {"Darken", "ar"},
    {"Dripping Top", "dr"},
    {"Electric", "sgdgsdg"},
    {"Fire Bottom", "ewtwet"},
    {"Ghost", "asdas"},
    {"Indent", "sdre"},
    {"JaG", "wrrew"},
    {"Lighten", "rew"},
    {"PCurve", "asd"},
    {"PsY Top", "hgfh"},
    {"Random Bottom", "jk"},
    {"Rapid", "lol"},
    {"Replace Lines", "sd"},
};

// The last 14 entries, indexes 20 to 33, all on FilterMenu::MoreFilters.
const std::vector<MenuEntry> kMoreFiltersMenu = {
    {"Replace Slants", "try"},   {"Reverse", "fgdh"},
    {"Rounded Top", "bvnvb"},    {"Shadow", "as"},
    {"Smear", "ghfj"},           {"Spike Bottom", "tutru"},
    {"Star Top", "bvmvcm"},      {"Straighten", "sdfsdf"},
    {"Stretch", "mbvjhgj"},      {"Thicken Bottom", "jgfjgfdj"},
    {"Thicken Top", "fdgjgfdj"}, {"Tread Top", "sagasdgsdag"},
    {"Un-Indent", "kutrufjgfj"}, {"Tarsk Top", "vvvvvvvvv"},
};

TEST(FilterCatalogue, ListsBothMenusInOrder) {
    const auto catalogue = FilterCatalogue();
    // 34 is 20 plus 14; the ASSERT stops the test before the loop could index past both tables.
    ASSERT_EQ(catalogue.size(), 34u);
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        // For example, i = 20 is the first entry of kMoreFiltersMenu, "Replace Slants".
        const bool more = i >= kFiltersMenu.size();
        const MenuEntry& expected =
            more ? kMoreFiltersMenu[i - kFiltersMenu.size()] : kFiltersMenu[i];
        EXPECT_EQ(catalogue[i].caption, expected.caption) << i;
        EXPECT_EQ(catalogue[i].control, expected.control) << i;
        EXPECT_EQ(catalogue[i].menu, more ? FilterMenu::MoreFilters : FilterMenu::Filters) << i;
        EXPECT_NE(catalogue[i].apply, nullptr) << i;
    }
}

TEST(FindFilter, MatchesCaptionsWithoutRegardToCase) {
    for (const Filter& filter : FilterCatalogue()) {
        // Pointers are compared, so FindFilter must return the address of the very entry that
        // FilterCatalogue yields on a separate call.
        EXPECT_EQ(FindFilter(filter.caption), &filter);
        std::string upper(filter.caption);
        // Only ASCII a-z are raised, so captions are checked in all capitals.
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        EXPECT_EQ(FindFilter(upper), &filter) << upper;
    }
    EXPECT_EQ(FindFilter("bubble top 1")->control, "bt");
    EXPECT_EQ(FindFilter("un-indent")->control, "kutrufjgfj");
    // Only whole captions match: a prefix, a caption without its spaces, the empty string and a
    // control all give nullptr.
    EXPECT_EQ(FindFilter("Bubble Top"), nullptr);
    EXPECT_EQ(FindFilter("BubbleTop1"), nullptr);
    EXPECT_EQ(FindFilter(""), nullptr);
    EXPECT_EQ(FindFilter("bc"), nullptr);  // controls are not captions
}

TEST(FilterCatalogue, EveryFilterKeepsTheEmptyTextEmptyExceptIndent) {
    for (const Filter& filter : FilterCatalogue()) {
        // Indent is the only filter that adds a byte to empty text, its single space.
        const std::string result = filter.apply("");
        EXPECT_EQ(result, filter.caption == "Indent" ? " " : "") << filter.caption;
    }
}

TEST(FilterCatalogue, SubstitutionFiltersLeaveTextWithoutTheirFindStringsAlone) {
    const std::string plain = Art("Hello,␣world!⏎0123456789⏎");
    for (const Filter& filter : FilterCatalogue()) {
        // These four are left out of the check that text without find strings comes back
        // unchanged.
        if (filter.caption == "Indent" || filter.caption == "Un-Indent" ||
            filter.caption == "Stretch" || filter.caption == "Reverse")
            continue;
        // Destroy drops spaces, so only its expected result loses the ␣.
        const std::string expected =
            filter.caption == "Destroy" ? Art("Hello,world!⏎0123456789⏎") : plain;
        EXPECT_EQ(filter.apply(plain), expected) << filter.caption;
    }
}

// Input and expected are written in Art notation and converted before the comparison.
struct FilterExample {
    const char* caption;
    const char* input;
    const char* expected;
};

class CatalogueExamples : public testing::TestWithParam<FilterExample> {};

TEST_P(CatalogueExamples, GiveExpectedArt) {
    const FilterExample& example = GetParam();
    const Filter* filter = FindFilter(example.caption);
    // The ASSERT stops the test before a missing caption could be dereferenced.
    ASSERT_NE(filter, nullptr) << example.caption;
    EXPECT_EQ(filter->apply(Art(example.input)), Art(example.expected))
        << example.caption << " of " << example.input;
}

// Pairs of examples show that run length matters: Claw Top changes six macrons but leaves five
// alone, and Rapid and Electric keep a leading space when the bar has more spaces around it.
INSTANTIATE_TEST_SUITE_P(
    Filters, CatalogueExamples,
    testing::Values(
        FilterExample{"BCurve", "/\\⏎\\/", "[]⏎]["}, FilterExample{"Curve", "/¯\\", "(¯)"},
        FilterExample{"PCurve", "\\__/", "}__{"}, FilterExample{"Straighten", "(]␣{", "/\\␣/"},
        FilterExample{"Straighten", "[]{}()", "/\\/\\/\\"},
        FilterExample{"Thicken Top", "¯¯¯¯¯¯¯", "”‘”‘”‘”‘”‘”‘¯"},
        FilterExample{"Bubble Top 1", "¯¯¯¯¯¯¯", "°'°'°'°'°'°'¯"},
        FilterExample{"Bubble Top 2", "¯¯¯⏎¯¯", "º°°°'⏎¯¯"},
        FilterExample{"Tarsk Top", "¯¯¯¯¯", "¯)/¯¯¯"},
        FilterExample{"Tarsk Top", "¯¯¯¯¯¯", "¯)/¯¯)/¯"},
        FilterExample{"JaG", "¯¯¯¯¯¯¯¯", "¯`v´¯¯`v´¯"},
        FilterExample{"Dripping Top", "¯¯¯¯¯¯¯¯¯¯", "¯\\,/¯'v'¯\\,/¯'v'"},
        FilterExample{"Claw Top", "¯¯¯¯¯¯", "¯\\(¯)/\"¯"},
        FilterExample{"Claw Top", "¯¯¯¯¯", "¯¯¯¯¯"}, FilterExample{"PsY Top", "¯¯¯", "`'¯`“"},
        FilterExample{"Star Top", "¯¯¯¯", "`**¯¯"}, FilterExample{"Tread Top", "¯¯¯", "ª‘ª‘ª‘"},
        FilterExample{"Rounded Top", "|¯¯¯⏎¦¯¯", "|'˜¯¯⏎¦'˜¯"},
        FilterExample{"Curve Bottom", "___", "î,î,î,"},
        FilterExample{"Fire Bottom", "____", "_')\\._"},
        FilterExample{"Random Bottom", "___", "-‚„‚¸‚"},
        FilterExample{"Spike Bottom", "______", "¸¡¸¡¸¡¸¡¸¡¸¡"},
        FilterExample{"Thicken Bottom", "___", "¸‚¸‚¸‚"},
        FilterExample{"Rapid", "␣␣␣|␣␣␣", "-=|=-"}, FilterExample{"Rapid", "␣␣␣␣|␣␣␣␣", "␣-=|=-␣"},
        FilterExample{"Electric", "␣␣␣␣␣␣|␣␣␣␣␣␣", "--^v^|^v^--"},
        FilterExample{"Electric", "␣␣␣␣␣␣␣|", "␣--^v^|"}, FilterExample{"Shadow", "␣|␣", ";|;"},
        FilterExample{"Shadow", "|␣␣|", "|;;|"}, FilterExample{"Lighten", "␣/␣", "␣,´"},
        FilterExample{"Lighten", "|;\\␣", "¦:`,"}, FilterExample{"Darken", "¦,´`,:", "|/␣␣\\;"},
        FilterExample{"Replace Slants", "/␣\\␣␣/␣\\", ",´`,␣,´\\"},
        FilterExample{"Replace Slants", "a␣/b␣\\", "a,´b`,"},
        FilterExample{"Replace Lines", "||¦", "¦¦¦"},
        FilterExample{"Ghost", "/¯\\⏎|_|", ".·¨¨·.⏎:..:"}, FilterExample{"Ghost", "¦", ":"},
        FilterExample{"Destroy", "␣a␣b␣⏎␣c␣", "ab⏎c"}, FilterExample{"Smear", "␣␣␣␣|", "␣.:;¦"},
        FilterExample{"Indent", "ab⏎cd", "␣ab⏎␣cd"}, FilterExample{"Un-Indent", "␣ab⏎␣cd", "ab⏎cd"},
        FilterExample{"Stretch", "ab⏎", "aabb⏎"}, FilterExample{"Reverse", "(a/b]", "[b\\a)"}));

TEST(CatalogueChains, LightenThenDarkenDoesNotRestore) {
    const Filter* lighten = FindFilter("Lighten");
    const Filter* darken = FindFilter("Darken");
    ASSERT_TRUE(lighten && darken);
    EXPECT_EQ(darken->apply(lighten->apply(Art("␣/␣\\␣|␣;␣"))), Art("␣/␣␣\\|␣;␣"));
}

TEST(CatalogueChains, StraightenUndoesTheCurves) {
    const std::string art = Art("␣/¯¯\\⏎/____\\⏎\\____/");
    for (const char* curve : {"BCurve", "Curve", "PCurve"}) {
        const std::string curved = FindFilter(curve)->apply(art);
        // Each curve must change the art, so the equality below cannot hold trivially.
        EXPECT_NE(curved, art);
        EXPECT_EQ(FindFilter("Straighten")->apply(curved), art) << curve;
    }
}

TEST(CatalogueChains, IndentPassesThePumpOn) {
    int calls = 0;
    // Counts the pump calls that applyPumped makes.
    const EventPump pump = [&] { ++calls; };
    EXPECT_EQ(FindFilter("Indent")->applyPumped(Art("a⏎b⏎c"), pump), Art("␣a⏎␣b⏎␣c"));
    EXPECT_EQ(calls, 4);
}

// Art whose lines end at a lone LF, a lone CR or all three kinds mixed:
// every filter gives the lines it gives for the same art with CR LF, each
// with the art's own line end, so no line, byte or line end is lost.
TEST(ApplyToArtLines, EveryFilterGivesLfAndMixedArtItsLinesAndLineEnds) {
    // Six rows, one of them empty, leave room for five line ends between them.
    const std::vector<std::string> lines = {
        Art("␣␣␣␣___"),
        Art("␣␣␣|¯¯¯|␣␣BUBBLE␣bubble"),
        "",
        Art("␣/¯¯¯¯¯¯¯\\␣(x)␣{y}␣[z]␣<c>␣||␣-=+"),
        Art("/_________\\␣␣'s␣!!␣..␣0123"),
        Art("␣|␣[]␣|¦|␣[]␣|␣␣␣"),
    };
    // Row i is followed by ends[i] only while ends remain, so six rows with five ends have no
    // final line end.
    const auto joined = [&](const std::vector<std::string>& rows,
                            const std::vector<std::string_view>& ends) {
        std::string art;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            art += rows[i];
            if (i < ends.size()) art += ends[i];
        }
        return art;
    };
    // Cuts the art at each CR LF and keeps what follows the last one as a final row, so
    // "a\r\nb\r\n" gives a, b and an empty row.
    const auto split = [](std::string_view crLfArt) {
        std::vector<std::string> rows;
        for (std::size_t at;; crLfArt.remove_prefix(at + 2)) {
            at = crLfArt.find("\r\n");
            rows.emplace_back(crLfArt.substr(0, at));
            if (at == std::string_view::npos) return rows;
        }
    };
    // Each set gives the ends after successive rows; a sixth entry adds a line end after the last
    // row.
    const std::vector<std::vector<std::string_view>> endings = {
        {"\n", "\n", "\n", "\n", "\n"},        // LF lines
        {"\n", "\n", "\n", "\n", "\n", "\n"},  // and a final LF
        {"\r", "\r", "\r", "\r", "\r"},        // CR lines
        {"\r\n", "\n", "\r", "\n", "\r\n", "\r"},
    };
    for (const Filter& filter : FilterCatalogue()) {
        SCOPED_TRACE(filter.caption);
        for (const auto& ends : endings) {
            // The reference art: the same rows with the same number of line ends, all CR LF.
            const std::vector<std::string_view> crLf(ends.size(), "\r\n");
            const std::vector<std::string> rows = split(filter.apply(joined(lines, crLf)));
            // The filter must keep every CR LF: six rows for five ends, and seven, the last one
            // empty, for six.
            ASSERT_EQ(rows.size(), lines.size() + (ends.size() == lines.size() ? 1 : 0));
            // ApplyToArtLines on the other line ends must give the reference rows joined with the
            // original ends.
            EXPECT_EQ(ApplyToArtLines(filter, joined(lines, ends)), joined(rows, ends));
        }
        // Art of CR LF lines runs as it is.
        const std::string crLfArt = joined(lines, {"\r\n", "\r\n"});
        EXPECT_EQ(ApplyToArtLines(filter, crLfArt), filter.apply(crLfArt));
    }
}

}  // namespace
}  // namespace qv::test
