// The canvas edits as a table of the art before and after, written readably
// (see art_text.h: ⏎ is CR LF, ␍ and ␊ a lone CR and LF, ␣ a space), one line of the picture under
// another. A place is {line, column}, a block {top, left, bottom, right}
// with the bottom line and the right column not included. Every edit is one
// undo step that gives back the art before it, and redo the art after it.
// Then every filter of the catalogue on a block, against what lies around
// the block.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "filters/catalogue.h"
#include "tests/filters/art_text.h"

namespace qv::test {
namespace {

// The bytes in the notation of the table (bytes from 80 up as \xNN).
std::string Shown(std::string_view bytes) {
    // Checks CR LF before a lone CR so the pair becomes one ⏎ and the LF is skipped. Bytes from
    // 0x80 up are spelled in upper-case hex, high nibble first: 0xB5 gives c >> 4 = 11, 'B', and c
    // & 15 = 5, '5', so "\xB5". Comparing these strings makes a failure show readable lines.
    std::string shown;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (bytes.substr(i, 2) == "\r\n") {
            shown += "⏎";
            ++i;
        } else if (c == ' ') {
            shown += "␣";
        } else if (c == '\r') {
            shown += "␍";
        } else if (c == '\n') {
            shown += "␊";
        } else if (c >= 0x80) {
            shown += "\\x";
            shown += "0123456789ABCDEF"[c >> 4];
            shown += "0123456789ABCDEF"[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

// Clears the history after the first splice so the starting art is no undo step. The table test
// relies on this when it expects exactly one step after the operation.
ArtModel Made(std::string_view text) {
    ArtModel art;
    art.Splice(0, 0, text, {}, EditKind::Command, 0);
    art.History().Clear();
    return art;
}

// The caption must be one that FindFilter finds, since its result is used without a check.
std::string FilterNamed(std::string_view caption, std::string_view art) {
    return FindFilter(caption)->apply(art);
}

using Operation = std::function<void(ArtModel&)>;

// Captures the place, the text pointer and the kind of typing by value. The text is in the table's
// notation and goes through Art only when the operation runs. Every operation here passes the time
// 0.
Operation Type(ArtPoint at, const char* text, Typing typing) {
    return [=](ArtModel& art) { TypeAt(art, at, Art(text), typing, 0); };
}
Operation Insert(ArtPoint at, const char* text) {
    return Type(at, text, Typing::Insert);
}
Operation Over(ArtPoint at, const char* text) {
    return Type(at, text, Typing::Over);
}
// The result of BlankLeft is dropped; the table checks only the text and the undo count.
Operation Blank(ArtPoint at) {
    return [=](ArtModel& art) { (void)BlankLeft(art, at, 0); };
}
// As with Blank, only the resulting text counts, not what DeleteAt returns.
Operation Delete(ArtPoint at) {
    return [=](ArtModel& art) { (void)DeleteAt(art, at, 0); };
}
Operation Clear(ArtBlock block) {
    return [=](ArtModel& art) { ClearBlock(art, block, 0); };
}
Operation Fill(ArtBlock block, char c) {
    return [=](ArtModel& art) { FillBlock(art, block, c, 0); };
}
Operation FillPattern(ArtBlock block, const char* pattern) {
    return [=](ArtModel& art) { FillBlock(art, block, std::string_view(pattern), 0); };
}
// from and to are byte offsets in the text, not places, and the selection must be set before
// FillSelection reads it. On "abc⏎def", 2 to 7 covers c, the CR LF, d and e, so only c, d and e
// turn into '#'.
Operation FillSelected(std::size_t from, std::size_t to, char c) {
    return [=](ArtModel& art) {
        art.Select(from, to);
        FillSelection(art, c, 0);
    };
}
// Opaque unless a case asks for transparent spaces; the rows are in the table's notation.
Operation StampAt(ArtPoint at, const char* rows, Stamp stamp = Stamp::Opaque) {
    return [=](ArtModel& art) { StampBlock(art, at, Art(rows), stamp, 0); };
}
// The block is lifted and written with its top-left corner at to; with Drag::Move the place it
// left is cleared.
Operation DragTo(ArtBlock block, ArtPoint to, Drag drag, Stamp stamp = Stamp::Opaque) {
    return [=](ArtModel& art) { DragBlock(art, block, to, drag, stamp, 0); };
}
Operation FlipIt(ArtBlock block, Flip flip) {
    return [=](ArtModel& art) { FlipBlock(art, block, flip, 0); };
}
// The filter gets the block's rows as one string and whatever it returns is written back into the
// block, whatever its size.
Operation Filtered(ArtBlock block, const char* caption) {
    return [=](ArtModel& art) {
        FilterBlock(
            art, block, [=](std::string_view rows) { return FilterNamed(caption, rows); }, 0);
    };
}
// The rows may number more or fewer than the block's height; the FiltersOnAPart cases show new
// lines made or the place closed up.
Operation Rows(ArtBlock block, const char* rows) {
    return [=](ArtModel& art) { ReplaceBlock(art, block, Art(rows), 0); };
}
// As with FillSelected, the selection is a byte range, so the filter may see a part that crosses a
// line end.
Operation FilteredSelection(std::size_t from, std::size_t to, const char* caption) {
    return [=](ArtModel& art) {
        art.Select(from, to);
        FilterSelection(
            art, [=](std::string_view part) { return FilterNamed(caption, part); }, 0);
    };
}

// what names the case in gtest's output; before and after are in the table's notation and are
// turned into bytes by the test.
struct CanvasCase {
    const char* what;
    const char* before;
    Operation operation;
    const char* after;
};

// Lets gtest print a failing case by its description instead of the bytes of the struct and its
// std::function.
void PrintTo(const CanvasCase& c, std::ostream* out) {
    *out << c.what;
}

class CanvasEdits : public testing::TestWithParam<CanvasCase> {};

// The text is compared first, so a wrong result stops the test before the history is checked.
TEST_P(CanvasEdits, GiveTheArtAfterInOneUndoStep) {
    const CanvasCase& c = GetParam();
    const std::string before = Art(c.before), after = Art(c.after);
    ArtModel art = Made(before);
    c.operation(art);
    ASSERT_EQ(Shown(art.Text()), Shown(after));
    // An operation that leaves the text as it was and records no step, such as Backspace past the
    // end, only moves. If it records a step anyway, it must still be exactly one.
    if (before == after && art.History().UndoCount() == 0) return;  // a move, not an edit
    // Made left the history empty, so one step here means the whole operation is a single undo.
    EXPECT_EQ(art.History().UndoCount(), 1u);
    // Undo must give the art before byte for byte, and redo the art after, so the step holds both
    // sides.
    ASSERT_TRUE(art.Undo());
    EXPECT_EQ(Shown(art.Text()), Shown(before));
    ASSERT_TRUE(art.Redo());
    EXPECT_EQ(Shown(art.Text()), Shown(after));
}

// In "past the end of a line", {0, 5} on "ab" pads columns 2 to 4 with three spaces before the x.
// In "below the last line", {2, 3} adds two line ends and three spaces. Delete at {0, 4} first
// pads "ab" to column 4, then removes the line end so "cd" follows the spaces.
INSTANTIATE_TEST_SUITE_P(
    CaretAnywhere, CanvasEdits,
    testing::Values(CanvasCase{"past the end of a line", "ab⏎cd", Insert({0, 5}, "x"), "ab␣␣␣x⏎cd"},
                    CanvasCase{"below the last line", "ab", Insert({2, 3}, "x"), "ab⏎⏎␣␣␣x"},
                    CanvasCase{"below an empty art", "", Insert({1, 0}, "x"), "⏎x"},
                    CanvasCase{"within a line, inserting", "abc", Insert({0, 1}, "x"), "axbc"},
                    CanvasCase{"Delete past the end joins the next line there", "ab⏎cd",
                               Delete({0, 4}), "ab␣␣cd"},
                    CanvasCase{"Delete within a line", "abc", Delete({0, 1}), "ac"},
                    CanvasCase{"Delete past the end of the last line: nothing", "ab",
                               Delete({0, 5}), "ab"}));

// Lines that end at a lone LF or CR, or at all three kinds: each keeps its
// own line end, and new lines get the art's first one.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, CanvasEdits,
    testing::Values(
        CanvasCase{"below the last LF line", "ab␊cd", Insert({3, 1}, "x"), "ab␊cd␊␊␣x"},
        CanvasCase{"past the end of a CR line", "ab␍cd", Insert({0, 4}, "x"), "ab␣␣x␍cd"},
        CanvasCase{"type-over never over a lone LF", "ab␊cd", Over({0, 1}, "XY"), "aXY␊cd"},
        CanvasCase{"Delete past the end joins across an LF", "ab␊cd", Delete({0, 3}), "ab␣cd"},
        CanvasCase{"Delete past the end joins across a CR LF after a CR line", "a␍b⏎c",
                   Delete({1, 1}), "a␍bc"},
        CanvasCase{"a block over mixed line ends keeps each",
                   "abcd⏎"
                   "efgh␊"
                   "ijkl␍"
                   "mnop",
                   Clear({0, 1, 4, 3}),
                   "a␣␣d⏎"
                   "e␣␣h␊"
                   "i␣␣l␍"
                   "m␣␣p"},
        CanvasCase{"a block's extra rows become LF lines in LF art", "ab␊cd",
                   Rows({0, 0, 1, 2}, "XY⏎ZW"), "XY␊ZW␊cd"},
        CanvasCase{"flipped upside down in LF art", "ab␊cd", FlipIt({0, 0, 2, 2}, Flip::UpsideDown),
                   "cq␊ap"},
        CanvasCase{"a stamp's lone LF ends its row", "ab⏎cd", StampAt({0, 0}, "X␊Y"), "Xb⏎Yd"},
        CanvasCase{"a new LF line after a lone CR does not join it", "a␊b␍", Insert({3, 0}, "x"),
                   "a␊b␍⏎x"},
        CanvasCase{"a line emptied between a CR and an LF stays a line", "a␍x␊b",
                   Clear({1, 0, 2, 1}), "a␍⏎b"},
        CanvasCase{"a fill of a selection skips lone line ends", "ab␊cd␍ef",
                   FillSelected(1, 7, '#'), "a#␊##␍#f"}));

// Past the end, {0, 5} on "abc" pads columns 3 and 4 before the X. Backspace at {0, 4} on "ab␣d"
// removes the d instead of blanking it, because it is the line's last byte; the space before it
// stays.
INSTANTIATE_TEST_SUITE_P(
    TypeOver, CanvasEdits,
    testing::Values(
        CanvasCase{"over the first byte", "abc", Over({0, 0}, "X"), "Xbc"},
        CanvasCase{"over the second byte", "abc", Over({0, 1}, "X"), "aXc"},
        CanvasCase{"over the last byte", "abc", Over({0, 2}, "X"), "abX"},
        CanvasCase{"at the end", "abc", Over({0, 3}, "X"), "abcX"},
        CanvasCase{"past the end", "abc", Over({0, 5}, "X"), "abc␣␣X"},
        CanvasCase{"on past the end", "abc", Over({0, 2}, "XYZ"), "abXYZ"},
        CanvasCase{"never over the line end", "ab⏎cd", Over({0, 1}, "XYZ"), "aXYZ⏎cd"},
        CanvasCase{"Backspace blanks the byte left", "abcd", Blank({0, 2}), "a␣cd"},
        CanvasCase{"Backspace after the last byte drops it", "ab␣d", Blank({0, 4}), "ab␣"},
        CanvasCase{"Backspace past the end only moves", "ab", Blank({0, 4}), "ab"},
        CanvasCase{"Backspace at a line start only moves", "ab⏎cd", Blank({1, 0}), "ab⏎cd"}));

INSTANTIATE_TEST_SUITE_P(
    Blocks, CanvasEdits,
    testing::Values(
        CanvasCase{"clear: nothing moves",
                   "abcd⏎"
                   "efgh⏎"
                   "ijkl",
                   Clear({0, 1, 2, 3}),
                   "a␣␣d⏎"
                   "e␣␣h⏎"
                   "ijkl"},
        CanvasCase{"clear at line ends: no trailing spaces made",
                   "abcd⏎"
                   "ef⏎"
                   "ijkl",
                   Clear({0, 2, 3, 4}),
                   "ab⏎"
                   "ef⏎"
                   "ij"},
        CanvasCase{"clear keeps trailing spaces the line had", "a␣␣␣", Clear({0, 0, 1, 2}), "␣␣␣␣"},
        CanvasCase{"clear where only spaces follow: the line ends there", "ab␣␣x␣␣␣",
                   Clear({0, 4, 1, 5}), "ab"},
        CanvasCase{"clear into the spaces that follow: the line ends there too", "ab␣␣x␣␣␣",
                   Clear({0, 3, 1, 6}), "ab"},
        CanvasCase{"clear over spaces at a line's end changes nothing", "ab␣␣␣",
                   Clear({0, 3, 1, 4}), "ab␣␣␣"},
        CanvasCase{"clear below the last line adds no line", "ab", Clear({2, 0, 4, 3}), "ab"},
        CanvasCase{"fill pads lines and adds lines",
                   "abcd⏎"
                   "e",
                   Fill({0, 2, 3, 4}, '#'),
                   "ab##⏎"
                   "e␣##⏎"
                   "␣␣##"},
        CanvasCase{"fill with a string repeats it along each row, cut at the block's edge",
                   "abcdefg⏎"
                   "h",
                   FillPattern({0, 1, 2, 6}, ".-'"),
                   "a.-'.-g⏎"
                   "h.-'.-"},
        CanvasCase{"fill a stream selection, line ends kept",
                   "abc⏎"
                   "def",
                   FillSelected(2, 7, '#'),
                   "ab#⏎"
                   "##f"},
        CanvasCase{"stamp: a short row covers the block's width",
                   "abcd⏎"
                   "efgh⏎"
                   "ijkl",
                   StampAt({1, 1},
                           "XY⏎"
                           "Z"),
                   "abcd⏎"
                   "eXYh⏎"
                   "iZ␣l"},
        CanvasCase{"stamp with transparent spaces",
                   "abcd⏎"
                   "efgh⏎"
                   "ijkl",
                   StampAt({1, 1},
                           "XY⏎"
                           "Z",
                           Stamp::SpacesTransparent),
                   "abcd⏎"
                   "eXYh⏎"
                   "iZkl"},
        CanvasCase{"stamp past the end and below the last line", "ab",
                   StampAt({1, 3},
                           "X␣⏎"
                           "␣Y"),
                   "ab⏎"
                   "␣␣␣X⏎"
                   "␣␣␣␣Y"},
        CanvasCase{"move: the place left becomes spaces",
                   "ab␣␣x⏎"
                   "cd␣␣x",
                   DragTo({0, 0, 2, 2}, {0, 2}, Drag::Move),
                   "␣␣abx⏎"
                   "␣␣cdx"},
        CanvasCase{"move from a line's end leaves no trailing spaces",
                   "ab␣␣XY⏎"
                   "cd",
                   DragTo({0, 4, 1, 6}, {1, 4}, Drag::Move),
                   "ab⏎"
                   "cd␣␣XY"},
        CanvasCase{"move from before a line's last spaces leaves no trailing spaces",
                   "ab␣␣XY␣␣⏎"
                   "cd",
                   DragTo({0, 4, 1, 6}, {1, 4}, Drag::Move),
                   "ab⏎"
                   "cd␣␣XY"},
        CanvasCase{"move onto itself, one column right", "abc",
                   DragTo({0, 0, 1, 2}, {0, 1}, Drag::Move), "␣ab"},
        CanvasCase{"move down below the last line",
                   "ab⏎"
                   "cd",
                   DragTo({0, 0, 1, 2}, {2, 1}, Drag::Move),
                   "⏎"
                   "cd⏎"
                   "␣ab"},
        CanvasCase{"copy-drag", "ab", DragTo({0, 0, 1, 2}, {1, 1}, Drag::Copy),
                   "ab⏎"
                   "␣ab"},
        CanvasCase{"move with transparent spaces",
                   "a␣␣␣⏎"
                   "cdef",
                   DragTo({0, 0, 1, 2}, {1, 1}, Drag::Move, Stamp::SpacesTransparent),
                   "␣␣␣␣⏎"
                   "caef"}));

// Left-right pads the short row "(c" to the block's width 3 before mirroring, so it becomes "␣c)",
// with '(' and ')' swapped. Upside down reverses the rows' order and swaps pairs such as '_' and
// '¯', '.' and ''', '^' and 'v', '!' and '¡'. '|' maps to itself.
INSTANTIATE_TEST_SUITE_P(Flips, CanvasEdits,
                         testing::Values(CanvasCase{"left-right within the block",
                                                    "/ab⏎"
                                                    "(c",
                                                    FlipIt({0, 0, 2, 3}, Flip::LeftRight),
                                                    "ba\\⏎"
                                                    "␣c)"},
                                         CanvasCase{"left-right of a part of a line", "x[ab>y",
                                                    FlipIt({0, 1, 1, 5}, Flip::LeftRight),
                                                    "x<ba]y"},
                                         CanvasCase{"upside down",
                                                    "␣/\\⏎"
                                                    "/__\\",
                                                    FlipIt({0, 0, 2, 4}, Flip::UpsideDown),
                                                    "\\¯¯/⏎"
                                                    "␣\\/"},
                                         CanvasCase{"upside down: pairs swap, others stay",
                                                    "_.'⏎"
                                                    "^v!|",
                                                    FlipIt({0, 0, 2, 4}, Flip::UpsideDown),
                                                    "v^¡|⏎"
                                                    "¯'."}));

// Stretch on columns 1 and 2 turns "bc" into "bbcc", and "d" moves right by the two added columns.
// When the rows outnumber the block, the extra row is a new line padded to the block's left
// column, "␣Z", put before the line that followed the block. When they are fewer, the block's
// place on the uncovered line closes up, so "efgh" becomes "eh".
INSTANTIATE_TEST_SUITE_P(
    FiltersOnAPart, CanvasEdits,
    testing::Values(CanvasCase{"Stretch doubles the block, what is right of it moves",
                               "abcd⏎"
                               "efgh⏎"
                               "ijkl",
                               Filtered({0, 1, 2, 3}, "Stretch"),
                               "abbccd⏎"
                               "effggh⏎"
                               "ijkl"},
                    CanvasCase{"Stretch past the line ends makes no trailing spaces",
                               "ab⏎"
                               "c",
                               Filtered({0, 1, 2, 3}, "Stretch"),
                               "abb⏎"
                               "c"},
                    CanvasCase{"Reverse within a part", "12(ab>34",
                               Filtered({0, 2, 1, 6}, "Reverse"), "12<ba)34"},
                    CanvasCase{"Indent widens the rows by one",
                               "abcd⏎"
                               "efgh",
                               Filtered({0, 1, 2, 3}, "Indent"),
                               "a␣bcd⏎"
                               "e␣fgh"},
                    CanvasCase{"Un-Indent narrows them", "abcd",
                               Filtered({0, 1, 1, 3}, "Un-Indent"), "acd"},
                    CanvasCase{"more rows than the block: new lines after it",
                               "abcd⏎"
                               "efgh⏎"
                               "ijkl",
                               Rows({0, 1, 2, 3},
                                    "X⏎"
                                    "Y⏎"
                                    "Z"),
                               "aXd⏎"
                               "eYh⏎"
                               "␣Z⏎"
                               "ijkl"},
                    CanvasCase{"fewer rows: the block's place closes up",
                               "abcd⏎"
                               "efgh",
                               Rows({0, 1, 2, 3}, "X"),
                               "aXd⏎"
                               "eh"},
                    CanvasCase{"a stream selection", "ab⏎cdef", FilteredSelection(1, 5, "Stretch"),
                               "abb⏎ccdef"}));

TEST(Canvas, CopyGivesRowsOfEqualWidth) {
    const ArtModel art =
        Made(Art("abcd⏎"
                 "e⏎"
                 "ijkl"));
    EXPECT_EQ(Shown(CopyBlock(art, {0, 1, 2, 3})), Shown(Art("bc⏎"
                                                             "␣␣")));
    EXPECT_EQ(Shown(CopyBlock(art, {2, 2, 4, 5})), Shown(Art("kl␣⏎"
                                                             "␣␣␣")));
    EXPECT_EQ(CopyBlock(art, {1, 2, 1, 5}), "");
    EXPECT_EQ(BlockBetween({3, 7}, {1, 2}), (ArtBlock{1, 2, 4, 7}));
}

// A block copied and stamped back where it was gives the art back.
TEST(Canvas, ACopyStampedInPlaceChangesNothing) {
    const std::string house =
        Art("␣␣/\\⏎"
            "␣/__\\␣␣x⏎"
            "␣|[]|");
    // The third block reaches past the ends of the short lines. Its copy is padded with spaces,
    // and stamping it back must not leave them as trailing spaces.
    for (const ArtBlock block :
         {ArtBlock{0, 0, 3, 5}, ArtBlock{1, 1, 3, 4}, ArtBlock{0, 2, 2, 9}}) {
        ArtModel art = Made(house);
        StampBlock(art, {block.top, block.left}, CopyBlock(art, block), Stamp::Opaque, 0);
        EXPECT_EQ(Shown(art.Text()), Shown(house));
    }
}

// Typing over at one place, and on past the line's end, is one undo step.
TEST(Canvas, ARunOfTypingOverIsOneStep) {
    // Four calls at columns 1 to 4, all at the time 0, make one step. The last two write past the
    // end of "abc".
    ArtModel art = Made("abc");
    for (std::size_t column = 1; column < 5; ++column)
        TypeAt(art, {0, column}, "X", Typing::Over, 0);
    EXPECT_EQ(art.Text(), "aXXXX");
    ASSERT_TRUE(art.Undo());
    EXPECT_EQ(art.Text(), "abc");
    // No second step exists, since Made cleared the history.
    EXPECT_FALSE(art.Undo());
}

TEST(Canvas, TheUpsideDownTableIsMadeOfPairs) {
    // Flipping twice gives every byte back, so each byte maps either to its partner or to itself.
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(FlipUpsideDown(FlipUpsideDown(static_cast<char>(c))), static_cast<char>(c)) << c;
    EXPECT_EQ(FlipUpsideDown('/'), '\\');
    EXPECT_EQ(FlipUpsideDown('\x8B'), '\x8B');  // single angle quotation marks stay
    EXPECT_EQ(FlipUpsideDown('<'), '<');
}

// Every filter of the catalogue on a block in the middle of a picture
// leaves what is around the block as it was: the lines above and below it,
// and on the block's lines what lies left and right of it, moved only by
// the change of the block's width. One undo gives the picture back.
TEST(Canvas, EveryFilterOnABlockLeavesWhatIsAroundIt) {
    // The brackets, quotes, slashes and overlines give every filter something to act on, and the
    // lines differ in length around the block.
    const std::string house =
        Art("␣␣␣␣␣␣␣␣␣___⏎"
            "␣␣␣␣␣␣␣␣|¯¯¯|␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣*⏎"
            "␣␣_______|␣␣␣|____\"Hi\"␣O\\_/␣(x)␣{y}␣[z]␣«a»␣‹b›␣<c>␣#⏎"
            "␣/¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯\\␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣␣|⏎"
            "/______________________\\␣the␣house␣on␣the␣hill,␣'s␣!!␣..␣|⏎"
            "␣|␣␣[]␣␣|¦|␣␣[]␣␣||␣|||␣␣BUBBLE␣bubble␣0123456789␣-=+;:␣|⏎"
            "␣|______|_|______|___|␣________________________________␣|⏎"
            "bottom");
    const ArtBlock block{2, 4, 6, 40};
    const ArtModel original = Made(house);
    for (const Filter& filter : FilterCatalogue()) {
        SCOPED_TRACE(filter.caption);
        ArtModel art = Made(house);
        // The expected rows come from a copy taken before the edit, with the same padding that
        // FilterBlock hands the filter.
        const std::string rows = filter.apply(CopyBlock(art, block));
        const BlockEdit edit = FilterBlock(
            art, block, [&](std::string_view part) { return filter.apply(part); }, 0);
        EXPECT_EQ(edit.block.top, block.top);
        EXPECT_EQ(edit.block.left, block.left);
        // Lines are added only when the filter returns more rows than the block's 4. Fewer rows
        // give 0 here, never a wrapped-around size_t.
        const std::size_t added =
            edit.block.Height() > block.Height() ? edit.block.Height() - block.Height() : 0;
        ASSERT_EQ(art.LineCount(), original.LineCount() + added);
        for (std::size_t line = 0; line < block.top; ++line)
            EXPECT_EQ(art.Line(line), original.Line(line)) << "line " << line;
        // Lines below the block move down by the added count and must be otherwise unchanged.
        for (std::size_t line = block.bottom; line < original.LineCount(); ++line)
            EXPECT_EQ(art.Line(line + added), original.Line(line)) << "line " << line;
        // On the block's own lines, the part left of the block is unchanged, and the part right of
        // it must end the new line. Only its position moves, by the change of width.
        for (std::size_t line = block.top; line < block.bottom; ++line) {
            const std::string_view was = original.Line(line), now = art.Line(line);
            EXPECT_EQ(now.substr(0, block.left), was.substr(0, block.left)) << "line " << line;
            const std::string_view right = was.substr(block.right);
            ASSERT_GE(now.size(), right.size());
            EXPECT_EQ(now.substr(now.size() - right.size()), right) << "line " << line;
        }
        // What is between them is the filter's rows.
        std::string between;
        // On each of the block's lines, the part the filter wrote lies between the left column and
        // the unchanged tail. Added lines have no tail. The parts are joined with CR LF to compare
        // with the filter's rows.
        for (std::size_t line = block.top; line < block.bottom + added; ++line) {
            const std::string_view now = art.Line(line);
            const std::size_t tail =
                line < block.bottom ? original.Line(line).size() - block.right : 0;
            if (line > block.top) between += "\r\n";
            between += now.substr(std::min(block.left, now.size()),
                                  now.size() - std::min(now.size(), block.left + tail));
        }
        EXPECT_EQ(Shown(between), Shown(rows));
        // One undo must give back the whole house, added lines included.
        ASSERT_TRUE(art.Undo());
        EXPECT_EQ(art.Text(), house);
    }
}

}  // namespace
}  // namespace qv::test
