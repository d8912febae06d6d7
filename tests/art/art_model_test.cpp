// The art model: its edits and moves as a table of the art before and after,
// written readably (see art_text.h: ⏎ is CR LF, ␍ and ␊ a lone CR and LF,
// ␣ a space), with ‸ for the caret and ⟦ for the anchor of a selection, so
// "ab⟦cd‸" has "cd" selected with the caret after it. Then the line index
// against a plain count through random edits, undone and redone.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "art/art_model.h"
#include "tests/filters/art_text.h"

namespace qv::test {
namespace {

// The caret and anchor marks are multi-byte UTF-8, so Parse erases each by its own size rather
// than by one byte.
constexpr std::string_view kCaret = "‸";
constexpr std::string_view kAnchor = "⟦";

// The defaulted equality compares the selection as well as the bytes, so a test that compares
// States also checks the caret and anchor after an undo.
struct State {
    std::string text;
    Selection selection;

    friend bool operator==(const State&, const State&) = default;
};

// Offsets are measured by converting the notation before a mark with Art, so they count art bytes,
// not notation bytes. The anchor mark is erased before the caret is looked for. With no anchor,
// the selection is empty at the caret, and a missing caret throws. For example, "ab⟦cd‸ef" gives
// anchor 2, then "abcd‸ef" gives caret 4, making text "abcdef" with selection {2, 4}.
State Parse(std::string notation) {
    std::size_t anchor = std::string::npos;
    if (const std::size_t at = notation.find(kAnchor); at != std::string::npos) {
        anchor = Art(notation.substr(0, at)).size();
        notation.erase(at, kAnchor.size());
    }
    const std::size_t at = notation.find(kCaret);
    if (at == std::string::npos) throw std::invalid_argument("no caret in " + notation);
    const std::size_t caret = Art(notation.substr(0, at)).size();
    notation.erase(at, kCaret.size());
    return {Art(notation), {anchor == std::string::npos ? caret : anchor, caret}};
}

// Google Test uses this overload to print States in failure messages. The anchor mark appears at
// selection.start only when the selection is not empty, and the caret mark at selection.end. The
// loop runs one past the last byte so that marks at the very end are still printed.
void PrintTo(const State& state, std::ostream* out) {
    std::string shown;
    for (std::size_t i = 0; i <= state.text.size(); ++i) {
        if (i == state.selection.start && state.selection.start != state.selection.end)
            shown += kAnchor;
        if (i == state.selection.end) shown += kCaret;
        if (i == state.text.size()) break;
        // The byte is taken as unsigned so that bytes of 0x80 and above compare as large values
        // and print as two hex digits.
        const auto c = static_cast<unsigned char>(state.text[i]);
        // A CR LF pair prints as one ⏎ and consumes both bytes, matching the notation Parse reads.
        if (c == '\r' && i + 1 < state.text.size() && state.text[i + 1] == '\n') {
            shown += "⏎";
            ++i;
            if (i + 1 == state.selection.end) shown += "(inside ⏎)";
        } else if (c == ' ') {
            shown += "␣";
        } else if (c == '\r') {
            shown += "␍";
        } else if (c == '\n') {
            shown += "␊";
        } else if (c >= 0x80) {
            shown +=
                "\\x" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    *out << '"' << shown << '"';
}

// The whole text goes in as a single splice with the parsed selection. History is then cleared, so
// the setup is no undo step: one Undo in a test returns exactly to the before state, and an art
// fresh from here has nothing to undo.
ArtModel Made(const State& state) {
    ArtModel art;
    art.Splice(0, 0, state.text, state.selection, EditKind::Command, 0);
    art.History().Clear();
    return art;
}

State Now(const ArtModel& art) {
    return {art.Text(), art.GetSelection()};
}

using Operation = std::function<void(ArtModel&)>;

// The notation is converted once, when the operation is made. The edit is a Keyboard kind, which
// lets neighbouring typing merge into one undo step, as TypingAtOnePlaceIsOneUndoStep relies on.
Operation Type(const char* text) {
    return
        [bytes = Art(text)](ArtModel& art) { art.ReplaceSelection(bytes, EditKind::Keyboard, 0); };
}
// The results of the delete calls are discarded; the table checks only the art after the call.
const Operation kBackspace = [](ArtModel& art) { (void)art.DeleteBackward(0); };
const Operation kDelete = [](ArtModel& art) { (void)art.DeleteForward(0); };
// Each move collapses the selection onto the new caret position.
const Operation kLeft = [](ArtModel& art) {
    const std::size_t to = art.StepLeft(art.Caret());
    art.Select(to, to);
};
const Operation kRight = [](ArtModel& art) {
    const std::size_t to = art.StepRight(art.Caret());
    art.Select(to, to);
};
const Operation kWordLeft = [](ArtModel& art) {
    const std::size_t to = art.WordLeft(art.Caret());
    art.Select(to, to);
};
const Operation kWordRight = [](ArtModel& art) {
    const std::size_t to = art.WordRight(art.Caret());
    art.Select(to, to);
};
// Unlike the moves, this selects the whole span it returns, with the caret at the span's end.
const Operation kWordAround = [](ArtModel& art) {
    const auto [from, to] = art.WordAround(art.Caret());
    art.Select(from, to);
};
Operation ReplaceAll(const char* text) {
    return [bytes = Art(text)](ArtModel& art) { art.ReplaceAll(bytes, 0); };
}

// before and after are notation strings for Parse, and what is the message shown when a case
// fails.
struct EditCase {
    const char* before;
    const char* what;
    Operation operation;
    const char* after;
};

class ArtEdits : public testing::TestWithParam<EditCase> {};

// Each edit gives the art after it, and one undo gives back the art before
// it, caret and selection included; redo gives the art after it again.
TEST_P(ArtEdits, GiveTheArtAfterAndUndoToTheArtBefore) {
    // Each case parses its notation again; before and after are never kept as State values.
    const EditCase& c = GetParam();
    ArtModel art = Made(Parse(c.before));
    c.operation(art);
    ASSERT_EQ(Now(art), Parse(c.after)) << c.what;
    // Moves leave the text unchanged, so the undo and redo checks are skipped for them. After a
    // redo, only the text is compared.
    const bool changed = Parse(c.before).text != Parse(c.after).text;
    if (!changed) return;
    ASSERT_TRUE(art.Undo()) << c.what;
    EXPECT_EQ(Now(art), Parse(c.before)) << c.what;
    ASSERT_TRUE(art.Redo()) << c.what;
    EXPECT_EQ(Now(art).text, Parse(c.after).text) << c.what;
}

// The last two cases show that a CR and an LF typed next to each other join into one CR LF line
// end, with the caret outside the pair.
INSTANTIATE_TEST_SUITE_P(
    Typing, ArtEdits,
    testing::Values(EditCase{"‸", "a letter in an empty art", Type("a"), "a‸"},
                    EditCase{"ab⟦cd‸ef", "over a selection", Type("¯"), "ab¯‸ef"},
                    EditCase{"ab⟦cd‸ef", "over a selection made backwards", Type("X"), "abX‸ef"},
                    EditCase{"ab‸cd", "Enter", Type("⏎"), "ab⏎‸cd"},
                    EditCase{"a␍‸b", "an LF after a lone CR makes a line end", Type("␊"), "a⏎‸b"},
                    EditCase{"a‸␊b", "a CR before a lone LF: the caret before the line end",
                             Type("␍"), "a‸⏎b"}));

// Deleting next to a line end removes all of its bytes, two for CR LF. Deleting between a lone CR
// and a lone LF joins them into one CR LF.
INSTANTIATE_TEST_SUITE_P(
    Deleting, ArtEdits,
    testing::Values(EditCase{"ab‸c", "Backspace", kBackspace, "a‸c"},
                    EditCase{"‸ab", "Backspace at the start", kBackspace, "‸ab"},
                    EditCase{"ab⏎‸cd", "Backspace over a line end", kBackspace, "ab‸cd"},
                    EditCase{"ab␊‸cd", "Backspace over a lone LF", kBackspace, "ab‸cd"},
                    EditCase{"a⟦bc‸d", "Backspace over a selection", kBackspace, "a‸d"},
                    EditCase{"ab‸⏎cd", "Delete at a line end", kDelete, "ab‸cd"},
                    EditCase{"ab‸", "Delete at the end", kDelete, "ab‸"},
                    EditCase{"‸b¯c", "Delete", kDelete, "‸¯c"},
                    EditCase{"a␍⟦x‸␊b", "a deletion that joins a CR and an LF", kBackspace, "a‸⏎b"},
                    EditCase{"ab‸␍cd", "Delete at a lone CR", kDelete, "ab‸cd"},
                    EditCase{"a␊⟦b␍‸c", "a selection over LF lines", kBackspace, "a␊‸c"}));

// ReplaceAll puts the caret after the part that differs from the old text. When nothing differs,
// the common start is the whole text, so the caret goes to its end.
INSTANTIATE_TEST_SUITE_P(
    Commands, ArtEdits,
    testing::Values(EditCase{"ab‸cd", "a new art: the caret after what differs",
                             ReplaceAll("abXYcd"), "abXY‸cd"},
                    EditCase{"‸one", "an art emptied", ReplaceAll(""), "‸"},
                    EditCase{"x⟦y‸z", "the same art: the caret after the common start",
                             ReplaceAll("xyz"), "xyz‸"}));

// Steps over CR LF move by both bytes. Word moves treat runs of spaces and line ends as
// boundaries.
INSTANTIATE_TEST_SUITE_P(
    Moves, ArtEdits,
    testing::Values(EditCase{"ab⏎‸cd", "left over a line end", kLeft, "ab‸⏎cd"},
                    EditCase{"ab‸⏎cd", "right over a line end", kRight, "ab⏎‸cd"},
                    EditCase{"‸ab", "left at the start", kLeft, "‸ab"},
                    EditCase{"‸ab␣␣cd", "a word right", kWordRight, "ab␣␣‸cd"},
                    EditCase{"ab‸␣␣cd", "a word right from spaces", kWordRight, "ab␣␣‸cd"},
                    EditCase{"ab‸⏎cd", "a word right at a line end", kWordRight, "ab⏎‸cd"},
                    EditCase{"ab␊‸cd", "left over a lone LF", kLeft, "ab‸␊cd"},
                    EditCase{"ab‸␍cd", "right over a lone CR", kRight, "ab␍‸cd"},
                    EditCase{"ab‸␊cd", "a word right at a lone LF", kWordRight, "ab␊‸cd"},
                    EditCase{"a␣‸b␍cd", "a word right to a lone CR", kWordRight, "a␣b‸␍cd"},
                    EditCase{"ab␊‸cd", "a word left at an LF line's start", kWordLeft, "ab‸␊cd"},
                    EditCase{"ab␣␣cd‸", "a word left", kWordLeft, "ab␣␣‸cd"},
                    EditCase{"ab␣␣‸cd", "a word left over spaces", kWordLeft, "‸ab␣␣cd"},
                    EditCase{"ab⏎‸cd", "a word left at a line start", kWordLeft, "ab‸⏎cd"},
                    EditCase{"_/¯¯‸\\_␣x", "the word around the caret", kWordAround, "⟦_/¯¯\\_‸␣x"},
                    EditCase{"ab␣cd‸⏎e", "the word before a line end", kWordAround, "ab␣⟦cd‸⏎e"}));

// In "ab⏎cd" offset 3 lies between the CR and the LF, so the caret is put back to 2. An end past
// the text is held to its size, 6.
TEST(ArtModel, TheCaretNeverStandsInsideALineEnd) {
    ArtModel art = Made(Parse("ab⏎cd‸"));
    art.Select(3, 3);
    EXPECT_EQ(art.Caret(), 2u);
    art.Select(0, 99);
    EXPECT_EQ(art.GetSelection(), (Selection{0, 6}));
}

// A line ends at CR LF, a lone CR or a lone LF, each kept as it is: art of
// LF lines, of CR lines and of all three mixed.
TEST(ArtModel, LinesAndPointsFollowTheLineEnds) {
    // The offsets are a0 b1 CR2 LF3 CR4 LF5 c6 LF7 d8 CR9 e10, which the PointOf and OffsetOf
    // cases below are traced against.
    const ArtModel art = Made(Parse("ab⏎⏎c␊d␍e‸"));
    ASSERT_EQ(art.LineCount(), 5u);
    const char* const lines[] = {"ab", "", "c", "d", "e"};
    const char* const breaks[] = {"⏎", "⏎", "␊", "␍", ""};
    for (std::size_t line = 0; line < 5; ++line) {
        EXPECT_EQ(art.Line(line), lines[line]) << line;
        EXPECT_EQ(art.LineBreakAfter(line), Art(breaks[line])) << line;
    }
    EXPECT_EQ(art.PointOf(8), (ArtPoint{3, 0}));
    EXPECT_EQ(art.PointOf(7), (ArtPoint{2, 1}));
    EXPECT_EQ(art.OffsetOf({0, 9}), 2u);    // past the end of a line: its end
    EXPECT_EQ(art.OffsetOf({9, 0}), 10u);   // below the last line: its start
    EXPECT_EQ(art.OffsetOf({2, 9}), 7u);    // before a lone LF
    EXPECT_EQ(art.NewLineBreak(), "\r\n");  // the art's first line end

    // A final LF still starts a line, here an empty third one. LineEnd gives the offset before the
    // line's break.
    const ArtModel lf = Made(Parse("a␊b␊‸"));
    EXPECT_EQ(lf.LineCount(), 3u);
    EXPECT_EQ(lf.LineEnd(0), 1u);
    EXPECT_EQ(lf.NewLineBreak(), "\n");
    // The lines are "", "a", "" and "", four in all.
    const ArtModel cr = Made(Parse("␍a␍␍‸"));
    EXPECT_EQ(cr.LineCount(), 4u);
    EXPECT_EQ(cr.Line(1), "a");
    EXPECT_EQ(cr.NewLineBreak(), "\r");
    // Empty art is one empty line, and its new line break is CR LF.
    EXPECT_EQ(Made(Parse("‸")).LineCount(), 1u);
    EXPECT_EQ(Made(Parse("‸")).NewLineBreak(), "\r\n");
    EXPECT_EQ(Made(Parse("ab⏎‸")).LineCount(), 2u);
    EXPECT_EQ(Made(Parse("␊␍‸")).LineCount(), 3u);  // LF then CR: two line ends
}

// Typing at one place is one step; a move of the caret starts another.
TEST(ArtModel, TypingAtOnePlaceIsOneUndoStep) {
    // "ab" and "c" typed at the same place merge into one step, and the left move starts a second.
    // Two undos therefore empty the art, and the third fails because Made left no history.
    ArtModel art = Made(Parse("‸"));
    Type("ab")(art);
    Type("c")(art);
    kLeft(art);
    Type("X")(art);
    EXPECT_EQ(Now(art), Parse("abX‸c"));
    ASSERT_TRUE(art.Undo());
    EXPECT_EQ(Now(art), Parse("ab‸c"));
    ASSERT_TRUE(art.Undo());
    EXPECT_EQ(Now(art), Parse("‸"));
    EXPECT_FALSE(art.Undo());
}

// A command is one step even when it changes nothing, so that each
// command takes one undo.
TEST(ArtModel, EveryCommandIsAStep) {
    // Replacing "a" with "a" still records a step. The first undo restores "a" from "b", and the
    // second undoes the step that changed nothing.
    ArtModel art = Made(Parse("a‸"));
    art.ReplaceAll("a", 0);
    art.ReplaceAll("b", 0);
    EXPECT_EQ(art.History().UndoCount(), 2u);
    ASSERT_TRUE(art.Undo());
    EXPECT_EQ(art.Text(), "a");
    ASSERT_TRUE(art.Undo());
    EXPECT_EQ(art.Text(), "a");
}

// The line index kept by splices agrees with a plain count of the line ends
// after each of many random edits, undos and redos among CRs and LFs.
TEST(ArtModel, TheLineIndexAgreesWithTheTextThroughRandomEdits) {
    // The fixed seed makes every run the same, so a failing round number can be replayed.
    std::mt19937 rng(20261213);
    // CR and LF are in the alphabet so that edits keep joining and splitting CR LF pairs.
    const char alphabet[] = {'a', '\r', '\n', ' ', '\xAF'};
    // The range is inclusive, so pick(n) returns a value from 0 to n.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(rng);
    };
    ArtModel art;
    for (int round = 0; round < 3000; ++round) {
        // Kind is 0 to 9: one chance in ten of an undo, one of a redo, and eight of a splice.
        const std::size_t kind = pick(9);
        if (kind == 0) {
            (void)art.Undo();
        } else if (kind == 1) {
            (void)art.Redo();
        } else {
            // The insertion is 0 to 4 bytes long, and each byte is drawn from all five letters.
            std::string inserted(pick(4), 'a');
            for (char& c : inserted) c = alphabet[pick(4)];
            // The splice point may be the end of the art. At most 3 bytes are removed, and never
            // more than remain after the point.
            const std::size_t at = pick(art.Size());
            const std::size_t removed = pick(std::min<std::size_t>(3, art.Size() - at));
            art.Splice(at, removed, inserted, {at, at}, EditKind::Command, 0);
        }
        // This plain count steps over the LF of each CR LF pair, so the pair counts as one line
        // end. For example, "\n\r" gives starts {0, 1, 2}.
        std::vector<std::size_t> starts{0};
        const std::string& text = art.Text();
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (text[i] == '\r' || text[i] == '\n') starts.push_back(i + 1);
        }
        // ASSERT stops the test at the first round where the index and the count disagree.
        ASSERT_EQ(art.LineCount(), starts.size()) << "round " << round;
        for (std::size_t line = 0; line < starts.size(); ++line)
            ASSERT_EQ(art.LineStart(line), starts[line]) << "round " << round;
    }
}

}  // namespace
}  // namespace qv::test
