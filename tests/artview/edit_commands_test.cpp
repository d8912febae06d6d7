// The edit commands' table at work in a bare art view: each key runs its
// command with Ctrl and Shift as the table says (and no other), and the
// context menu offers each command only when it can run.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "artview/art_view.h"
#include "artview/edit_commands.h"

namespace qv::test {
namespace {

// Each test gets a fresh art view window of the registered class. It reaches the view object
// through ArtView::Of and drives it with window messages, as a user's keys would.
class EditKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterArtView(::GetModuleHandleW(nullptr)));
        box_ = ::CreateWindowExW(0, kArtViewClass, L"", WS_OVERLAPPED | ES_MULTILINE, 0, 0, 300,
                                 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(box_, nullptr);
        view_ = ArtView::Of(box_);
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        // Releases Ctrl and Shift even after a failed test, so a held key does not leak into the
        // next test on this thread.
        Hold(false, false);
        if (box_) ::DestroyWindow(box_);
    }

    // Ctrl and Shift as GetKeyState will read them on this thread.
    static void Hold(bool control, bool shift) {
        // Starts from the thread's real key state and changes only the modifiers. 0x80 is the high
        // bit that GetKeyState reads as down, set for both the generic and the left key.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_LCONTROL] = control ? 0x80 : 0;
        keys[VK_SHIFT] = keys[VK_LSHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    // Ctrl+letter as the control character it types.
    void CtrlLetter(char letter, bool shift = false) {
        Hold(true, shift);
        ::SendMessageW(box_, WM_CHAR, static_cast<WPARAM>(letter - 'A' + 1), 1);
        Hold(false, false);
    }
    void Key(UINT key, bool control, bool shift) {
        Hold(control, shift);
        ::SendMessageW(box_, WM_KEYDOWN, key, 1);
        Hold(false, false);
    }
    void Type(const char* text) {
        // Sends each character with no modifier held.
        for (const char* c = text; *c; ++c) ::SendMessageW(box_, WM_CHAR, *c, 1);
    }
    void Select(int from, int to) { ::SendMessageW(box_, EM_SETSEL, from, to); }
    const std::string& Art() const { return view_->Art(); }

    HWND box_ = nullptr;
    ArtView* view_ = nullptr;
};

TEST_F(EditKeys, CtrlZUndoesAndCtrlShiftZOrCtrlYRedo) {
    Type("ab");
    // Both typed letters are undone by one Ctrl+Z.
    CtrlLetter('Z');
    EXPECT_EQ(Art(), "");
    CtrlLetter('Z', true);
    EXPECT_EQ(Art(), "ab");
    CtrlLetter('Z');
    // Ctrl+Shift+Y redoes just as Ctrl+Y does.
    CtrlLetter('Y', true);  // Shift or not
    EXPECT_EQ(Art(), "ab");
}

TEST_F(EditKeys, InsertAndDeleteWithCtrlOrShiftCopyPasteAndCut) {
    Type("abc");
    CtrlLetter('A');
    Key(VK_INSERT, true, false);  // copies
    Select(3, 3);
    Key(VK_INSERT, false, true);  // pastes
    EXPECT_EQ(Art(), "abcabc");
    // Ctrl and Shift together with Insert neither paste nor copy, and they do not toggle type-over
    // either.
    Key(VK_INSERT, true, true);  // none of them
    EXPECT_EQ(Art(), "abcabc");
    EXPECT_FALSE(view_->TypeOver());
    Select(0, 2);
    Key(VK_DELETE, true, true);  // Shift+Del cuts, Ctrl or not
    EXPECT_EQ(Art(), "cabc");
    Select(4, 4);
    CtrlLetter('V');
    EXPECT_EQ(Art(), "cabcab");
}

TEST_F(EditKeys, CtrlVInsertsAndCtrlShiftVStampsOverTheArt) {
    Type("ab");
    CtrlLetter('A');
    CtrlLetter('C');
    ::SendMessageW(box_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"xyz"));
    Select(0, 0);
    // Ctrl+Shift+V stamps "ab" over "xy" from offset 0 instead of inserting it, which leaves
    // "abz".
    CtrlLetter('V', true);
    EXPECT_EQ(Art(), "abz");
    CtrlLetter('Z');
    Select(0, 0);
    CtrlLetter('V');
    EXPECT_EQ(Art(), "abxyz");
}

TEST_F(EditKeys, InsertAloneTogglesTypeOverAndTellsTheListener) {
    int told = 0;
    view_->OnOptionsChanged([&told] { ++told; });
    Key(VK_INSERT, false, false);
    EXPECT_TRUE(view_->TypeOver());
    Type("Q");
    Key(VK_INSERT, false, false);
    EXPECT_FALSE(view_->TypeOver());
    // Each of the two Insert presses calls the listener once; the typed Q does not.
    EXPECT_EQ(told, 2);
}

TEST_F(EditKeys, AReadOnlyViewRefusesTheKeysThatChangeTheArt) {
    Type("ab");
    int refused = 0;
    view_->OnRefusedInput([&refused] { ++refused; });
    ::SendMessageW(box_, EM_SETREADONLY, TRUE, 0);
    CtrlLetter('Z');
    CtrlLetter('A');
    CtrlLetter('X');
    EXPECT_EQ(Art(), "ab");
    // Select all changes nothing and so works while read-only; undo and cut each count one
    // refusal.
    EXPECT_EQ(refused, 2) << "undo and cut are refused; select all is not";
}

TEST(EditCommandTable, TheContextMenuOffersWhatCanRun) {
    EditState editable;
    editable.editable = true;
    EditState readOnly = editable;
    readOnly.editable = false;
    readOnly.selected = readOnly.block = readOnly.canUndo = readOnly.hasText = true;
    readOnly.clipboardText = true;
    struct Case {
        EditCommand command;
        bool whenEditable;  // with nothing selected, nothing to undo, no text, no clipboard
        bool whenReadOnly;  // with all of those
    };
    // Every command not listed is checked only against the state where all flags are true below.
    const Case cases[] = {
        {EditCommand::Undo, false, false},
        {EditCommand::Cut, false, false},
        {EditCommand::Copy, false, true},
        {EditCommand::Paste, false, false},
        {EditCommand::Delete, false, false},
        {EditCommand::SelectAll, false, true},
        {EditCommand::PasteOver, false, false},
        {EditCommand::Fill, false, false},
        {EditCommand::FlipLeftRight, false, false},
        {EditCommand::TypeOver, true, false},
        {EditCommand::TransparentSpaces, true, true},
    };
    for (const Case& c : cases) {
        const EditCommandSpec& spec = SpecOf(c.command);
        EXPECT_EQ(CanRun(spec, editable), c.whenEditable) << spec.menuCaption;
        EXPECT_EQ(CanRun(spec, readOnly), c.whenReadOnly) << spec.menuCaption;
    }
    // With every flag true, each command in the table can run.
    EditState all = readOnly;
    all.editable = true;
    for (const EditCommandSpec& spec : kEditCommands)
        EXPECT_TRUE(CanRun(spec, all)) << spec.menuCaption;
}

}  // namespace
}  // namespace qv::test
