// The art browser window driven in-process: its lists, the preview, "load in
// shop", "exit" and the close box.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/browser/browser_window.h"
#include "app/browser/dir_list.h"
#include "app/browser/folder_scan.h"
#include "app/shared/file_commands.h"
#include "tests/support/real_input.h"
#include "tests/support/scratch_folder.h"
#include "winui/pause.h"
#include "winui/text_box.h"

namespace qv::test {
namespace {

// Every byte 01-FF once, in lines ended by CR LF.
std::string AllBytesArt() {
    std::string art;
    for (int b = 1; b < 256; ++b) {
        art += static_cast<char>(b);
        if (b % 32 == 0) art += "\r\n";
    }
    return art;
}

const std::string kLfOnly = "one\ntwo\n\xAF\xAF\n";

std::wstring WorkingDirectory() {
    wchar_t buffer[MAX_PATH * 2] = {};
    GetCurrentDirectoryW(MAX_PATH * 2, buffer);
    return buffer;
}

std::vector<std::wstring> Items(HWND list) {
    std::vector<std::wstring> items;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring text(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                          L'\0');
        text.resize(static_cast<std::size_t>(
            SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
        items.push_back(text);
    }
    return items;
}

int IndexOf(HWND list, const std::wstring& name) {
    return static_cast<int>(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(name.c_str())));
}

std::wstring Selected(HWND list) {
    const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return L"(none)";
    return Items(list)[static_cast<std::size_t>(index)];
}

LPARAM ItemPoint(HWND list, int index) {
    RECT box{};
    SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&box));
    return MAKELPARAM(box.left + 30, (box.top + box.bottom) / 2);
}

// A press and release of the left mouse button on a list's entry.
void ClickItem(HWND list, const std::wstring& name) {
    const int index = IndexOf(list, name);
    ASSERT_GE(index, 0) << "no entry " << ::testing::PrintToString(name);
    const LPARAM point = ItemPoint(list, index);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(list, WM_LBUTTONUP, 0, point);
    DoEvents();
}

void DoubleClickItem(HWND list, const std::wstring& name) {
    const int index = IndexOf(list, name);
    ASSERT_GE(index, 0) << "no entry " << ::testing::PrintToString(name);
    const LPARAM point = ItemPoint(list, index);
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(list, WM_LBUTTONUP, 0, point);
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
    SendMessageW(list, WM_LBUTTONUP, 0, point);
    DoEvents();
}

// A key pressed and released on the control holding the keyboard focus.
void PressKey(HWND control, WPARAM key) {
    SetFocus(control);
    ASSERT_EQ(GetFocus(), control);
    PostMessageW(control, WM_KEYDOWN, key, 1);
    PostMessageW(control, WM_KEYUP, key, 0xC0000001);
    DoEvents();
}

void Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
    DoEvents();
}

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree_.AddFile(L"art.txt", AllBytesArt());
        tree_.AddFile(L"empty.txt", "");
        tree_.AddFile(L"lf.txt", kLfOnly);
        tree_.AddFile(L"plain.txt", "plain");
        tree_.AddFolder(L"beta");
        tree_.AddFolder(L"Alpha");
        tree_.AddFile(L"Alpha\\inside.txt", "inside");
        savedDirectory_ = WorkingDirectory();
        ASSERT_TRUE(SetCurrentDirectoryW(tree_.Path().c_str()));
        root_ = WorkingDirectory();
    }

    void TearDown() override {
        if (HWND window = BrowserWindow()) DestroyWindow(window);
        browser_.reset();
        DoEvents();
        SetCurrentDirectoryW(savedDirectory_.c_str());
    }

    void Open() {
        browser_->Show();
        DoEvents();
        ASSERT_NE(BrowserWindow(), nullptr);
    }

    HWND BrowserWindow() const { return browser_->Window(); }
    HWND Control(int id) const { return GetDlgItem(BrowserWindow(), id); }
    std::string Preview() const { return GetBoxText(Control(kBrowserText1)); }

    std::unique_ptr<qv::BrowserWindow> browser_ = std::make_unique<qv::BrowserWindow>(
        GetModuleHandleW(nullptr),
        [this](std::string_view art, std::string_view) { received_.emplace_back(art); });
    ScratchFolder tree_;
    std::wstring savedDirectory_;
    std::wstring root_;
    std::vector<std::string> received_;
};

TEST_F(BrowserTest, OpensAtWorkingDirectoryAsLaidOut) {
    Open();
    HWND window = BrowserWindow();
    EXPECT_TRUE(IsWindowVisible(window));

    wchar_t caption[100] = {};
    GetWindowTextW(window, caption, 100);
    EXPECT_EQ(std::wstring(caption), L"Quillet Vuvod \u00B7 Vuvod/Macro Viewer");
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 649);
    EXPECT_EQ(client.bottom, 313);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    EXPECT_EQ(origin.x, 112);
    EXPECT_EQ(origin.y, 119);
    EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME);

    struct Place {
        int id, left, top, width, height;
    };
    const Place places[] = {{kBrowserText1, 152, 8, 489, 297},
                            {kBrowserCommand2, 8, 288, 65, 17},
                            {kBrowserCommand1, 80, 288, 65, 17},
                            {kBrowserFile1, 8, 136, 137, 145},
                            {kBrowserDir1, 8, 8, 137, 122}};
    HWND previous = nullptr;
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        HWND control = Control(p.id);
        ASSERT_NE(control, nullptr);
        RECT box{};
        GetWindowRect(control, &box);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&box), 2);
        EXPECT_EQ(box.left, p.left);
        EXPECT_EQ(box.top, p.top);
        EXPECT_EQ(box.right - box.left, p.width);
        EXPECT_EQ(box.bottom - box.top, p.height);
        // Tab order follows the table.
        EXPECT_EQ(GetWindow(control, GW_HWNDPREV), previous);
        previous = control;
    }

    wchar_t text[40] = {};
    GetWindowTextW(Control(kBrowserCommand2), text, 40);
    EXPECT_EQ(std::wstring(text), L"load in shop");
    GetWindowTextW(Control(kBrowserCommand1), text, 40);
    EXPECT_EQ(std::wstring(text), L"exit");

    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Control(kBrowserText1), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(std::wstring(font.lfFaceName), L"Arial");
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfCharSet, 0);
    const LONG editStyle = GetWindowLongW(Control(kBrowserText1), GWL_STYLE);
    EXPECT_TRUE(editStyle & WS_HSCROLL);
    EXPECT_TRUE(editStyle & WS_VSCROLL);
    EXPECT_FALSE(editStyle & ES_READONLY);

    EXPECT_EQ(Preview(), "");
    EXPECT_EQ(Items(Control(kBrowserFile1)),
              (std::vector<std::wstring>{L"art.txt", L"empty.txt", L"lf.txt", L"plain.txt"}));
    EXPECT_EQ(SendMessageW(Control(kBrowserFile1), LB_GETCURSEL, 0, 0), LB_ERR);

    // The directory list: the open chain down to the working directory, then
    // its subfolders; the working directory is the selected entry.
    const std::vector<DirListEntry> expected = DirListEntries(root_, {L"Alpha", L"beta"});
    std::vector<std::wstring> names;
    for (const DirListEntry& e : expected) names.push_back(e.name);
    EXPECT_EQ(Items(Control(kBrowserDir1)), names);
    EXPECT_EQ(SendMessageW(Control(kBrowserDir1), LB_GETCURSEL, 0, 0),
              static_cast<LRESULT>(CurrentEntryIndex(expected)));
}

TEST_F(BrowserTest, ClickPreviewsFileBytesUnchanged) {
    Open();
    HWND file1 = Control(kBrowserFile1);
    struct Case {
        const wchar_t* name;
        std::string bytes;
    };
    // Each case follows a file with text, so an empty preview is a real change.
    const Case cases[] = {{L"art.txt", AllBytesArt()},
                          {L"empty.txt", ""},
                          {L"lf.txt", kLfOnly},
                          {L"art.txt", AllBytesArt()},
                          {L"plain.txt", "plain"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(c.name)));
        ClickItem(file1, c.name);
        EXPECT_EQ(Selected(file1), c.name);
        EXPECT_EQ(Preview(), c.bytes);
    }
}

TEST_F(BrowserTest, UnreadableFileEmptiesPreview) {
    Open();
    HWND file1 = Control(kBrowserFile1);
    ClickItem(file1, L"art.txt");
    ASSERT_EQ(Preview(), AllBytesArt());

    // Held open by another handle that shares nothing.
    HANDLE lock = CreateFileW(tree_.File(L"plain.txt").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    ClickItem(file1, L"plain.txt");
    EXPECT_EQ(Preview(), "");
    CloseHandle(lock);

    // A name that is a folder, and a name that no longer exists.
    for (const wchar_t* name : {L"Alpha", L"gone.txt"}) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(name)));
        SetBoxText(Control(kBrowserText1), "before");
        PreviewArtFile(Control(kBrowserText1), tree_.File(name));
        EXPECT_EQ(Preview(), "");
    }
}

// The 21-byte file "ab␀cd⏎ef␀␀gh⏎¯¯␀end": four NUL bytes, the first third.
const std::string kWithNuls("ab\0cd\r\nef\0\0gh\r\n\xAF\xAF\0end", 21);

// A file that cannot be art is never shown cut: the preview says why, it
// cannot be edited and "load in shop" stays off; a large file shows its
// start, says so, and "load in shop" takes it whole.
TEST_F(BrowserTest, PreviewSaysWhatItCannotShowWhole) {
    tree_.AddFile(L"zeros.txt", kWithNuls);
    std::string large;
    while (large.size() < 3 * kMostPreviewBytes) large += std::string(78, '\xAF') + "\r\n";
    tree_.AddFile(L"large.txt", large);
    std::string lateNul = large;
    lateNul[2 * kMostPreviewBytes] = '\0';
    tree_.AddFile(L"late-nul.txt", lateNul);
    Open();
    HWND file1 = Control(kBrowserFile1), text1 = Control(kBrowserText1),
         command2 = Control(kBrowserCommand2);
    auto readOnly = [text1] { return (GetWindowLongW(text1, GWL_STYLE) & ES_READONLY) != 0; };

    ClickItem(file1, L"zeros.txt");
    EXPECT_EQ(Preview(),
              "This file is not shown: it holds 4 NUL bytes (the first is byte 3, on line 1), and "
              "the art "
              "cannot hold NUL bytes without cutting its text there.");
    EXPECT_TRUE(readOnly());
    EXPECT_FALSE(IsWindowEnabled(command2));

    ClickItem(file1, L"plain.txt");  // back to a whole file: editable, loadable
    EXPECT_EQ(Preview(), "plain");
    EXPECT_FALSE(readOnly());
    EXPECT_TRUE(IsWindowEnabled(command2));

    ClickItem(file1, L"large.txt");
    const std::string preview = Preview();
    EXPECT_EQ(preview.substr(0, kMostPreviewBytes), large.substr(0, kMostPreviewBytes));
    EXPECT_EQ(preview.substr(kMostPreviewBytes),
              "\r\n\r\n[Only the first 256 KB of this file's 768 KB are shown. \"load in shop\" "
              "takes the "
              "whole file.]");
    EXPECT_TRUE(readOnly());
    Click(command2);
    ASSERT_EQ(received_.size(), 1u);
    EXPECT_TRUE(received_[0] == large) << received_[0].size();

    // NUL bytes past the part shown: found when the whole file is taken.
    ClickItem(file1, L"late-nul.txt");
    Click(command2);
    EXPECT_EQ(received_.size(), 1u);
    EXPECT_NE(Preview().find("was not opened: it holds a NUL byte (byte 524289, on line 6554)"),
              std::string::npos)
        << Preview().substr(0, 200);
    EXPECT_FALSE(IsWindowEnabled(command2));

    // An endless device, through Wine's drive Z:.
    if (GetFileAttributesW(L"Z:\\dev\\zero") != INVALID_FILE_ATTRIBUTES) {
        EXPECT_EQ(PreviewArtFile(text1, L"Z:\\dev\\zero").kind, FilePreview::Kind::Notice);
        EXPECT_EQ(
            Preview(),
            "This file is not shown: it is not a plain file but a device, a pipe or a folder.");
    }

    // How long a preview of a 50 MB file holds the window (a figure, not a
    // limit): only its first part is read.
    std::string big;
    while (big.size() < (50u << 20)) big += large;
    tree_.AddFile(L"big.txt", big);
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(PreviewArtFile(text1, tree_.File(L"big.txt")).kind, FilePreview::Kind::Part);
    std::printf("[ figures  ] a 50 MB file previewed in %llu ms\n", GetTickCount64() - start);
}

TEST_F(BrowserTest, KeyboardSelectionPreviews) {
    Open();
    HWND file1 = Control(kBrowserFile1);
    const std::vector<std::wstring> names = Items(file1);
    std::wstring last;
    for (int step = 0; step < 6 && Selected(file1) != L"plain.txt"; ++step) {
        PressKey(file1, VK_DOWN);
        const std::wstring selected = Selected(file1);
        SCOPED_TRACE(::testing::PrintToString(selected));
        ASSERT_NE(selected, last);
        EXPECT_EQ(Preview(), ReadBytes(tree_.File(selected)));
        last = selected;
    }
    ASSERT_EQ(Selected(file1), L"plain.txt");
    PressKey(file1, VK_UP);
    EXPECT_EQ(Selected(file1), L"lf.txt");
    EXPECT_EQ(Preview(), kLfOnly);
}

TEST_F(BrowserTest, OpeningFoldersMovesBothLists) {
    Open();
    HWND dir1 = Control(kBrowserDir1);
    HWND file1 = Control(kBrowserFile1);
    const std::size_t rootIndex = CurrentEntryIndex(DirListEntries(root_, {}));

    // A double click on a subfolder makes it current: it joins the open
    // chain, and the file list shows its files.
    DoubleClickItem(dir1, L"Alpha");
    const std::vector<DirListEntry> inAlpha = DirListEntries(root_ + L"\\Alpha", {});
    std::vector<std::wstring> names;
    for (const DirListEntry& e : inAlpha) names.push_back(e.name);
    EXPECT_EQ(Items(dir1), names);
    EXPECT_EQ(SendMessageW(dir1, LB_GETCURSEL, 0, 0), static_cast<LRESULT>(rootIndex + 1));
    EXPECT_EQ(Items(file1), (std::vector<std::wstring>{L"inside.txt"}));
    ClickItem(file1, L"inside.txt");
    EXPECT_EQ(Preview(), "inside");

    // Up the list with the keyboard and Enter: back to the parent folder.
    PressKey(dir1, VK_UP);
    EXPECT_EQ(SendMessageW(dir1, LB_GETCURSEL, 0, 0), static_cast<LRESULT>(rootIndex));
    EXPECT_EQ(Items(file1),
              (std::vector<std::wstring>{L"inside.txt"}));  // moving alone opens nothing
    PressKey(dir1, VK_RETURN);
    EXPECT_EQ(Items(file1),
              (std::vector<std::wstring>{L"art.txt", L"empty.txt", L"lf.txt", L"plain.txt"}));
    EXPECT_EQ(Items(dir1).back(), L"beta");
    EXPECT_EQ(Preview(), "inside");  // the preview stays until another file is picked

    // A folder removed behind the list's back: opening it keeps the current
    // folder and drops the stale entry.
    std::filesystem::remove(tree_.File(L"beta"));
    DoubleClickItem(dir1, L"beta");
    EXPECT_EQ(IndexOf(dir1, L"beta"), LB_ERR);
    EXPECT_EQ(Items(dir1).back(), L"Alpha");
    EXPECT_EQ(Items(file1).size(), 4u);
}

TEST_F(BrowserTest, PreviewAtDriveRoot) {
    const std::wstring name =
        L"qv-browser-root-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    const std::wstring path = L"C:\\" + name;
    WriteBytes(path, "at the root\r\n\xB7");
    ASSERT_EQ(ReadBytes(path), "at the root\r\n\xB7");
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\"));

    Open();
    HWND dir1 = Control(kBrowserDir1);
    ASSERT_GE(Items(dir1).size(), 1u);
    EXPECT_EQ(Items(dir1)[0], L"C:\\");
    EXPECT_EQ(SendMessageW(dir1, LB_GETCURSEL, 0, 0), 0);
    ClickItem(Control(kBrowserFile1), name);
    EXPECT_EQ(Preview(), "at the root\r\n\xB7");
    DeleteFileW(path.c_str());
}

TEST_F(BrowserTest, LoadInShopSendsPreviewWithEdits) {
    Open();
    Click(Control(kBrowserCommand2));
    EXPECT_EQ(received_, (std::vector<std::string>{""}));  // an empty preview empties the art

    ClickItem(Control(kBrowserFile1), L"plain.txt");
    HWND text1 = Control(kBrowserText1);
    SendMessageW(text1, EM_SETSEL, 0, 0);
    SendMessageW(text1, WM_CHAR, L'\u00AF', 1);  // a macron typed before the text
    Click(Control(kBrowserCommand2));
    ASSERT_EQ(received_.size(), 2u);
    EXPECT_EQ(received_[1], "\xAFplain");
    EXPECT_EQ(Preview(), "\xAFplain");
    EXPECT_EQ(ReadBytes(tree_.File(L"plain.txt")), "plain");  // never written back
}

TEST_F(BrowserTest, ExitHidesAndBrowserShowsSameState) {
    Open();
    HWND window = BrowserWindow();
    DoubleClickItem(Control(kBrowserDir1), L"Alpha");
    ClickItem(Control(kBrowserFile1), L"inside.txt");
    SetBoxText(Control(kBrowserText1), "edited");
    const std::vector<std::wstring> dirs = Items(Control(kBrowserDir1));

    Click(Control(kBrowserCommand1));
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(BrowserWindow(), window);

    Open();
    EXPECT_EQ(BrowserWindow(), window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(Items(Control(kBrowserDir1)), dirs);
    EXPECT_EQ(Selected(Control(kBrowserFile1)), L"inside.txt");
    EXPECT_EQ(Preview(), "edited");
}

TEST_F(BrowserTest, CloseBoxThenBrowserStartsAfresh) {
    Open();
    HWND window = BrowserWindow();
    DoubleClickItem(Control(kBrowserDir1), L"Alpha");
    ClickItem(Control(kBrowserFile1), L"inside.txt");

    SendMessageW(window, WM_CLOSE, 0, 0);
    DoEvents();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(BrowserWindow(), nullptr);

    Open();
    EXPECT_TRUE(IsWindowVisible(BrowserWindow()));
    EXPECT_EQ(Items(Control(kBrowserFile1)),
              (std::vector<std::wstring>{L"art.txt", L"empty.txt", L"lf.txt", L"plain.txt"}));
    EXPECT_EQ(Items(Control(kBrowserDir1)).back(), L"beta");
    EXPECT_EQ(SendMessageW(Control(kBrowserFile1), LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(Preview(), "");
}

// Real Tab and Shift+Tab keys walk the controls in their tab order; Tab
// types nothing into the preview.
TEST_F(BrowserTest, TabWalksTheControlsInOrder) {
    Open();
    HWND window = BrowserWindow();
    SetForegroundWindow(window);
    SetFocus(Control(kBrowserText1));
    DoEvents();
    const auto key = [](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        return input;
    };
    const auto tab = [&](bool shift) {
        std::vector<INPUT> keys;
        if (shift) keys.push_back(key(VK_SHIFT, false));
        keys.push_back(key(VK_TAB, false));
        keys.push_back(key(VK_TAB, true));
        if (shift) keys.push_back(key(VK_SHIFT, true));
        SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
        for (int i = 0; i < 20; ++i) {
            DoEvents();
            Sleep(10);
        }
    };
    ASSERT_EQ(GetFocus(), Control(kBrowserText1));
    for (int id :
         {kBrowserCommand2, kBrowserCommand1, kBrowserFile1, kBrowserDir1, kBrowserText1}) {
        tab(false);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    tab(true);
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), kBrowserDir1);
    EXPECT_EQ(Preview(), "");
}

// A real press of the left button on the window's surface, between the
// controls, then a move and a release, as a hand would do them: the window
// follows the mouse. The input comes from another thread, paced, while this
// thread handles the window's events.
TEST_F(BrowserTest, PressOnSurfaceMovesWindow) {
    Open();
    HWND window = BrowserWindow();
    SetForegroundWindow(window);
    DoEvents();
    RECT before{};
    GetWindowRect(window, &before);
    POINT press{400, 309};  // below the preview box
    ASSERT_EQ(ChildWindowFromPoint(window, press), window);
    ClientToScreen(window, &press);

    DragWithRealMouse(press, {60, 40});
    RECT after{};
    GetWindowRect(window, &after);
    EXPECT_EQ(after.left, before.left + 60);
    EXPECT_EQ(after.top, before.top + 40);
}

}  // namespace
}  // namespace qv::test
