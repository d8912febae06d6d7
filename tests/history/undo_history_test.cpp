// The undo history against a plain record of every text it went through:
// random edits undone and redone, the memory bound, and the grouping of
// keystrokes.
#include "history/undo_history.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qv::test {
namespace {

using qv::EditKind;
using qv::Selection;
using qv::UndoHistory;

// A text with a caret, edited the way the editor edits its box: each change
// is made and then reported to the history.
struct Editor {
    std::string text;
    Selection sel;
    UndoHistory history;
    std::uint64_t now = 0;

    explicit Editor(std::string start = {}, std::size_t limit = UndoHistory::kDefaultByteLimit)
        : text(std::move(start)), history(limit) {}

    void Change(std::string after, Selection selAfter, EditKind kind) {
        history.Record(text, after, sel, selAfter, kind, now);
        text = std::move(after);
        sel = selAfter;
    }
    std::size_t Lo() const { return std::min(sel.start, sel.end); }
    std::size_t Hi() const { return std::max(sel.start, sel.end); }

    // Keystrokes, each `gap` milliseconds after the one before.
    void Type(std::string_view letters, std::uint64_t gap = 100) {
        for (char c : letters) {
            now += gap;
            std::string after = text;
            after.replace(Lo(), Hi() - Lo(), 1, c);
            Change(std::move(after), {Lo() + 1, Lo() + 1}, EditKind::Keyboard);
        }
    }
    // Keystrokes in type-over: each replaces the byte after the caret.
    void TypeOver(std::string_view letters) {
        for (char c : letters) {
            now += 100;
            std::string after = text;
            after.replace(Lo(), std::min<std::size_t>(1, text.size() - Lo()), 1, c);
            Change(std::move(after), {Lo() + 1, Lo() + 1}, EditKind::Keyboard);
        }
    }
    void Backspace(int times = 1) {
        for (int i = 0; i < times; ++i) {
            now += 100;
            std::size_t from = Lo() == Hi() ? Lo() - 1 : Lo();
            std::string after = text;
            after.erase(from, Hi() - from);
            Change(std::move(after), {from, from}, EditKind::Keyboard);
        }
    }
    void Delete(int times = 1) {
        for (int i = 0; i < times; ++i) {
            now += 100;
            std::size_t to = Lo() == Hi() ? Hi() + 1 : Hi();
            std::string after = text;
            after.erase(Lo(), to - Lo());
            Change(std::move(after), {Lo(), Lo()}, EditKind::Keyboard);
        }
    }
    void Select(std::size_t start, std::size_t end) { sel = {start, end}; }
    void Command(std::string after) {
        now += 100;
        const std::size_t end = after.size();
        Change(std::move(after), {0, end}, EditKind::Command);
    }
    bool Undo() {
        auto r = history.Undo(text);
        if (r) sel = r->selection;
        return r.has_value();
    }
    bool Redo() {
        auto r = history.Redo(text);
        if (r) sel = r->selection;
        return r.has_value();
    }
};

// One random edit of any kind: typed or deleted bytes, a paste over a
// selection, a whole new text of another length, a change that touches both
// ends, or no change at all.
void RandomEdit(Editor& e, std::mt19937& rng) {
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n)(rng);
    };
    auto bytes = [&](std::size_t n) {
        std::string s(n, '\0');
        for (char& c : s) c = static_cast<char>(pick(255));  // every byte value, NUL included
        return s;
    };
    const std::size_t size = e.text.size();
    const std::size_t a = pick(size), b = pick(size);
    const std::size_t lo = std::min(a, b), hi = std::max(a, b);
    switch (pick(6)) {
        case 0:
        case 1:
            e.Select(lo, lo);
            e.Type(bytes(1 + pick(3)), pick(1) ? 100 : 5000);
            break;
        case 2:
            if (size == 0) break;
            e.Select(std::max<std::size_t>(lo, 1), std::max<std::size_t>(lo, 1));
            e.Backspace(1 + static_cast<int>(pick(std::min<std::size_t>(2, e.Lo() - 1))));
            break;
        case 3: {
            e.Select(hi, lo);
            std::string after = e.text;
            after.replace(lo, hi - lo, bytes(pick(20)));
            e.Command(std::move(after));
            break;
        }
        case 4:
            e.Command(bytes(pick(300)));
            break;
        case 5: {
            std::string after = e.text;
            if (!after.empty()) after.front() ^= 1, after.back() ^= 2;
            e.Command(std::move(after));
            break;
        }
        default:
            e.Command(e.text);  // no change: a step all the same
            break;
    }
}

TEST(UndoHistory, RandomEditsUndoneGiveTheOriginalAndRedoneTheFinalText) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        Editor e(std::string(200, 'x') + "\r\n\xAF\xAF\x00 end" + std::string(1, '\0'));
        const std::string original = e.text;
        for (int i = 0; i < 300; ++i) RandomEdit(e, rng);
        const std::string final = e.text;

        while (e.Undo()) {
        }
        ASSERT_TRUE(e.text == original);
        EXPECT_FALSE(e.history.CanUndo());

        while (e.Redo()) {
        }
        ASSERT_TRUE(e.text == final);
        EXPECT_FALSE(e.history.CanRedo());
    }
}

TEST(UndoHistory, EachStepGivesBackItsExactTextAndSelection) {
    // Commands never join: the n-th undo gives the text and the selection
    // as they were before the n-th last command, and redo walks forward to
    // the text and the selection after each.
    struct Point {
        std::string text;
        Selection after;       // the selection the change left
        Selection beforeNext;  // the selection when the next change was made
    };
    std::mt19937 rng(7);
    Editor e("start");
    std::vector<Point> points{{e.text, e.sel, e.sel}};
    for (int i = 0; i < 200; ++i) {
        e.Select(rng() % (e.text.size() + 1), rng() % (e.text.size() + 1));
        std::string after = e.text;
        after.insert(rng() % (after.size() + 1),
                     std::string(1 + rng() % 5, static_cast<char>(rng())));
        if (rng() % 3 == 0) after.erase(0, rng() % (after.size() + 1));
        if (after == e.text) continue;
        points.back().beforeNext = e.sel;
        e.Command(after);
        points.push_back({e.text, e.sel, e.sel});
    }
    for (std::size_t k = points.size() - 1; k-- > 0;) {
        ASSERT_TRUE(e.Undo());
        ASSERT_TRUE(e.text == points[k].text) << k;
        ASSERT_EQ(e.sel, points[k].beforeNext) << k;
    }
    EXPECT_FALSE(e.Undo());
    for (std::size_t k = 1; k < points.size(); ++k) {
        ASSERT_TRUE(e.Redo());
        ASSERT_TRUE(e.text == points[k].text) << k;
        ASSERT_EQ(e.sel, points[k].after) << k;
    }
    EXPECT_FALSE(e.Redo());
}

TEST(UndoHistory, ACommandThatChangesNothingIsAStepAndAKeystrokeIsNot) {
    Editor e("art");
    e.Command("art");
    EXPECT_EQ(e.history.UndoCount(), 1u);
    e.Select(1, 1);
    e.Change("art", {2, 2}, EditKind::Keyboard);  // an arrow key
    EXPECT_EQ(e.history.UndoCount(), 1u);
    e.Command("new art");
    e.Command("new art");
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(e.text, "new art");
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(e.text, "art");
}

TEST(UndoHistory, ANewChangeAfterUndoDropsTheRedoSteps) {
    Editor e;
    e.Command("one");
    e.Command("two");
    e.Command("three");
    ASSERT_TRUE(e.Undo());
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(e.text, "one");
    e.Command("four");
    EXPECT_FALSE(e.history.CanRedo());
    EXPECT_FALSE(e.Redo());
    EXPECT_EQ(e.text, "four");
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(e.text, "one");
    ASSERT_TRUE(e.Undo());
    EXPECT_EQ(e.text, "");
    EXPECT_FALSE(e.Undo());
}

TEST(UndoHistory, MemoryStaysWithinTheLimitAndTheNewestStepsRemain) {
    // Whole-text rewrites of a 10 KB art (what a filter does) against a
    // 100 KB limit: only the newest few fit, and they still undo exactly.
    constexpr std::size_t kLimit = 100 * 1024;
    std::mt19937 rng(3);
    Editor e(std::string(10 * 1024, '_'), kLimit);
    std::vector<std::string> texts{e.text};
    for (int i = 0; i < 100; ++i) {
        std::string after(10 * 1024 + rng() % 100, '\0');
        for (char& c : after) c = static_cast<char>('a' + rng() % 26);
        e.Command(after);
        texts.push_back(e.text);
        ASSERT_LE(e.history.BytesUsed(), kLimit);
    }
    const std::size_t kept = e.history.UndoCount();
    EXPECT_GE(kept, 5u);
    EXPECT_LT(kept, 10u);
    while (e.Undo()) ASSERT_LE(e.history.BytesUsed(), kLimit);
    EXPECT_TRUE(e.text == texts[texts.size() - 1 - kept]);
    while (e.Redo()) ASSERT_LE(e.history.BytesUsed(), kLimit);
    EXPECT_TRUE(e.text == texts.back());

    // A change is kept as the bytes it removed: putting in a text larger
    // than the limit is one small step, but taking it out again cannot be
    // kept, and the history is emptied rather than left with a gap.
    e.Command(std::string(2 * kLimit, 'z'));
    EXPECT_TRUE(e.history.CanUndo());
    EXPECT_LE(e.history.BytesUsed(), kLimit);
    e.Command("small");
    EXPECT_FALSE(e.history.CanUndo());
    EXPECT_EQ(e.history.BytesUsed(), 0u);
}

TEST(UndoHistory, AThousandSmallEditsOfALargeArtCostLittle) {
    for (std::size_t artSize : {std::size_t{10} << 10, std::size_t{1} << 20}) {
        Editor e(std::string(artSize, '\xAF'));
        const std::string original = e.text;
        for (std::size_t i = 0; i < 1000; ++i) {
            const std::size_t at = (i * 7919) % artSize;
            e.Select(at, at);
            e.Type("#", 5000);  // a pause before each: 1,000 steps
        }
        EXPECT_EQ(e.history.UndoCount(), 1000u);
        EXPECT_LT(e.history.BytesUsed(), 200u * 1000u);
        while (e.Undo()) {
        }
        EXPECT_TRUE(e.text == original);
    }
}

TEST(UndoHistory, KeystrokesGroupAsEditorsDo) {
    struct Case {
        const char* what;
        void (*edits)(Editor&);
        std::size_t steps;
        std::string afterOneUndo;
        Selection selectionAfterOneUndo;
    };
    const Case cases[] = {
        {"a run of typing is one step", [](Editor& e) { e.Type("abc"); }, 1, "12345", {5, 5}},
        {"a pause starts a new step",
         [](Editor& e) {
             e.Type("ab");
             e.Type("c", 2500);
         },
         2,
         "12345ab",
         {7, 7}},
        {"a caret move starts a new step",
         [](Editor& e) {
             e.Type("ab");
             e.Select(0, 0);
             e.Type("c");
         },
         2,
         "12345ab",
         {0, 0}},
        {"typing then deleting are two steps",
         [](Editor& e) {
             e.Type("abc");
             e.Backspace();
         },
         2,
         "12345abc",
         {8, 8}},
        {"a run of Backspace is one step", [](Editor& e) { e.Backspace(3); }, 1, "12345", {5, 5}},
        {"a run of Delete is one step",
         [](Editor& e) {
             e.Select(1, 1);
             e.Delete(3);
         },
         1,
         "12345",
         {1, 1}},
        {"typing over a selection, then on, is one step",
         [](Editor& e) {
             e.Select(4, 1);
             e.Type("xyz");
         },
         1,
         "12345",
         {4, 1}},
        {"a run of typing over, on past the end, is one step",
         [](Editor& e) {
             e.Select(2, 2);
             e.TypeOver("abcde");
         },
         1,
         "12345",
         {2, 2}},
        {"typing over after typing in joins the run",
         [](Editor& e) {
             e.Select(2, 2);
             e.Type("a");
             e.TypeOver("b");
         },
         1,
         "12345",
         {2, 2}},
        {"a command between keystrokes splits them",
         [](Editor& e) {
             e.Type("ab");
             e.Command(e.text + "!");
             e.Select(e.text.size() - 1, e.text.size() - 1);
             e.Type("c");
         },
         3,
         "12345ab!",
         {7, 7}},
        {"ending the group splits a run",
         [](Editor& e) {
             e.Type("ab");
             e.history.EndGroup();
             e.Type("c");
         },
         2,
         "12345ab",
         {7, 7}},
        {"a letter typed into a run of the same letter",
         [](Editor& e) {
             e.Select(2, 2);
             e.Type("3");
             e.Type("3");
         },
         1,
         "12345",
         {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor e("12345");
        e.Select(5, 5);
        c.edits(e);
        EXPECT_EQ(e.history.UndoCount(), c.steps);
        ASSERT_TRUE(e.Undo());
        EXPECT_EQ(e.text, c.afterOneUndo);
        EXPECT_EQ(e.sel, c.selectionAfterOneUndo);
        while (e.Undo()) {
        }
        EXPECT_EQ(e.text, "12345");
    }
}

}  // namespace
}  // namespace qv::test
