// The editor's art view under Wine with real input: keys and mouse events go
// through the system's input queue from another thread, as a hand gives them,
// while this thread handles the windows' events. Typing (from any layout, as
// Unicode characters), selecting with the mouse and with Shift+arrows, the
// context menu, the clipboard shared with another program, and the counts
// after every change; keys pressed while a long filter works.
#include <windows.h>
// The headers below need windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/editor_window.h"
#include "app/status_counts.h"
#include "artview/art_view.h"
#include "filters/catalogue.h"
#include "tests/app/menu_lookup.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_windows.h"
#include "winui/art_codec.h"
#include "winui/pause.h"
#include "winui/text_box.h"

namespace qv::test {
namespace {

// Input events, built up and then given by a hand (another thread), paced.
class Hand {
public:
    Hand& Key(WORD key) { return Down(key).Up(key); }
    Hand& Down(WORD key) { return Keyboard(key, 0, 0); }
    Hand& Up(WORD key) { return Keyboard(key, 0, KEYEVENTF_KEYUP); }
    Hand& With(WORD modifier, WORD key) { return Down(modifier).Key(key).Up(modifier); }
    // Characters as an input method or any keyboard layout gives them.
    Hand& Type(std::wstring_view text) {
        for (wchar_t c : text)
            Keyboard(0, c, KEYEVENTF_UNICODE).Keyboard(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
        return *this;
    }
    Hand& MoveTo(POINT at) { return Mouse(at, 0); }
    Hand& Click(POINT at) {
        return Mouse(at, 0).Mouse(at, MOUSEEVENTF_LEFTDOWN).Mouse(at, MOUSEEVENTF_LEFTUP);
    }
    Hand& Press(POINT at) { return Mouse(at, 0).Mouse(at, MOUSEEVENTF_LEFTDOWN); }
    Hand& Release(POINT at) { return Mouse(at, MOUSEEVENTF_LEFTUP); }
    Hand& DoubleClick(POINT at) {
        return Click(at).Mouse(at, MOUSEEVENTF_LEFTDOWN).Mouse(at, MOUSEEVENTF_LEFTUP);
    }
    Hand& RightClick(POINT at) {
        return Mouse(at, 0).Mouse(at, MOUSEEVENTF_RIGHTDOWN).Mouse(at, MOUSEEVENTF_RIGHTUP);
    }
    Hand& Wait() {
        inputs_.push_back({});  // an empty entry: a longer pause
        return *this;
    }

    // Gives the events from another thread while this one handles its
    // windows' events (a context menu's loop among them).
    void Give() {
        std::atomic<bool> done{false};
        std::thread hand([this, &done] {
            for (INPUT& input : inputs_) {
                if (input.type == INPUT_MOUSE || input.type == INPUT_KEYBOARD) {
                    ::SendInput(1, &input, sizeof input);
                    ::Sleep(input.type == INPUT_MOUSE ? 60 : 30);
                } else {
                    ::Sleep(500);
                }
            }
            ::Sleep(300);
            done = true;
        });
        while (!done) {
            DoEvents();
            ::Sleep(5);
        }
        hand.join();
        DoEvents();
        inputs_.clear();
    }

    // Given from this thread, straight into the input queue.
    void GiveNow() {
        ::SendInput(static_cast<UINT>(inputs_.size()), inputs_.data(), sizeof(INPUT));
        inputs_.clear();
    }

private:
    Hand& Keyboard(WORD key, wchar_t c, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.wScan = c;
        input.ki.dwFlags = flags;
        inputs_.push_back(input);
        return *this;
    }
    Hand& Mouse(POINT at, DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx =
            static_cast<LONG>(at.x * 65535.0 / (::GetSystemMetrics(SM_CXSCREEN) - 1) + 0.5);
        input.mi.dy =
            static_cast<LONG>(at.y * 65535.0 / (::GetSystemMetrics(SM_CYSCREEN) - 1) + 0.5);
        input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        inputs_.push_back(input);
        return *this;
    }

    std::vector<INPUT> inputs_;
};

class RealInput : public ::testing::Test {
protected:
    void SetUp() override {
        InitBarControls();
        EditorServices services;
        services.sendBanner = [](Banner) { return ChatResult::Sent; };
        services.endProgram = [] {};
        editor_ = std::make_unique<EditorWindow>(::GetModuleHandleW(nullptr), services);
        editor_->Show();
        ::SetForegroundWindow(editor_->Window());
        ::SetFocus(Text1());
        DoEvents();
    }
    void TearDown() override { editor_.reset(); }

    HWND Text1() const { return editor_->Text1(); }
    const ArtModel& Model() const { return ArtView::Of(Text1())->Model(); }
    std::string Art() const { return GetBoxText(Text1()); }
    std::string Counts() const {
        return PanelText(editor_->StatusBar1(), 0) + " | " + PanelText(editor_->StatusBar1(), 1);
    }
    static std::string CountsOf(std::string_view art) {
        return LinesPanelText(art) + " | " + CharsPanelText(art);
    }
    // The screen point just inside the character at `offset` of the art.
    POINT PointOf(std::size_t offset) const {
        const ArtPoint at = Model().PointOf(offset);
        const std::string_view line = Model().Line(at.line);
        HDC dc = ::GetDC(Text1());
        HGDIOBJ old =
            ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(Text1(), WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        const std::wstring before = WideFromArt(line.substr(0, at.column));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, before.c_str(), static_cast<int>(before.size()), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(Text1(), dc);
        POINT point{1 + extent.cx + 1,
                    static_cast<LONG>(at.line) * metrics.tmHeight + metrics.tmHeight / 2};
        ::ClientToScreen(Text1(), &point);
        return point;
    }
    Selection Selected() const { return Model().GetSelection(); }

    std::unique_ptr<EditorWindow> editor_;
};

TEST_F(RealInput, TypingAndShiftArrowsWithCountsAfterEachChange) {
    Hand hand;
    hand.Click(PointOf(0)).Type(L"ab").Key(VK_RETURN).Type(L"c\u00E9\u20AC\u263A").Give();
    // A character without a Windows-1252 form (the smiley) became '?'.
    ASSERT_EQ(Art(), "ab\r\nc\xE9\x80?");
    EXPECT_EQ(Counts(), "lines : 2 | chars :  8");
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 2), ForeignCharactersPanelText(1));

    hand.With(VK_SHIFT, VK_LEFT).With(VK_SHIFT, VK_LEFT).Give();
    EXPECT_EQ(Selected(), (Selection{8, 6}));
    hand.Type(L"X").Give();
    EXPECT_EQ(Art(), "ab\r\nc\xE9X");
    EXPECT_EQ(Counts(), CountsOf(Art()));

    // Shift+Up from the end of the second line reaches the first line's end.
    hand.With(VK_SHIFT, VK_UP).Give();
    EXPECT_EQ(Selected(), (Selection{7, 2}));
    hand.Key(VK_DOWN).Key(VK_HOME).Down(VK_SHIFT).Key(VK_END).Up(VK_SHIFT).Type(L"Z").Give();
    EXPECT_EQ(Art(), "ab\r\nZ");
    EXPECT_EQ(Counts(), "lines : 2 | chars :  5");

    hand.With(VK_CONTROL, 'Z').Give();
    EXPECT_EQ(Art(), "ab\r\nc\xE9X");
    EXPECT_EQ(Counts(), CountsOf(Art()));

    // Ctrl+Home, Ctrl+Shift+End, Delete: nothing left.
    hand.With(VK_CONTROL, VK_HOME)
        .Down(VK_CONTROL)
        .Down(VK_SHIFT)
        .Key(VK_END)
        .Up(VK_SHIFT)
        .Up(VK_CONTROL)
        .Key(VK_DELETE)
        .Give();
    EXPECT_EQ(Art(), "");
    EXPECT_EQ(Counts(), "lines : 1 | chars :  0");
}

TEST_F(RealInput, MouseSelectsByDragShiftClickAndDoubleClick) {
    editor_->Art().ReplaceAll("one two three\r\nfour five");
    Hand hand;
    hand.Press(PointOf(4)).MoveTo(PointOf(5)).MoveTo(PointOf(7)).Release(PointOf(7)).Give();
    EXPECT_EQ(Selected(), (Selection{4, 7}));
    EXPECT_EQ(Model().SelectedText(), "two");

    // Wine takes the modifiers of a mouse event from the X server's state,
    // where a Shift given through SendInput is not held: the Shift+click
    // itself is the message a click with Shift held brings.
    hand.Click(PointOf(0)).Give();
    POINT shiftClick = PointOf(20);
    ::ScreenToClient(Text1(), &shiftClick);
    ::SendMessageW(Text1(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT,
                   MAKELPARAM(shiftClick.x, shiftClick.y));
    ::SendMessageW(Text1(), WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(shiftClick.x, shiftClick.y));
    EXPECT_EQ(Selected(), (Selection{0, 20}));

    hand.DoubleClick(PointOf(22)).Give();
    EXPECT_EQ(Model().SelectedText(), "five");
    hand.Type(L"5").Give();
    EXPECT_EQ(Art(), "one two three\r\nfour 5");
    EXPECT_EQ(Counts(), CountsOf(Art()));
}

TEST_F(RealInput, ClipboardWithAnotherProgramThroughTheContextMenu) {
    const std::string shrug = "\xAF\\_(\x95)_/\xAF";
    editor_->Art().ReplaceAll(shrug);
    ScratchFolder folder;
    const std::wstring peer = L"\"" + WindowsPath(QV_CLIPBOARD_PEER_EXE) + L"\"";
    const POINT inside = PointOf(2);

    // Select All, then Copy, each from the context menu by its access key.
    Hand hand;
    hand.RightClick(inside).Wait().Key('A').Wait().RightClick(inside).Wait().Key('C').Give();
    EXPECT_EQ(Selected(), (Selection{0, shrug.size()}));
    const std::wstring got = folder.File(L"clipboard.txt");
    {
        ChildProcess reader(peer + L" get " + got);
        ASSERT_TRUE(reader.WaitForEnd(20000));
    }
    // As Unicode, and as the Windows-1252 bytes themselves.
    const std::string expected = "00AF005C005F002820220029005F002F00AF\nAF5C5F2895295F2FAF\n";
    EXPECT_EQ(ReadBytes(got), expected);

    // Text put there by the other program, pasted over the selection: the
    // character without a Windows-1252 form becomes '?' and is counted.
    {
        ChildProcess writer(peer + L" put 005B65E520AC005D");  // [日€]
        ASSERT_TRUE(writer.WaitForEnd(20000));
    }
    hand.RightClick(inside).Wait().Key('P').Give();
    EXPECT_EQ(Art(), "[?\x80]");
    EXPECT_EQ(Counts(), "lines : 1 | chars :  4");
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 2), ForeignCharactersPanelText(1));

    hand.RightClick(inside).Wait().Key('U').Give();
    EXPECT_EQ(Art(), shrug);
    EXPECT_EQ(Counts(), CountsOf(shrug));
    hand.RightClick(inside).Wait().Key('A').Wait().RightClick(inside).Wait().Key('D').Give();
    EXPECT_EQ(Art(), "");
    EXPECT_EQ(Counts(), "lines : 1 | chars :  0");
}

// Keys pressed while a filter works on a large art are meant for an art the
// user has not seen yet: none of them acts, neither during the filter nor
// after it, and the status bar says so.
TEST_F(RealInput, KeysPressedWhileAFilterWorksAreDroppedAndTold) {
    std::string art;
    art.reserve(5 << 20);
    while (art.size() < (5u << 20)) art += "ab\xAF\r\n";
    editor_->Art().ReplaceAll(art);
    Hand hand;
    for (int i = 0; i < 10; ++i) hand.With(VK_CONTROL, 'Z');
    hand.Type(L"xyz").GiveNow();
    const auto indent = FindMenuId(::GetMenu(editor_->Window()), "Indent");
    ASSERT_TRUE(indent);
    ::SendMessageW(editor_->Window(), WM_COMMAND, MAKEWPARAM(*indent, 0), 0);
    for (int i = 0; i < 20; ++i) {
        DoEvents();
        ::Sleep(25);
    }
    const std::string indented = FindFilter("Indent")->apply(art);
    EXPECT_TRUE(Art() == indented) << "a key pressed during Indent acted on the art";
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 2), "busy: keys pressed meanwhile ignored");
    EXPECT_EQ(Counts(), CountsOf(indented));
    // One undo takes Indent back: nothing else was done.
    EXPECT_TRUE(editor_->Art().Undo());
    EXPECT_TRUE(Art() == art);
}

}  // namespace
}  // namespace qv::test
