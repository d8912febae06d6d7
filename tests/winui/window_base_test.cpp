// The window skeleton's promises: the object sees its window's messages from
// creation on, a window closed first leaves the object ready to create it
// afresh, and an object destroyed first takes its window along without being
// called back. And the control table: controls found by id, in tab order,
// with the table's text and places. And the loop of a modal window.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "winui/controls.h"
#include "winui/handles.h"
#include "winui/modal_loop.h"
#include "winui/window_base.h"

namespace qv::test {
namespace {

// A window that writes down the messages it is given.
class NoteWindow final : public WindowBase<NoteWindow> {
public:
    explicit NoteWindow(std::vector<UINT>& seen) : seen_(seen) {}
    ~NoteWindow() { DestroyWindowNow(); }

    bool Open() {
        return Create(::GetModuleHandleW(nullptr), {L"QvNoteWindow"},
                      {L"note", WS_OVERLAPPEDWINDOW, 0, {10, 10, 210, 110}});
    }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        seen_.push_back(message);
        return DefaultHandling(message, wParam, lParam);
    }

    std::vector<UINT>& seen_;
};

bool Saw(const std::vector<UINT>& seen, UINT message) {
    for (UINT m : seen)
        if (m == message) return true;
    return false;
}

TEST(WindowBase, AWindowClosedFirstCanBeCreatedAfresh) {
    std::vector<UINT> seen;
    NoteWindow note(seen);
    ASSERT_TRUE(note.Open());
    const HWND first = note.Window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Saw(seen, WM_NCCREATE));
    EXPECT_TRUE(Saw(seen, WM_CREATE));

    ::SendMessageW(first, WM_CLOSE, 0, 0);  // the default handling destroys it
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_TRUE(Saw(seen, WM_DESTROY));
    EXPECT_EQ(note.Window(), nullptr);

    seen.clear();
    ASSERT_TRUE(note.Open());  // the class is registered already
    EXPECT_TRUE(::IsWindow(note.Window()));
    EXPECT_TRUE(Saw(seen, WM_CREATE));
}

TEST(WindowBase, AnObjectDestroyedFirstTakesItsWindowWithoutBeingCalled) {
    std::vector<UINT> seen;
    HWND window = nullptr;
    {
        NoteWindow note(seen);
        ASSERT_TRUE(note.Open());
        window = note.Window();
        seen.clear();
    }
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_FALSE(Saw(seen, WM_DESTROY));
    EXPECT_FALSE(Saw(seen, WM_NCDESTROY));
}

TEST(CreateControls, BuildsTheTableInTabOrderFoundById) {
    std::vector<UINT> seen;
    NoteWindow parent(seen);
    ASSERT_TRUE(parent.Open());
    FontHandle font(::CreateFontW(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH, L"Arial"));
    constexpr ControlSpec kTable[] = {
        {L"STATIC", SS_LEFT, 0, {4, 4, 64, 24}, 7, "caf\xE9"},
        {L"EDIT", WS_TABSTOP, WS_EX_CLIENTEDGE, {4, 30, 104, 50}, 3, "\xAF\\_(\x95)_/\xAF"},
        {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, {110, 30, 170, 50}, 5, "go"},
    };
    ASSERT_TRUE(CreateControls(parent.Window(), kTable, font.get()));

    HWND previous = nullptr;
    for (const ControlSpec& spec : kTable) {
        SCOPED_TRACE(spec.id);
        const HWND control = ::GetDlgItem(parent.Window(), spec.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(::GetWindow(control, GW_HWNDPREV), previous);  // table order
        previous = control;
        RECT box{};
        ::GetWindowRect(control, &box);
        ::MapWindowPoints(nullptr, parent.Window(), reinterpret_cast<POINT*>(&box), 2);
        EXPECT_TRUE(::EqualRect(&box, &spec.box));
        EXPECT_TRUE(::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE);
        // The font goes to the controls that take the keyboard.
        const auto controlFont = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
        EXPECT_EQ(controlFont == font.get(), (spec.style & WS_TABSTOP) != 0);
    }
    wchar_t text[32] = {};
    ::GetWindowTextW(::GetDlgItem(parent.Window(), 7), text, 32);
    EXPECT_STREQ(text, L"caf\u00E9");
    ::GetWindowTextW(::GetDlgItem(parent.Window(), 3), text, 32);
    EXPECT_STREQ(text, L"\u00AF\\_(\u2022)_/\u00AF");
}

// While a modal window's loop runs its owner takes no input, and has it
// back after; the loop ends when told, or at a WM_QUIT, whose exit code it
// hands back.
TEST(RunModalLoop, DisablesTheOwnerUntilDoneAndHandsBackAQuit) {
    std::vector<UINT> ownerSeen, dialogSeen;
    NoteWindow owner(ownerSeen), dialog(dialogSeen);
    ASSERT_TRUE(owner.Open());
    ASSERT_TRUE(dialog.Open());
    ::ShowWindow(owner.Window(), SW_SHOW);

    std::vector<bool> ownerEnabled;
    ::PostMessageW(dialog.Window(), WM_USER, 0, 0);
    const std::optional<int> quit = RunModalLoop(dialog.Window(), owner.Window(), nullptr, [&] {
        ownerEnabled.push_back(::IsWindowEnabled(owner.Window()) != FALSE);
        return Saw(dialogSeen, WM_USER);
    });
    EXPECT_EQ(quit, std::nullopt);
    ASSERT_GE(ownerEnabled.size(), 2u) << "the loop ended before the posted message came";
    EXPECT_EQ(ownerEnabled, std::vector<bool>(ownerEnabled.size(), false));
    EXPECT_TRUE(::IsWindowEnabled(owner.Window()));
    EXPECT_TRUE(::IsWindowVisible(dialog.Window()));

    ::PostQuitMessage(7);
    EXPECT_EQ(RunModalLoop(dialog.Window(), owner.Window(), nullptr, [] { return false; }), 7);
    EXPECT_TRUE(::IsWindowEnabled(owner.Window()));
}

}  // namespace
}  // namespace qv::test
