// The browser beside the editor: Options, "Browser" opens it, and "load in
// shop" replaces the editor's art so that Ctrl+Z brings the old art back.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/browser/browser_window.h"
#include "app/editor_menus.h"
#include "app/editor_window.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/scratch_folder.h"
#include "winui/art_codec.h"
#include "winui/pause.h"
#include "winui/text_box.h"

namespace qv::test {
namespace {

UINT BrowserMenuId() {
    for (UINT id = 0; id < 5000; ++id) {
        const auto choice = MenuChoiceFromId(id);
        if (choice && choice->command == EditorCommand::Browser) return id;
    }
    return 0;
}

class BrowserBesideEditor : public EditorFixture {
protected:
    void SetUp() override {
        tree_.AddFile(L"cat.txt", "  /\\_/\\\r\n ( o.o )\r\n  > ^ <");
        tree_.AddFolder(L"animals");
        tree_.AddFolder(L"borders");
        tree_.AddFile(L"wave.txt", "\xB8,.-\xB7~\xAC\xB2\xB0''\x98\xA8");
        wchar_t saved[MAX_PATH * 2] = {};
        GetCurrentDirectoryW(MAX_PATH * 2, saved);
        saved_ = saved;
        ASSERT_TRUE(SetCurrentDirectoryW(tree_.Path().c_str()));
        EditorFixture::SetUp();
    }

    void TearDown() override {
        if (HWND window = BrowserWindow()) DestroyWindow(window);
        EditorFixture::TearDown();
        DoEvents();
        SetCurrentDirectoryW(saved_.c_str());
    }

    HWND BrowserWindow() const {
        return editor_->Browser() ? editor_->Browser()->Window() : nullptr;
    }

    void ChooseBrowser() {
        const UINT id = BrowserMenuId();
        ASSERT_NE(id, 0u);
        SendMessageW(editor_->Window(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        DoEvents();
        ASSERT_NE(BrowserWindow(), nullptr);
    }

    void ClickFile(const std::wstring& name) {
        HWND file1 = GetDlgItem(BrowserWindow(), kBrowserFile1);
        const LRESULT index = SendMessageW(file1, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(name.c_str()));
        ASSERT_NE(index, LB_ERR);
        RECT box{};
        SendMessageW(file1, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&box));
        const LPARAM point = MAKELPARAM(box.left + 20, (box.top + box.bottom) / 2);
        SendMessageW(file1, WM_LBUTTONDOWN, MK_LBUTTON, point);
        SendMessageW(file1, WM_LBUTTONUP, 0, point);
        DoEvents();
    }

    ScratchFolder tree_;
    std::wstring saved_;
};

TEST_F(BrowserBesideEditor, LoadInShopIsUndoneByCtrlZ) {
    SetBoxText(editor_->Text1(), "old art");
    ChooseBrowser();
    EXPECT_TRUE(IsWindowVisible(BrowserWindow()));
    EXPECT_TRUE(IsWindowVisible(editor_->Window()));

    ClickFile(L"wave.txt");
    SendMessageW(GetDlgItem(BrowserWindow(), kBrowserCommand2), BM_CLICK, 0, 0);
    DoEvents();
    EXPECT_EQ(GetBoxText(editor_->Text1()), "\xB8,.-\xB7~\xAC\xB2\xB0''\x98\xA8");
    EXPECT_EQ(GetBoxText(GetDlgItem(BrowserWindow(), kBrowserText1)),
              "\xB8,.-\xB7~\xAC\xB2\xB0''\x98\xA8");

    // Ctrl+Z typed into the editor's art.
    SetFocus(editor_->Text1());
    PostMessageW(editor_->Text1(), WM_CHAR, 0x1A, 1);
    DoEvents();
    EXPECT_EQ(GetBoxText(editor_->Text1()), "old art");
}

// A UTF-8 file is previewed and loaded in Windows-1252; characters that have
// no Windows-1252 form show as '?', and the editor's status bar says how many
// and where the first is until a preview has nothing to say.
TEST_F(BrowserBesideEditor, PreviewConvertsUtf8AndTellsOfUnmappableCharacters) {
    tree_.AddFile(L"utf8.txt", "\xC2\xAF\xC2\xAF\r\n(\xE2\x98\xBA)\xE2\x98\xBA");
    std::string big;
    while (big.size() < (300u << 10)) big += std::string(40, '_') + "\xC2\xAF\r\n";
    tree_.AddFile(L"big.txt", big + "\xE2\x98\xBA");
    ChooseBrowser();
    auto panel = [&] {
        HWND bar = editor_->StatusBar1();
        wchar_t text[256] = {};
        SendMessageW(bar, SB_GETTEXTW, 2, reinterpret_cast<LPARAM>(text));
        return ArtFromWide(text);
    };
    ClickFile(L"utf8.txt");
    EXPECT_EQ(GetBoxText(GetDlgItem(BrowserWindow(), kBrowserText1)), "\xAF\xAF\r\n(?)?");
    EXPECT_EQ(panel(), "2 chars now \"?\" (line 2, col 2)");
    SendMessageW(GetDlgItem(BrowserWindow(), kBrowserCommand2), BM_CLICK, 0, 0);
    DoEvents();
    EXPECT_EQ(GetBoxText(editor_->Text1()), "\xAF\xAF\r\n(?)?");

    ClickFile(L"wave.txt");
    EXPECT_EQ(panel(), "quillet ascii version : beta\xB2");

    // A large file previews its start only; "load in shop" takes the whole
    // file, and then tells of the character beyond the preview.
    ClickFile(L"big.txt");
    EXPECT_EQ(panel(), "quillet ascii version : beta\xB2");
    SendMessageW(GetDlgItem(BrowserWindow(), kBrowserCommand2), BM_CLICK, 0, 0);
    DoEvents();
    const std::size_t lines = big.size() / 44;
    EXPECT_EQ(panel(), "1 char now \"?\" (line " + std::to_string(lines + 1) + ", col 1)");
    EXPECT_EQ(GetBoxText(editor_->Text1()).size(), big.size() - lines + 1);
}

// "load in shop" of a file that was converted: the status bar says so and
// one Ctrl+Z gives the file's bytes; a Windows-1252 file that only starts
// like a byte-order mark is previewed and loaded as it is.
TEST_F(BrowserBesideEditor, LoadInShopKeepsTheFilesBytesOneUndoAway) {
    const std::string shrug = "\xC2\xAF\\_(\xC2\xB0)_/\xC2\xAF \xC3\xA9t\xC3\xA9";
    tree_.AddFile(L"shrug.txt", shrug);
    tree_.AddFile(L"thorn.txt",
                  "\xFF\xFE"
                  "hello!");
    SetBoxText(editor_->Text1(), "old art");
    ChooseBrowser();
    auto panel = [&] {
        wchar_t text[256] = {};
        SendMessageW(editor_->StatusBar1(), SB_GETTEXTW, 2, reinterpret_cast<LPARAM>(text));
        return ArtFromWide(text);
    };
    auto typeCtrlZ = [&] {
        SetFocus(editor_->Text1());
        PostMessageW(editor_->Text1(), WM_CHAR, 0x1A, 1);
        DoEvents();
    };
    HWND preview = GetDlgItem(BrowserWindow(), kBrowserText1);
    HWND load = GetDlgItem(BrowserWindow(), kBrowserCommand2);

    ClickFile(L"thorn.txt");
    EXPECT_EQ(GetBoxText(preview),
              "\xFF\xFE"
              "hello!");
    SendMessageW(load, BM_CLICK, 0, 0);
    DoEvents();
    EXPECT_EQ(GetBoxText(editor_->Text1()),
              "\xFF\xFE"
              "hello!");
    typeCtrlZ();
    EXPECT_EQ(GetBoxText(editor_->Text1()), "old art");

    ClickFile(L"shrug.txt");
    EXPECT_EQ(GetBoxText(preview), "\xAF\\_(\xB0)_/\xAF \xE9t\xE9");
    SendMessageW(load, BM_CLICK, 0, 0);
    DoEvents();
    EXPECT_EQ(GetBoxText(editor_->Text1()), "\xAF\\_(\xB0)_/\xAF \xE9t\xE9");
    EXPECT_EQ(panel(), "read as UTF-8; Ctrl+Z: raw bytes");
    typeCtrlZ();
    EXPECT_EQ(GetBoxText(editor_->Text1()), shrug);
    typeCtrlZ();
    EXPECT_EQ(GetBoxText(editor_->Text1()), "old art");

    // An edited preview is the user's text: loaded as it is, one step.
    ClickFile(L"shrug.txt");
    SendMessageW(preview, EM_SETSEL, 0, 0);
    SendMessageW(preview, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"!"));
    SendMessageW(load, BM_CLICK, 0, 0);
    DoEvents();
    EXPECT_EQ(GetBoxText(editor_->Text1()), "!\xAF\\_(\xB0)_/\xAF \xE9t\xE9");
    typeCtrlZ();
    EXPECT_EQ(GetBoxText(editor_->Text1()), "old art");
}

// Leaves the editor and the browser on the screen for a while, so that a
// screenshot can be taken (tests/browser/screenshot.sh sets the variable).
// For screenshot.sh: once the browser is in front and drawn, the file named
// by QV_BROWSER_SCREENSHOT_READY is made; the windows stay until the script
// removes it (at most QV_BROWSER_SCREENSHOT_HOLD seconds).
TEST_F(BrowserBesideEditor, HoldForScreenshot) {
    const char* hold = std::getenv("QV_BROWSER_SCREENSHOT_HOLD");
    if (!hold) GTEST_SKIP() << "QV_BROWSER_SCREENSHOT_HOLD not set";
    ChooseBrowser();
    ClickFile(L"cat.txt");
    SendMessageW(GetDlgItem(BrowserWindow(), kBrowserCommand2), BM_CLICK, 0, 0);
    SetForegroundWindow(BrowserWindow());
    RedrawWindow(BrowserWindow(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(editor_->Window(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    DoEvents();
    const char* ready = std::getenv("QV_BROWSER_SCREENSHOT_READY");
    const std::wstring readyFile = ready ? WideFromArt(ready) : std::wstring();
    if (!readyFile.empty()) WriteBytes(readyFile, "ready");
    const UINT_PTR tick = SetTimer(nullptr, 0, 100, nullptr);  // an event to look again on
    Pause(std::atof(hold), [&] { return !readyFile.empty() && !FileExists(readyFile); });
    KillTimer(nullptr, tick);
}

}  // namespace
}  // namespace qv::test
