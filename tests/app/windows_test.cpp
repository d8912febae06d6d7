// The splash and editor windows in-process: layout, menus, palettes, entry
// insertion, status panels, filter commands with undo, and the file
// commands through their dialog seam.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/editor_window.h"
#include "app/palettes.h"
#include "app/program.h"
#include "app/splash_window.h"
#include "filters/catalogue.h"
#include "recovery/recovery_copy.h"
#include "tests/support/child_process.h"
#include "tests/support/clipboard_text.h"
#include "tests/support/edit_box.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/menu_lookup.h"
#include "tests/support/real_input.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_windows.h"
#include "winui/art_codec.h"
#include "winui/file_io.h"
#include "winui/pause.h"
#include "winui/settings_file.h"
#include "winui/text_box.h"

namespace qv::test {
namespace {

using Outside = EditorOutside;

RECT ClientBoxOnScreen(HWND w) {
    RECT r{};
    ::GetClientRect(w, &r);
    POINT o{0, 0};
    ::ClientToScreen(w, &o);
    return {o.x, o.y, o.x + r.right, o.y + r.bottom};
}

// A control's box relative to its parent's client area.
RECT BoxInParent(HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ExpectBox(const RECT& r, int left, int top, int width, int height, const char* what) {
    EXPECT_EQ(r.left, left) << what;
    EXPECT_EQ(r.top, top) << what;
    EXPECT_EQ(r.right - r.left, width) << what;
    EXPECT_EQ(r.bottom - r.top, height) << what;
}

std::string ListEntry(HWND list, int index) {
    const LRESULT len = ::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    std::wstring text(static_cast<size_t>(len) + 1, L'\0');
    ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(len));
    return qv::ArtFromWide(text);
}

// A click on a list entry as the mouse makes it.
void ClickEntry(HWND list, int index) {
    ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    RECT item{};
    ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                   reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(list, WM_LBUTTONUP, 0, at);
    qv::DoEvents();
}

// A file of the project's samples folder.
std::wstring SamplePath(std::wstring_view name) {
    return WindowsPath(QV_SAMPLES_DIR) + L"\\" + std::wstring(name);
}

std::string AllBytes() {
    std::string bytes;
    for (int b = 1; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

class Editor : public EditorFixture {
protected:
    // The captions among these whose items are greyed.
    std::vector<std::string> Greyed(const std::vector<std::string>& captions) const {
        std::vector<std::string> greyed;
        for (const std::string& caption : captions) {
            const auto id = FindMenuId(::GetMenu(Window()), caption);
            if (!id) ADD_FAILURE() << "no menu item " << caption;
            if (id && (::GetMenuState(::GetMenu(Window()), *id, MF_BYCOMMAND) & MF_GRAYED))
                greyed.push_back(caption);
        }
        return greyed;
    }
};

TEST_F(Editor, LoadSendsTheStatusOnBannerOnce) {
    ASSERT_EQ(outside_.banners.size(), 1u);
    EXPECT_EQ(outside_.banners[0], qv::Banner::StatusOn);
}

// A chat client that cannot take a banner is named in the status bar: for
// the status-on banner once the window is up, for the others at once.
TEST(EditorChat, AClientThatCannotTakeABannerIsNamedInTheStatusBar) {
    InitBarControls();
    Outside outside;
    outside.bannerResult = qv::ChatResult::NotAnswering;
    qv::EditorWindow editor(::GetModuleHandleW(nullptr), outside.Services());
    editor.Show();
    qv::DoEvents();
    EXPECT_EQ(PanelText(editor.StatusBar1(), 2), "stopped: chat client not answering");

    outside.bannerResult = qv::ChatResult::BoxStuck;
    const auto adv2 = FindMenuId(::GetMenu(editor.Window()), "Adv 2");
    ASSERT_TRUE(adv2);
    ::SendMessageW(editor.Window(), WM_COMMAND, MAKEWPARAM(*adv2, 0), 0);
    EXPECT_EQ(PanelText(editor.StatusBar1(), 2), "stopped: chat box never empties");
    EXPECT_EQ(outside.banners, (std::vector<qv::Banner>{qv::Banner::StatusOn, qv::Banner::Adv2}));
}

TEST_F(Editor, WindowAndControlsSitWhereTheLayoutPutsThem) {
    wchar_t caption[64] = {};
    ::GetWindowTextW(Window(), caption, 64);
    EXPECT_STREQ(caption, L"Quillet Vuvod by Tarsk");
    ExpectBox(ClientBoxOnScreen(Window()), 400, 201, 425, 307, "client area");
    ExpectBox(BoxInParent(Text1()), 8, 48, 409, 233, "Text1");
    ExpectBox(BoxInParent(editor_->List1()), 104, 8, 313, 34, "List1");
    ExpectBox(BoxInParent(editor_->List2()), 8, 8, 89, 34, "List2");
    ExpectBox(BoxInParent(editor_->StatusBar1()), 0, 288, 425, 19, "StatusBar1");

    const LONG style = ::GetWindowLongW(Window(), GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME) << "the window grows";
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_NE(::SendMessageW(Window(), WM_GETICON, ICON_BIG, 0)
                  ? 1
                  : ::GetClassLongPtrW(Window(), GCLP_HICON),
              0);

    const LONG textStyle = ::GetWindowLongW(Text1(), GWL_STYLE);
    EXPECT_TRUE(textStyle & ES_MULTILINE);
    EXPECT_TRUE(textStyle & WS_HSCROLL);
    EXPECT_TRUE(textStyle & WS_VSCROLL);
    EXPECT_TRUE(::GetWindowLongW(editor_->List1(), GWL_STYLE) & LBS_MULTICOLUMN);
    EXPECT_FALSE(::GetWindowLongW(editor_->List2(), GWL_STYLE) & LBS_MULTICOLUMN);
    EXPECT_EQ(::GetFocus(), Text1());

    int edges[4] = {};
    EXPECT_EQ(
        ::SendMessageW(editor_->StatusBar1(), SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 3);
    EXPECT_EQ(edges[0], 96);
    EXPECT_EQ(edges[1], 192);
    EXPECT_EQ(edges[2], 420);

    // The window's font: Arial, 9.75 points at 96 dots per inch.
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(Text1(), WM_GETFONT, 0, 0));
    LOGFONTW lf{};
    ASSERT_TRUE(::GetObjectW(font, sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, L"Arial");
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfCharSet, 0);
}

// The client area's box of a child, for the layout as the window grows.
RECT ChildBox(HWND child) {
    RECT box{};
    ::GetWindowRect(child, &box);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&box), 2);
    return box;
}

std::vector<int> PanelEdges(HWND bar) {
    int edges[4] = {};
    const auto count = static_cast<std::size_t>(
        ::SendMessageW(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)));
    return {edges, edges + std::min<std::size_t>(count, 4)};
}

TEST_F(Editor, GrowsAndIsMaximisedAndRestoredWithPalettesAndPanelsInPlace) {
    const RECT list1 = ChildBox(editor_->List1()), list2 = ChildBox(editor_->List2());
    const auto expectLayout = [&](int width, int height, const char* what) {
        SCOPED_TRACE(what);
        RECT client{};
        ::GetClientRect(Window(), &client);
        EXPECT_EQ(client.right, width);
        EXPECT_EQ(client.bottom, height);
        ExpectBox(BoxInParent(Text1()), 8, 48, width - 16, height - 74, "Text1");
        ExpectBox(BoxInParent(editor_->StatusBar1()), 0, height - 19, width, 19, "StatusBar1");
        EXPECT_EQ(PanelEdges(editor_->StatusBar1()), (std::vector<int>{96, 192, width - 5}));
        const RECT nowList1 = ChildBox(editor_->List1()), nowList2 = ChildBox(editor_->List2());
        EXPECT_TRUE(::EqualRect(&nowList1, &list1)) << "List1 keeps its place";
        EXPECT_TRUE(::EqualRect(&nowList2, &list2)) << "List2 keeps its place";
    };

    ::ShowWindow(Window(), SW_MAXIMIZE);
    qv::DoEvents();
    EXPECT_TRUE(::IsZoomed(Window()));
    RECT maximised{};
    ::GetClientRect(Window(), &maximised);
    EXPECT_GT(maximised.right, 425);
    EXPECT_GT(maximised.bottom, 307);
    expectLayout(maximised.right, maximised.bottom, "maximised");

    ::ShowWindow(Window(), SW_RESTORE);
    qv::DoEvents();
    ExpectBox(ClientBoxOnScreen(Window()), 400, 201, 425, 307, "client area restored");
    expectLayout(425, 307, "restored");

    // Grown by its frame as the mouse would: 200 wider, 150 taller.
    RECT frame{};
    ::GetWindowRect(Window(), &frame);
    ::SetWindowPos(Window(), nullptr, 0, 0, frame.right - frame.left + 200,
                   frame.bottom - frame.top + 150, SWP_NOMOVE | SWP_NOZORDER);
    qv::DoEvents();
    expectLayout(625, 457, "grown");

    // Never smaller than the original layout.
    ::SetWindowPos(Window(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    qv::DoEvents();
    expectLayout(425, 307, "shrunk");
}

// How many pixels of `box` (in `dc`) are dark: a character's ink on white.
int Ink(HDC dc, const RECT& box) {
    int dark = 0;
    for (LONG y = box.top; y < box.bottom; ++y)
        for (LONG x = box.left; x < box.right; ++x) {
            const COLORREF c = ::GetPixel(dc, x, y);
            if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++dark;
        }
    return dark;
}

// Maximised, the window's far corner shows the gradient's blue, not the
// flat grey around a picture drawn at its natural size; the bottom row is
// one colour from the left to the right edge.
TEST_F(Editor, TheGradientFillsTheMaximisedWindow) {
    ::ShowWindow(Window(), SW_MAXIMIZE);
    qv::DoEvents();
    ::UpdateWindow(Window());
    RECT client{};
    ::GetClientRect(Window(), &client);
    ASSERT_GT(client.right, 890) << "the screen is too small for this test";
    ASSERT_GT(client.bottom, 480) << "the screen is too small for this test";
    // Between the art box and the status bar: the background alone.
    const int y = client.bottom - 19 - 3;
    HDC dc = ::GetDC(Window());
    const COLORREF corner = ::GetPixel(dc, client.right - 3, y);
    const COLORREF left = ::GetPixel(dc, 3, y);
    const COLORREF middle = ::GetPixel(dc, client.right - 3, client.bottom / 2);
    ::ReleaseDC(Window(), dc);
    ASSERT_NE(corner, CLR_INVALID);
    EXPECT_NE(corner, RGB(0xC0, 0xC0, 0xC0)) << "flat grey at the far corner";
    EXPECT_GT(GetBValue(corner), GetRValue(corner) + 64) << "not the gradient's blue";
    EXPECT_EQ(corner, left) << "the bottom row changes colour across the window";
    EXPECT_NE(middle, RGB(0xC0, 0xC0, 0xC0)) << "flat grey halfway down the right edge";
    EXPECT_GT(GetBValue(corner), GetBValue(middle)) << "no gradient down the right edge";
    ::ShowWindow(Window(), SW_RESTORE);
    qv::DoEvents();
}

// The right palette's characters stand above its scroll bar, whole: each
// entry's box is inside the list's client area and as tall as the font, and
// the list shows as many dark pixels of a character as the same character
// drawn alone in its font ('|', the inverted '!', the cedilla, the 'ç').
TEST_F(Editor, ThePaletteShowsEveryCharacterWhole) {
    const HWND list = editor_->List1();
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SendMessageW(list, LB_SETTOPINDEX, 0, 0);
    ::SetFocus(Text1());
    ::UpdateWindow(list);
    qv::DoEvents();
    RECT client{};
    ::GetClientRect(list, &client);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0));
    HDC dc = ::GetDC(list);
    const HGDIOBJ before = ::SelectObject(dc, font ? font : ::GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, before);

    std::vector<std::string_view> entries;
    for (std::string_view entry : qv::List1Entries()) entries.push_back(entry);
    for (std::size_t index : {0u, 2u, 25u, 65u}) {
        ASSERT_LT(index, entries.size());
        SCOPED_TRACE(index);
        ::SendMessageW(list, LB_SETTOPINDEX, index, 0);  // its column in sight
        ::UpdateWindow(list);
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
        EXPECT_GE(item.bottom - item.top, metrics.tmHeight) << "entries lower than the font";
        EXPECT_LE(item.bottom, client.bottom) << "the entry reaches under the scroll bar";
        const int shown = Ink(dc, item);

        // The character drawn alone, whole, on white in the list's font.
        const int width = item.right - item.left, height = metrics.tmHeight + 8;
        HDC memory = ::CreateCompatibleDC(dc);
        HBITMAP picture = ::CreateCompatibleBitmap(dc, width, height);
        const HGDIOBJ oldPicture = ::SelectObject(memory, picture);
        const HGDIOBJ oldFont = ::SelectObject(memory, font ? font : ::GetStockObject(SYSTEM_FONT));
        const RECT all{0, 0, width, height};
        ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SetTextColor(memory, RGB(0, 0, 0));
        ::SetBkMode(memory, TRANSPARENT);
        const std::wstring wide = qv::WideFromArt(entries[index]);
        ::TextOutW(memory, 2, 4, wide.c_str(), static_cast<int>(wide.size()));
        const int whole = Ink(memory, all);
        ::SelectObject(memory, oldFont);
        ::SelectObject(memory, oldPicture);
        ::DeleteObject(picture);
        ::DeleteDC(memory);
        ASSERT_GT(whole, 0);
        EXPECT_EQ(shown, whole) << "the list shows part of the character";
    }
    ::ReleaseDC(list, dc);
}

// The status bar's hint of art kept from an earlier run fits its panel at
// the window's original size, ending with what to do.
TEST(EditorLooks, TheRecoveryHintFitsItsPanel) {
    InitBarControls();
    ScratchFolder scratch;
    scratch.AddFolder(L"Quillet Vuvod");
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const qv::CopyTime time{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, 0};
    const qv::RecoveryCopy copy{time, "C:\\art.txt", "kept art"};
    scratch.AddFile(L"Quillet Vuvod\\" + qv::WideFromUtf8(qv::CopyFileName("20200101-000000-7", 1)),
                    qv::RecoveryCopyBytes(copy));
    Outside outside;
    qv::EditorServices services = outside.Services();
    services.recoveryFolder = scratch.File(L"Quillet Vuvod");
    qv::EditorWindow editor(::GetModuleHandleW(nullptr), std::move(services));
    editor.Show();
    qv::DoEvents();
    const std::string hint = PanelText(editor.StatusBar1(), 2);
    ASSERT_NE(hint.find(" kept: File, Recover"), std::string::npos) << hint;
    EXPECT_TRUE(hint.ends_with(" kept: File, Recover")) << hint;

    const HWND bar = editor.StatusBar1();
    RECT part{};
    ASSERT_TRUE(::SendMessageW(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&part)));
    HDC dc = ::GetDC(bar);
    const HGDIOBJ before =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(bar, WM_GETFONT, 0, 0)));
    const std::wstring wide = qv::WideFromArt(hint);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    ::SelectObject(dc, before);
    ::ReleaseDC(bar, dc);
    EXPECT_LE(size.cx, part.right - part.left - 6)
        << "\"" << hint << "\" is " << size.cx << " pixels in a panel of "
        << part.right - part.left;
}

// The art in the fixed font: every '|' of the sample house stands at the x
// of its column, the same in every line, as the box places it.
class EditorView : public Editor {
protected:
    void SetUp() override {
        ForgetChoice();
        Editor::SetUp();
    }
    void TearDown() override {
        Editor::TearDown();
        ForgetChoice();
    }
    static void ForgetChoice() { ::DeleteFileW(qv::SettingsFilePath(L"view.txt").c_str()); }
    std::wstring FontFace(HWND box) const {
        LOGFONTW lf{};
        ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0)), sizeof lf,
                     &lf);
        return lf.lfFaceName;
    }
    // For each column holding a '|' in some line, the x positions the box
    // gives its '|'s, over all lines.
    std::map<std::size_t, std::set<int>> BarColumns(const std::string& art) const {
        std::map<std::size_t, std::set<int>> columns;
        std::size_t lineStart = 0;
        for (std::size_t at = 0; at < art.size(); ++at) {
            if (art[at] == '\n') lineStart = at + 1;
            if (art[at] != '|') continue;
            const LRESULT place = ::SendMessageW(Text1(), EM_POSFROMCHAR, at, 0);
            columns[at - lineStart].insert(static_cast<short>(LOWORD(place)));
        }
        return columns;
    }
};

std::string HouseArt() {
    std::wstring path = L"Z:" + qv::WideFromArt(QV_SAMPLES_DIR "/house.txt");
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    const qv::FileResult<std::string> read = qv::ReadFileBytes(path);
    return read ? *read : std::string();
}

TEST_F(EditorView, TheFixedFontLinesUpTheColumnsAndIsRememberedForTheNextRun) {
    EXPECT_EQ(FontFace(Text1()), L"Arial");
    EXPECT_TRUE(Checked("Chat Font (Arial)"));
    EXPECT_FALSE(Checked("Fixed Font (IRC)"));
    const std::string house = HouseArt();
    ASSERT_NE(house.find('|'), std::string::npos);
    qv::SetBoxText(Text1(), house);
    // In Arial the columns do not line up (the test would see it if they did not in fixed).
    bool ragged = false;
    for (const auto& [column, xs] : BarColumns(house)) ragged |= xs.size() > 1;
    EXPECT_TRUE(ragged);

    Command("Fixed Font (IRC)");
    EXPECT_EQ(FontFace(Text1()), L"Courier New");
    EXPECT_TRUE(Checked("Fixed Font (IRC)"));
    EXPECT_FALSE(Checked("Chat Font (Arial)"));
    EXPECT_EQ(Art(), house) << "the art is untouched";
    const auto columns = BarColumns(house);
    ASSERT_GE(columns.size(), 4u);
    for (const auto& [column, xs] : columns) EXPECT_EQ(xs.size(), 1u) << "column " << column;

    const qv::FileResult<std::string> kept = qv::ReadFileBytes(qv::SettingsFilePath(L"view.txt"));
    EXPECT_EQ(kept, std::string("font=fixed\r\n"));

    // The next run starts in the fixed font, the browser's preview too.
    OpenEditor();
    EXPECT_EQ(FontFace(Text1()), L"Courier New");
    EXPECT_TRUE(Checked("Fixed Font (IRC)"));
    Command("Browser");
    ASSERT_NE(editor_->Browser(), nullptr);
    const HWND preview = ::GetDlgItem(editor_->Browser()->Window(), qv::kBrowserText1);
    EXPECT_EQ(FontFace(preview), L"Courier New");

    Command("Chat Font (Arial)");
    EXPECT_EQ(FontFace(Text1()), L"Arial");
    EXPECT_EQ(FontFace(preview), L"Arial");
    EXPECT_EQ(qv::ReadFileBytes(qv::SettingsFilePath(L"view.txt")), std::string("font=chat\r\n"));
}

TEST_F(Editor, SaveStartsAtTheFileTheArtCameFromOrWentTo) {
    qv::test::ScratchFolder folder;
    const std::wstring opened = folder.File(L"opened.txt"), saved = folder.File(L"saved.txt");
    qv::test::WriteBytes(opened, "art");
    outside_.openChoices = {opened};
    outside_.saveChoices = {saved, saved};
    Command("Open...");
    Command("Save");
    Command("Save");
    Command("New");
    Command("Save");
    EXPECT_EQ(outside_.saveSuggestions, (std::vector<std::wstring>{opened, saved, L""}));
}

TEST_F(Editor, MenusComeInTheirOrderWithFiltersFromTheCatalogue) {
    HMENU bar = ::GetMenu(Window());
    ASSERT_EQ(::GetMenuItemCount(bar), 7);
    const std::vector<std::string> menus{"File", "Options", "Filters", "Scroll",
                                         "Edit", "View",    "Help"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(MenuCaption(bar, i), menus[static_cast<size_t>(i)]);

    HMENU file = ::GetSubMenu(bar, 0);
    ASSERT_EQ(::GetMenuItemCount(file), 8);
    EXPECT_EQ(MenuCaption(file, 0), "New");
    EXPECT_EQ(MenuCaption(file, 1), "Open...");
    EXPECT_EQ(MenuCaption(file, 2), "Save");
    EXPECT_EQ(MenuCaption(file, 3), "Export UTF-8 Text...");
    EXPECT_EQ(MenuCaption(file, 4), "Export Picture...");
    EXPECT_EQ(MenuCaption(file, 5), "Recover Unsaved Art...");
    EXPECT_TRUE(::GetMenuState(file, 6, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(MenuCaption(file, 7), "Exit");

    HMENU options = ::GetSubMenu(bar, 1);
    ASSERT_EQ(::GetMenuItemCount(options), 4);
    const std::vector<std::string> optionItems{"Adv 1", "Adv 2", "Adv 3", "Browser"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(MenuCaption(options, i), optionItems[static_cast<size_t>(i)]);

    std::vector<std::string> filters, more;
    for (const qv::Filter& f : qv::FilterCatalogue())
        (f.menu == qv::FilterMenu::Filters ? filters : more).emplace_back(f.caption);
    ASSERT_EQ(filters.size(), 20u);
    ASSERT_EQ(more.size(), 14u);
    EXPECT_EQ(filters.front(), "BCurve");
    EXPECT_EQ(more.back(), "Tarsk Top");
    HMENU filtersMenu = ::GetSubMenu(bar, 2);
    ASSERT_EQ(::GetMenuItemCount(filtersMenu), 21);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(MenuCaption(filtersMenu, i), filters[static_cast<size_t>(i)]);
    EXPECT_EQ(MenuCaption(filtersMenu, 20), "More Filters");
    HMENU moreMenu = ::GetSubMenu(filtersMenu, 20);
    ASSERT_NE(moreMenu, nullptr);
    ASSERT_EQ(::GetMenuItemCount(moreMenu), 14);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(MenuCaption(moreMenu, i), more[static_cast<size_t>(i)]);

    HMENU scroll = ::GetSubMenu(bar, 3);
    ASSERT_EQ(::GetMenuItemCount(scroll), 4);
    EXPECT_EQ(MenuCaption(scroll, 0), "Scroll AOL 2.5+");
    EXPECT_EQ(MenuCaption(scroll, 1), "Scroll to IRC...");
    EXPECT_EQ(MenuCaption(scroll, 2), "Disconnect from IRC");
    EXPECT_EQ(MenuCaption(scroll, 3), "Stop Scroll");
}

TEST_F(Editor, PalettesHoldTheirEntriesByteForByte) {
    HWND list1 = editor_->List1(), list2 = editor_->List2();
    ASSERT_EQ(::SendMessageW(list1, LB_GETCOUNT, 0, 0), 123);
    ASSERT_EQ(::SendMessageW(list2, LB_GETCOUNT, 0, 0), 43);
    EXPECT_EQ(ListEntry(list1, 0), "|");
    EXPECT_EQ(ListEntry(list1, 1), "\xA6");
    EXPECT_EQ(ListEntry(list1, 47), "\x8D");
    EXPECT_EQ(ListEntry(list1, 122), "\x83");
    EXPECT_EQ(ListEntry(list2, 0), "\xB8,.-\xB7~\xAC\xB2\xB0''\x98\xA8");
    EXPECT_EQ(ListEntry(list2, 23), "\xA8\x98\xB0\xAA\xB7\xAD.\xB8");  // soft hyphen AD
    EXPECT_EQ(ListEntry(list2, 38), ".-^\xB4`\xAF`^-., ");             // ends with a space
    EXPECT_EQ(ListEntry(list2, 42), "\xB8\xB7`\xAF\xA8\x98'*\xB7~-.\xB8");
    // Eight columns of 313 / 8 pixels, filled top to bottom.
    RECT first{}, later{};
    ::SendMessageW(list1, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(first.right - first.left, 313 / 8);
    ::SendMessageW(list1, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&later));
    EXPECT_TRUE(later.top > first.top || later.left > first.left);
}

TEST_F(Editor, ListClickReplacesTheSelectionAndGivesText1TheFocus) {
    qv::SetBoxText(Text1(), "xyz");
    ::SendMessageW(Text1(), EM_SETSEL, 1, 2);
    ::SetFocus(editor_->List1());
    ClickEntry(editor_->List1(), 1);
    EXPECT_EQ(Art(), "x\xA6z");
    DWORD start = 0, end = 0;
    ::SendMessageW(Text1(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
    EXPECT_EQ(::GetFocus(), Text1());
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 0), "lines : 1");
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 1), "chars :  3");

    // List2 entry 39 inserts its twelve characters at the caret.
    ClickEntry(editor_->List2(), 38);
    EXPECT_EQ(Art(), "x\xA6.-^\xB4`\xAF`^-., z");
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 1), "chars :  15");
    EXPECT_EQ(::GetFocus(), Text1());
}

TEST_F(Editor, StatusPanelsFollowTheText) {
    HWND bar = editor_->StatusBar1();
    EXPECT_EQ(PanelText(bar, 2), "quillet ascii version : beta\xB2");
    struct Case {
        std::string art;
        const char* lines;
        const char* chars;
    };
    const Case cases[] = {
        {"ab\r\n", "lines : 2", "chars :  4"},
        {"a\nb\nc\n", "lines : 4", "chars :  6"},
        {"", "lines : 1", "chars :  0"},
    };
    for (const Case& c : cases) {
        ReplaceBoxTextUndoable(Text1(), c.art);
        EXPECT_EQ(PanelText(bar, 0), c.lines);
        EXPECT_EQ(PanelText(bar, 1), c.chars);
    }
    // Typing refreshes them too.
    ::SendMessageW(Text1(), WM_CHAR, 'q', 0);
    EXPECT_EQ(PanelText(bar, 1), "chars :  1");
}

// The box's own text, before any conversion to the art's bytes.
std::wstring WideText(HWND box) {
    std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(::GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Characters without a Windows-1252 form show as '?' the moment they enter
// the art, and the status bar says once how many they were.
TEST_F(Editor, ForeignCharactersBecomeQuestionMarksAtOnceAndAreCounted) {
    const HWND bar = editor_->StatusBar1();
    // Japanese, an emoji (a surrogate pair: one character) and the euro
    // sign, which Windows-1252 has (80).
    ASSERT_TRUE(PutUnicodeText(Window(), L"a\u65E5b\U0001F600c\u20AC"));
    struct Paste {
        const char* how;
        UINT message;
        WPARAM wParam;
    };
    for (const Paste& paste : {Paste{"WM_PASTE", WM_PASTE, 0}, Paste{"Ctrl+V", WM_CHAR, 0x16}}) {
        SCOPED_TRACE(paste.how);
        qv::SetBoxText(Text1(), "[]");
        ::SendMessageW(Text1(), EM_SETSEL, 1, 1);
        ::SendMessageW(Text1(), paste.message, paste.wParam, 0);
        EXPECT_EQ(WideText(Text1()), L"[a?b?c\u20AC]");
        qv::DoEvents();
        EXPECT_EQ(PanelText(bar, 2), "2 characters have no 1252 form: now ?");
        EXPECT_EQ(PanelText(bar, 1), "chars :  8");
        ::SendMessageW(Text1(), EM_UNDO, 0, 0);  // the paste is one change
        EXPECT_EQ(Art(), "[]");
    }

    // Typed, as an input method types: three characters, told once.
    qv::SetBoxText(Text1(), "");
    ::SendMessageW(Text1(), WM_IME_CHAR, 0x65E5, 1);
    ::SendMessageW(Text1(), WM_CHAR, 0xD83D, 1);
    ::SendMessageW(Text1(), WM_CHAR, 0xDE00, 1);
    ::SendMessageW(Text1(), WM_IME_CHAR, 0x00E9, 1);  // é has a form
    ::SendMessageW(Text1(), WM_IME_CHAR, 0x0416, 1);
    EXPECT_EQ(WideText(Text1()), L"??\u00E9?");
    qv::DoEvents();
    EXPECT_EQ(PanelText(bar, 2), "3 characters have no 1252 form: now ?");

    // Any other way in, here text put into the box as an input method
    // puts its result, is caught as well, and the caret stays after it.
    qv::SetBoxText(Text1(), "xyz");
    ::SendMessageW(Text1(), EM_SETSEL, 1, 1);
    ::SendMessageW(Text1(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\u65E5\U0001F600"));
    EXPECT_EQ(WideText(Text1()), L"x??yz");
    DWORD caret = 0;
    ::SendMessageW(Text1(), EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    EXPECT_EQ(caret, 3u);
    qv::DoEvents();
    EXPECT_EQ(PanelText(bar, 2), "2 characters have no 1252 form: now ?");
    EXPECT_EQ(Art(), "x??yz");
}

TEST_F(Editor, TabWalksTheControlsInTheirOrder) {
    ReplaceBoxTextUndoable(Text1(), "ab");
    ::SetFocus(Text1());
    ::SendMessageW(Text1(), WM_KEYDOWN, VK_TAB, 0);
    ::SendMessageW(Text1(), WM_CHAR, L'\t', 0);
    EXPECT_EQ(::GetFocus(), editor_->List1());
    EXPECT_EQ(Art(), "ab");  // no tab typed into the art
    ::SendMessageW(editor_->List1(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(::GetFocus(), editor_->List2());
    ::SendMessageW(editor_->List2(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_EQ(::GetFocus(), Text1());
}

TEST_F(Editor, PanelThreeWaitsForTheFirstActivation) {
    editor_.reset();
    editor_ = std::make_unique<qv::EditorWindow>(::GetModuleHandleW(nullptr), outside_.Services());
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 2), "");
    editor_->Show();
    qv::DoEvents();
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 2), "quillet ascii version : beta\xB2");
}

TEST_F(Editor, FilterCommandsReplaceTheArtAndCtrlZUndoesThem) {
    const std::string art = "  _\r\n /\xAF\\\r\n(__)";
    for (const char* caption : {"Bubble Top 1", "Reverse", "Indent", "Tarsk Top"}) {
        const qv::Filter* filter = qv::FindFilter(caption);
        ASSERT_NE(filter, nullptr) << caption;
        qv::SetBoxText(Text1(), art);
        ::SendMessageW(Text1(), EM_EMPTYUNDOBUFFER, 0, 0);
        Command(caption);
        EXPECT_EQ(Art(), filter->apply(art)) << caption;
        ::SendMessageW(Text1(), EM_UNDO, 0, 0);
        EXPECT_EQ(Art(), art) << caption;
    }
    // A real Ctrl+Z typed into the box does the same.
    qv::SetBoxText(Text1(), art);
    Command("Reverse");
    ASSERT_NE(Art(), art);
    ::SendMessageW(Text1(), WM_CHAR, 0x1A, 0);
    EXPECT_EQ(Art(), art);
}

TEST_F(Editor, ExitAndCloseSendTheStatusOffBannerAndEnd) {
    Command("Exit");
    EXPECT_EQ(outside_.Count(qv::Banner::StatusOff), 1);
    EXPECT_EQ(outside_.ends, 1);
    ::SendMessageW(Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(outside_.Count(qv::Banner::StatusOff), 2);
    EXPECT_EQ(outside_.ends, 2);
    EXPECT_TRUE(::IsWindow(Window()));  // ending is the program's business
}

TEST_F(Editor, AdvertisementsAndScrollGoToTheChat) {
    Command("Adv 1");
    Command("Adv 2");
    Command("Adv 3");
    Command("Scroll AOL 2.5+");
    const std::vector<qv::Banner> expected{qv::Banner::StatusOn, qv::Banner::Adv1, qv::Banner::Adv2,
                                           qv::Banner::Adv3};
    EXPECT_EQ(outside_.banners, expected);
    EXPECT_EQ(outside_.scrolls, 1);
}

// The commands whose greying follows what is running.
const std::vector<std::string> kGuarded{
    "New",   "Open...", "Save",   "Adv 1",           "Adv 2",
    "Adv 3", "Reverse", "Indent", "Scroll AOL 2.5+", "Stop Scroll"};

// While a scroll runs, the chat commands are greyed and ignored, its
// progress shows in panel 3, and Esc (in any control), Scroll, Stop Scroll
// or Exit stop it; afterwards all is as before.
TEST_F(Editor, AScrollIsTheOnlyChatCommandAndStopsOnRequest) {
    HWND bar = editor_->StatusBar1();
    EXPECT_EQ(Greyed(kGuarded), std::vector<std::string>{"Stop Scroll"});
    struct Case {
        const char* name;
        std::function<void()> stop;
        bool abandoned;
    };
    const std::vector<Case> cases{
        {"Esc in Text1", [&] { ::SendMessageW(Text1(), WM_KEYDOWN, VK_ESCAPE, 0x00010001); },
         false},
        {"Esc in List2",
         [&] { ::SendMessageW(editor_->List2(), WM_KEYDOWN, VK_ESCAPE, 0x00010001); }, false},
        {"Stop Scroll", [&] { Command("Stop Scroll"); }, false},
        {"Exit", [&] { Command("Exit"); }, true},
    };
    for (const Case& c : cases) {
        outside_.banners.clear();
        outside_.scrolls = 0;
        bool stopping = false, abandoned = false;
        outside_.duringScroll = [&](qv::ScrollRun& run) {
            run.ArtRead(200);
            for (int i = 0; i < 12; ++i) run.LineSent();
            EXPECT_EQ(PanelText(bar, 2), "scrolling 12 of 200 \xB7 Esc stops") << c.name;
            const std::vector<std::string> greyed{"Adv 1", "Adv 2", "Adv 3", "Scroll AOL 2.5+"};
            EXPECT_EQ(Greyed(kGuarded), greyed) << c.name;
            for (const char* caption : {"Scroll AOL 2.5+", "Adv 1", "Adv 3"}) Command(caption);
            EXPECT_FALSE(run.Stopping()) << c.name;
            c.stop();
            stopping = run.Stopping();
            abandoned = run.Abandoned();
            EXPECT_EQ(PanelText(bar, 2), "stopping after 12 of 200") << c.name;
        };
        Command("Scroll AOL 2.5+");
        EXPECT_EQ(outside_.scrolls, 1) << c.name;
        EXPECT_TRUE(stopping) << c.name;
        EXPECT_EQ(abandoned, c.abandoned) << c.name;
        const std::vector<qv::Banner> banners = c.abandoned
                                                    ? std::vector<qv::Banner>{qv::Banner::StatusOff}
                                                    : std::vector<qv::Banner>{};
        EXPECT_EQ(outside_.banners, banners) << c.name;
        EXPECT_EQ(PanelText(bar, 2), "quillet ascii version : beta\xB2") << c.name;
        EXPECT_EQ(Greyed(kGuarded), std::vector<std::string>{"Stop Scroll"}) << c.name;
    }
    // Esc with no scroll running does nothing, and types nothing.
    qv::SetBoxText(Text1(), "ab");
    ::SendMessageW(Text1(), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    ::SendMessageW(Text1(), WM_CHAR, 0x1B, 0x00010001);
    EXPECT_EQ(Art(), "ab");
}

// Indent lets events in while it works: nothing may change the art
// meanwhile. Typing, undo, a palette click and other commands that arrive
// during it are held off, and its result is exactly Indent of the art it was given.
TEST_F(Editor, NothingChangesTheArtWhileIndentWorks) {
    // Long enough that Indent lets events in a few times.
    std::string art;
    for (int i = 0; i < 200000; ++i) art += "ab\r\n";
    qv::SetBoxText(Text1(), art);
    ::SendMessageW(editor_->List1(), LB_SETCURSEL, 3, 0);

    // A window that runs a check when its message comes up.
    static std::function<void()> check;
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_APP && check) check();
        return ::DefWindowProcW(w, m, wp, lp);
    };
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QvIndentProbe";
    ::RegisterClassW(&wc);
    HWND probe = ::CreateWindowExW(0, L"QvIndentProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(probe, nullptr);
    bool checked = false;
    check = [&] {
        checked = true;
        EXPECT_TRUE(::GetWindowLongW(Text1(), GWL_STYLE) & ES_READONLY);
        const std::vector<std::string> greyed{"New",    "Open...",         "Reverse",
                                              "Indent", "Scroll AOL 2.5+", "Stop Scroll"};
        EXPECT_EQ(Greyed(kGuarded), greyed);
    };

    ::PostMessageW(probe, WM_APP, 0, 0);
    PostCommand("Reverse");
    PostCommand("New");
    PostCommand("Scroll AOL 2.5+");
    ::PostMessageW(Text1(), WM_CHAR, 'x', 1);
    ::PostMessageW(Text1(), WM_CHAR, 0x1A, 1);  // Ctrl+Z
    ::PostMessageW(Window(), WM_COMMAND,
                   MAKEWPARAM(::GetDlgCtrlID(editor_->List1()), LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(editor_->List1()));
    Command("Indent");
    check = nullptr;
    ::DestroyWindow(probe);
    EXPECT_TRUE(checked) << "Indent let no events in";
    EXPECT_TRUE(Art() == qv::FindFilter("Indent")->apply(art))
        << "the art changed while Indent worked";
    EXPECT_EQ(outside_.scrolls, 0);
    EXPECT_FALSE(::GetWindowLongW(Text1(), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(Greyed(kGuarded), std::vector<std::string>{"Stop Scroll"});
    qv::DoEvents();  // what was held off is gone, not waiting
    EXPECT_TRUE(Art() == qv::FindFilter("Indent")->apply(art));
    // One undo takes Indent back: nothing else was done in between.
    EXPECT_TRUE(editor_->Art().Undo());
    EXPECT_TRUE(Art() == art);
}

// A real press on the window's surface between the controls, a move and a
// release: the window follows the mouse, and one dropped with its left edge
// off the screen is pulled back to the left edge. The input comes from
// another thread, paced, while this thread handles the window's events.
TEST_F(Editor, DraggedByItsSurfaceAndKeptOnScreen) {
    ::SetForegroundWindow(Window());
    qv::DoEvents();
    RECT before{};
    ::GetWindowRect(Window(), &before);
    POINT press{4, 30};  // left of Text1, below List2
    ASSERT_EQ(::ChildWindowFromPoint(Window(), press), Window());
    ::ClientToScreen(Window(), &press);

    const int dx = -(static_cast<int>(before.left) + 50);  // 50 pixels past the left edge
    DragWithRealMouse(press, {dx, 40});
    RECT after{};
    ::GetWindowRect(Window(), &after);
    EXPECT_EQ(after.left, 0);
    EXPECT_EQ(after.top, before.top + 40);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
}

class FileCommands : public Editor {
protected:
    ScratchFolder folder_;
};

TEST_F(FileCommands, OpenLoadsTheBytesUnchanged) {
    const std::wstring empty = folder_.File(L"empty.txt"), lf = folder_.File(L"lf.txt");
    WriteBytes(empty, "");
    WriteBytes(lf, "a\nb\n");

    qv::SetBoxText(Text1(), "old");
    outside_.openChoices = {empty};
    Command("Open...");
    EXPECT_EQ(Art(), "");

    outside_.openChoices = {lf};
    Command("Open...");
    EXPECT_EQ(Art(), "a\nb\n");
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 0), "lines : 3");
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 1), "chars :  4");
    ::SendMessageW(Text1(), EM_UNDO, 0, 0);
    EXPECT_EQ(Art(), "");  // opening is undoable

    // Unreadable and cancelled: the art stays, nothing is said.
    qv::SetBoxText(Text1(), "keep");
    outside_.openChoices = {folder_.File(L"missing.txt"), folder_.Path(), std::nullopt};
    Command("Open...");
    Command("Open...");
    Command("Open...");
    EXPECT_EQ(Art(), "keep");
    EXPECT_TRUE(outside_.reports.empty());
}

TEST_F(FileCommands, SaveWritesTheArtAndOneLineEnd) {
    const std::wstring path = folder_.File(L"art.txt");
    qv::SetBoxText(Text1(), "");
    outside_.saveChoices = {path};
    Command("Save");
    EXPECT_EQ(ReadBytes(path), "\r\n");

    qv::SetBoxText(Text1(), "abc");
    outside_.saveChoices = {path};
    Command("Save");
    EXPECT_EQ(ReadBytes(path), "abc\r\n");

    // Open and save again: the art already ends with its line end, so the
    // file stays as it was, however often.
    for (int round = 1; round <= 2; ++round) {
        outside_.openChoices = {path};
        outside_.saveChoices = {path};
        Command("Open...");
        Command("Save");
        EXPECT_EQ(ReadBytes(path), "abc\r\n");
    }

    // Cancel writes nothing.
    outside_.saveChoices = {std::nullopt};
    Command("Save");
    EXPECT_EQ(ReadBytes(path), "abc\r\n");
    EXPECT_EQ(CountFiles(folder_.Path()), 1);
    EXPECT_TRUE(outside_.reports.empty());

    Command("New");
    EXPECT_EQ(Art(), "");
}

// Open then Save gives the file back byte for byte when it ends with a line
// end; one without gets its CR LF, once.
TEST_F(FileCommands, OpenThenSaveKeepsTheBytes) {
    std::string house = ReadBytes(SamplePath(L"house.txt"));
    ASSERT_EQ(house.size(), 381u);
    struct Case {
        const wchar_t* name;
        std::string bytes;
        std::string saved;
    };
    const Case cases[] = {
        {L"house.txt", house, house},
        {L"open-end.txt", "a\r\nb", "a\r\nb\r\n"},
        {L"lf.txt", "a\nb\n", "a\nb\n"},
        {L"blank-last.txt", "a\r\n\r\n", "a\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qv::ArtFromWide(c.name));
        const std::wstring path = folder_.File(c.name);
        WriteBytes(path, c.bytes);
        for (int round = 1; round <= 2; ++round) {
            outside_.openChoices = {path};
            outside_.saveChoices = {path};
            Command("Open...");
            Command("Save");
            EXPECT_EQ(ReadBytes(path), c.saved) << "round " << round;
        }
    }
    EXPECT_TRUE(outside_.reports.empty());
}

// Art whose lines end at a lone LF (or a lone CR, or CR LF, mixed): opened,
// it is counted and shown as its lines, Enter adds a line that ends as the
// art's lines do, and Save gives each line end back as it was.
TEST_F(FileCommands, AnLfArtIsItsLinesAndIsSavedAsItWas) {
    const std::string art = "  _\n(\xAF\xAF)\n \xB4`\r\nend\rlast\n";
    const std::wstring path = folder_.File(L"lf-art.txt"), copy = folder_.File(L"copy.txt");
    WriteBytes(path, art);
    outside_.openChoices = {path};
    Command("Open...");
    ASSERT_EQ(Art(), art);
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 0), "lines : 6");
    EXPECT_EQ(::SendMessageW(Text1(), EM_GETLINECOUNT, 0, 0), 6);
    // Each line starts at the left edge, one row below the one before.
    const auto at = [&](std::size_t offset) {
        const auto pos = static_cast<DWORD>(::SendMessageW(Text1(), EM_POSFROMCHAR, offset, 0));
        return POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    };
    const std::size_t starts[] = {0, 4, 9, 14, 18};
    for (std::size_t i = 1; i < std::size(starts); ++i) {
        EXPECT_EQ(at(starts[i]).x, at(0).x) << "line " << i;
        EXPECT_GT(at(starts[i]).y, at(starts[i - 1]).y) << "line " << i;
    }
    EXPECT_EQ(::SendMessageW(Text1(), EM_LINEINDEX, 4, 0), 18);

    outside_.saveChoices = {copy};
    Command("Save");
    EXPECT_EQ(ReadBytes(copy), art);

    // Enter at the end of the first line: a new line, ending with an LF.
    ::SendMessageW(Text1(), EM_SETSEL, 3, 3);
    ::SendMessageW(Text1(), WM_CHAR, L'\r', 1);
    ::SendMessageW(Text1(), WM_CHAR, L'*', 1);
    EXPECT_EQ(Art(), "  _\n*\n(\xAF\xAF)\n \xB4`\r\nend\rlast\n");
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 0), "lines : 7");
    outside_.saveChoices = {copy};
    Command("Save");
    EXPECT_EQ(ReadBytes(copy), Art());
    EXPECT_TRUE(outside_.reports.empty());
}

TEST_F(FileCommands, AFailedSaveIsReportedAndWritesNothing) {
    const std::wstring previous = folder_.File(L"previous.txt");
    WriteBytes(previous, "previous art\r\n");
    qv::SetBoxText(Text1(), "new art");

    const std::wstring nowhere = folder_.File(L"no such folder\\art.txt");
    outside_.saveChoices = {nowhere};
    Command("Save");
    ASSERT_EQ(outside_.reports.size(), 1u);
    EXPECT_NE(outside_.reports[0].find(nowhere), std::wstring::npos);
    EXPECT_NE(outside_.reports[0].find(L"not"), std::wstring::npos);
    EXPECT_FALSE(FileExists(nowhere));

    // Over a file that cannot be replaced (another program holds it open
    // without sharing): it keeps its content.
    HANDLE held =
        ::CreateFileW(previous.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    outside_.saveChoices = {previous};
    Command("Save");
    ::CloseHandle(held);
    EXPECT_EQ(outside_.reports.size(), 2u);
    EXPECT_EQ(ReadBytes(previous), "previous art\r\n");
    EXPECT_EQ(CountFiles(folder_.Path()), 1);
    EXPECT_EQ(Art(), "new art");
}

// Files that cannot be art are not opened, and the user is told why; the
// art and the file stay as they were.
TEST_F(FileCommands, OpenRefusesFilesThatCannotBeArtAndSaysWhy) {
    const std::string withNuls("ab\0cd\r\nef\0\0gh\r\n\xAF\xAF\0end", 21);
    const std::wstring nuls = folder_.File(L"zeros.txt"), large = folder_.File(L"large.txt");
    WriteBytes(nuls, withNuls);
    WriteBytes(large, "");
    {
        HANDLE file =
            ::CreateFileW(large.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        LARGE_INTEGER end{};
        end.QuadPart = (65LL << 20) + 1;  // sparse: no disk taken
        ASSERT_TRUE(::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file));
        ::CloseHandle(file);
    }
    struct Case {
        std::wstring path;
        std::wstring says;
    };
    std::vector<Case> cases = {
        {nuls,
         L"it holds 4 NUL bytes (the first is byte 3, on line 1), and the art cannot hold NUL "
         L"bytes "
         L"without cutting its text there."},
        {large, L"it is larger than the 64 MB an art file may have."},
        {L"NUL", L"it is not a plain file but a device, a pipe or a folder."},
    };
    if (FileExists(L"Z:\\dev\\zero"))
        cases.push_back(
            {L"Z:\\dev\\zero", L"it is not a plain file but a device, a pipe or a folder."});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        qv::SetBoxText(Text1(), "keep");
        outside_.reports.clear();
        outside_.openChoices = {c.path};
        Command("Open...");
        EXPECT_EQ(Art(), "keep");
        ASSERT_EQ(outside_.reports.size(), 1u);
        EXPECT_EQ(outside_.reports[0], L"The file " + c.path + L" was not opened: " + c.says);
    }
    EXPECT_EQ(ReadBytes(nuls), withNuls);
}

// Saving over a read-only file is refused as any failed save is, and the
// file keeps its bytes and its mark.
TEST_F(FileCommands, SaveOverAReadOnlyFileIsRefused) {
    const std::wstring path = folder_.File(L"kept.txt");
    WriteBytes(path, "kept\r\n");
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    qv::SetBoxText(Text1(), "new art");
    outside_.saveChoices = {path};
    Command("Save");
    ASSERT_EQ(outside_.reports.size(), 1u);
    EXPECT_EQ(
        outside_.reports[0].find(L"The art was not saved; the file " + path + L" was not written."),
        0u);
    const std::wstring& report = outside_.reports[0];
    EXPECT_TRUE(report.find(L"read-only") != std::wstring::npos ||
                report.find(L"read only") != std::wstring::npos)
        << std::string(report.begin(), report.end());
    EXPECT_EQ(ReadBytes(path), "kept\r\n");
    EXPECT_TRUE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(CountFiles(folder_.Path()), 1);
}

TEST_F(FileCommands, EveryByteSurvivesOpenAndSave) {
    if (const char* want = std::getenv("QV_EXPECT_ACP")) {
        if (::GetACP() != static_cast<UINT>(std::atoi(want)))
            GTEST_SKIP() << "the ANSI code page is " << ::GetACP() << ", not " << want
                         << ": the locale is not installed, so the foreign code page is not proven";
    }
    const std::wstring in = folder_.File(L"bytes.txt"), out = folder_.File(L"saved.txt");
    WriteBytes(in, AllBytes());
    outside_.openChoices = {in};
    Command("Open...");
    EXPECT_EQ(Art(), AllBytes());
    EXPECT_EQ(PanelText(editor_->StatusBar1(), 1), "chars :  255");
    outside_.saveChoices = {out};
    Command("Save");
    EXPECT_EQ(ReadBytes(out), AllBytes() + "\r\n");

    // Palette entries and filters keep the bytes too.
    qv::SetBoxText(Text1(), "");
    ClickEntry(editor_->List1(), 47);
    EXPECT_EQ(Art(), "\x8D");
}

TEST_F(FileCommands, ABigFileOpensWhole) {
    std::string big;
    const std::string line = std::string(78, '\xAF') + "\r\n";
    while (big.size() < 20u * 1024u * 1024u) big += line;
    const std::wstring path = folder_.File(L"big.txt");
    WriteBytes(path, big);
    outside_.openChoices = {path};
    Command("Open...");
    EXPECT_EQ(::GetWindowTextLengthW(Text1()), static_cast<int>(big.size()));
    EXPECT_TRUE(Art() == big);
}

TEST(CodePage, ForeignCodePageIsInForce) {
    const char* want = std::getenv("QV_EXPECT_ACP");
    if (!want) GTEST_SKIP() << "run under the machine's own locale";
    if (::GetACP() != static_cast<UINT>(std::atoi(want)))
        GTEST_SKIP() << "the ANSI code page is " << ::GetACP() << ", not " << want
                     << " (is the ja_JP.UTF-8 locale generated?)";
    SUCCEED() << "ANSI code page " << ::GetACP();
}

// The splash: a click anywhere shows Image1, waits, hides the splash and
// loads and shows the editor, once.
class Splash : public ::testing::Test {
protected:
    void SetUp() override {
        InitBarControls();
        program_ = std::make_unique<qv::Program>(::GetModuleHandleW(nullptr), outside_.Services());
        splash_ = &program_->Splash();
        program_->Start();
        qv::DoEvents();
    }
    void Click(int x, int y) {
        const LPARAM at = MAKELPARAM(x, y);
        ::PostMessageW(splash_->Window(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(splash_->Window(), WM_LBUTTONUP, 0, at);
    }
    Outside outside_;
    std::unique_ptr<qv::Program> program_;
    qv::SplashWindow* splash_ = nullptr;
};

// Checks run from a timer while the hand-over waits.
struct DuringWait {
    static inline std::function<void()> check;
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(nullptr, id);
        if (check) check();
    }
};

TEST_F(Splash, SitsTopmostWithTheLogoUntilClicked) {
    HWND w = splash_->Window();
    ExpectBox(ClientBoxOnScreen(w), 198, 104, 441, 89, "splash client area");
    RECT outer{};
    ::GetWindowRect(w, &outer);
    ExpectBox(outer, 198, 104, 441, 89, "splash has no border");
    EXPECT_TRUE(::GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(::GetWindowLongW(w, GWL_STYLE) & WS_CAPTION);
    EXPECT_FALSE(splash_->Image1Visible());
    EXPECT_TRUE(outside_.banners.empty());
    EXPECT_EQ(program_->Editor(), nullptr);
}

TEST_F(Splash, AClickHandsOverToTheEditorOnce) {
    bool checked = false;
    DuringWait::check = [&] {
        checked = true;
        EXPECT_TRUE(splash_->Image1Visible());
        EXPECT_TRUE(::IsWindowVisible(splash_->Window()));
        EXPECT_EQ(program_->Editor(), nullptr);
        Click(100, 40);  // on Image1: nothing
        Click(440, 88);  // on the strip Image1 leaves: a nested hand-over
    };
    ::SetTimer(nullptr, 0, 250, &DuringWait::Fire);
    Click(0, 0);  // the very corner counts
    for (int i = 0;
         i < 400 && !(program_->Editor() && checked && !::IsWindowVisible(splash_->Window()));
         ++i) {
        qv::DoEvents();
        ::Sleep(10);
    }
    // Let the outer hand-over finish too.
    qv::Pause(2.0);
    DuringWait::check = nullptr;
    EXPECT_TRUE(checked);
    ASSERT_NE(program_->Editor(), nullptr);
    EXPECT_FALSE(::IsWindowVisible(splash_->Window()));
    EXPECT_TRUE(::IsWindow(splash_->Window()));  // stays loaded
    EXPECT_TRUE(::IsWindowVisible(program_->Editor()->Window()));
    EXPECT_EQ(outside_.Count(qv::Banner::StatusOn), 1);
    EXPECT_EQ(outside_.banners.size(), 1u);
}

}  // namespace
}  // namespace qv::test
