// The window skeleton's promises: the object sees its window's messages from
// creation on, a window closed first leaves the object ready to create it
// afresh, and an object destroyed first takes its window along without being
// called back. And the control table: controls found by id, in tab order,
// with the table's text and places. And the loop of a modal window, and the
// modal dialogs made on both.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "winui/controls.h"
#include "winui/handles.h"
#include "winui/modal_dialog.h"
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

// A dialog that asks for a name: an edit field and OK.
constexpr int kNameField = 11;
constexpr ControlSpec kNameControls[] = {
    {L"EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, {10, 10, 150, 32}, kNameField},
    {L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {70, 44, 150, 70}, IDOK, "OK"},
};

class NameDialog final : public ModalDialog<NameDialog, std::wstring> {
public:
    NameDialog(HWND owner, std::wstring start) : ModalDialog(owner), start_(std::move(start)) {
        Open(::GetModuleHandleW(nullptr),
             {L"QvNameDialog", L"name", {160, 80}, {30, 50}, kNameControls});
    }

    // Whether the children were there, and the window not yet shown, when
    // FillChildren was called.
    bool filledWhileCreated = false;

private:
    void FillChildren() override {
        const HWND field = ::GetDlgItem(Window(), kNameField);
        filledWhileCreated = field && ::GetDlgItem(Window(), IDOK) && !::IsWindowVisible(Window());
        ::SetWindowTextW(field, start_.c_str());
    }
    HWND FirstFocus() override { return ::GetDlgItem(Window(), kNameField); }
    bool OnCommand(int id, int) override {
        if (id != IDOK) return false;
        wchar_t text[64] = {};
        ::GetDlgItemTextW(Window(), kNameField, text, 64);
        Finish(text);
        return true;
    }

    std::wstring start_;
};

// A modal dialog is made whole in its creation (children filled, placed
// over its owner with the client area it is laid out for), gives back its
// answer, or nothing when it is left any of the ways a dialog is left, and
// is gone afterwards with its owner enabled; a WM_QUIT that came meanwhile
// is posted again.
TEST(ModalDialog, IsMadeInItsCreationAndAnsweredOrLeft) {
    std::vector<UINT> ownerSeen;
    NoteWindow owner(ownerSeen);
    ASSERT_TRUE(owner.Open());
    ::ShowWindow(owner.Window(), SW_SHOW);
    RECT ownerBox{};
    ::GetWindowRect(owner.Window(), &ownerBox);

    {
        NameDialog dialog(owner.Window(), L"caf\u00e9");
        ASSERT_NE(dialog.Window(), nullptr);
        EXPECT_TRUE(dialog.filledWhileCreated);
        EXPECT_EQ(::GetWindow(dialog.Window(), GW_OWNER), owner.Window());
        RECT client{};
        ::GetClientRect(dialog.Window(), &client);
        POINT origin{0, 0};
        ::ClientToScreen(dialog.Window(), &origin);
        EXPECT_EQ(client.right, 160);
        EXPECT_EQ(client.bottom, 80);
        EXPECT_EQ(origin.x, ownerBox.left + 30);
        EXPECT_EQ(origin.y, ownerBox.top + 50);

        const HWND window = dialog.Window();
        ::PostMessageW(window, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(dialog.Run(), std::wstring(L"caf\u00e9"));
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_EQ(dialog.Window(), nullptr);
        EXPECT_TRUE(::IsWindowEnabled(owner.Window()));
    }

    struct Way {
        const char* name;
        UINT message;
        WPARAM wParam;
        bool toField;  // sent to the edit field, else to the dialog
    };
    for (const Way& way :
         {Way{"Cancel", WM_COMMAND, IDCANCEL, false}, Way{"close box", WM_CLOSE, 0, false},
          Way{"Esc", WM_KEYDOWN, VK_ESCAPE, true}}) {
        SCOPED_TRACE(way.name);
        NameDialog dialog(owner.Window(), L"x");
        ASSERT_NE(dialog.Window(), nullptr);
        const HWND window = dialog.Window();
        ::PostMessageW(way.toField ? ::GetDlgItem(window, kNameField) : window, way.message,
                       way.wParam, 0);
        EXPECT_EQ(dialog.Run(), std::nullopt);
        EXPECT_FALSE(::IsWindow(window));
        EXPECT_TRUE(::IsWindowEnabled(owner.Window()));
    }

    NameDialog dialog(owner.Window(), L"x");
    ::PostQuitMessage(3);
    EXPECT_EQ(dialog.Run(), std::nullopt);
    MSG quit{};
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 3u);
}

}  // namespace
}  // namespace qv::test
