// The art view as a canvas under Wine, with real mouse and keyboard: a block
// of samples/house.txt selected with Alt+drag, copied with Ctrl+C right
// after Alt is let go (and read back by another program, clipboard-peer),
// moved with the mouse, flipped from the context menu
// and stretched alone from the Filters menu; the art byte-exact after each
// step (as the portable canvas edits give it) and Ctrl+Z back to the start.
// The caret put past a line's end and below the last line by the mouse and
// the arrows, where typing lands, and the vertical scroll bar reaching it;
// a block moved with transparent spaces.
#include <windows.h>
// The headers below need windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/editor_window.h"
#include "app/palettes.h"
#include "art/canvas.h"
#include "artview/art_view.h"
#include "filters/catalogue.h"
#include "tests/support/child_process.h"
#include "tests/support/editor_fixture.h"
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

std::string ReadHouse() {
    std::ifstream in(QV_HOUSE_FILE, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::optional<std::string> ClipboardBytes(UINT format) {
    if (!::OpenClipboard(nullptr)) return std::nullopt;
    std::optional<std::string> bytes;
    if (HANDLE data = ::GetClipboardData(format)) {
        if (const void* locked = ::GlobalLock(data)) {
            if (format == CF_UNICODETEXT)
                bytes = qv::ArtFromWide(static_cast<const wchar_t*>(locked));
            else
                bytes = static_cast<const char*>(locked);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return bytes;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        lines.emplace_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 2;
    }
}

// What another program (clipboard-peer) reads from the clipboard: the
// Unicode text, as Windows-1252 bytes, and the CF_TEXT bytes.
struct PeerClipboard {
    std::string unicode;
    std::string ansi;
};

std::optional<PeerClipboard> ReadClipboardFromAnotherProgram() {
    ScratchFolder folder;
    const std::wstring got = folder.File(L"clipboard.txt");
    {
        ChildProcess reader(L"\"" + WindowsPath(QV_CLIPBOARD_PEER_EXE) + L"\" get " + got);
        if (!reader.WaitForEnd(20000)) return std::nullopt;
    }
    const std::string both = ReadBytes(got);
    const std::size_t newline = both.find('\n');
    if (newline == std::string::npos || both.size() < newline + 2 || both.back() != '\n')
        return std::nullopt;
    const std::string unicodeHex = both.substr(0, newline);
    const std::string ansiHex = both.substr(newline + 1, both.size() - newline - 2);
    std::wstring unicode;
    for (std::size_t i = 0; i + 4 <= unicodeHex.size(); i += 4)
        unicode += static_cast<wchar_t>(std::stoul(unicodeHex.substr(i, 4), nullptr, 16));
    PeerClipboard clipboard{ArtFromWide(unicode), {}};
    for (std::size_t i = 0; i + 2 <= ansiHex.size(); i += 2)
        clipboard.ansi += static_cast<char>(std::stoul(ansiHex.substr(i, 2), nullptr, 16));
    return clipboard;
}

// Gestures of a hand, for WithRealHand. A left click; a right click that
// opens the context menu, then its item's key; an Alt+drag that selects a
// block (through a point halfway); a drag of a selected block by `grip`,
// nudged first so that it starts as a drag.
void RealClick(POINT at) {
    RealMouse(at, 0);
    RealMouse(at, MOUSEEVENTF_LEFTDOWN);
    RealMouse(at, MOUSEEVENTF_LEFTUP);
}

void RealContextChoice(POINT at, WORD key) {
    RealMouse(at, 0);
    RealMouse(at, MOUSEEVENTF_RIGHTDOWN);
    RealMouse(at, MOUSEEVENTF_RIGHTUP);
    (void)WaitFor(PopupMenuShown, 5);  // a key before the menu would miss it
    RealChord({key});
}

void RealAltDrag(POINT from, POINT to) {
    RealMouse(from, 0);
    RealKey(VK_MENU, false);
    RealMouse(from, MOUSEEVENTF_LEFTDOWN);
    RealMouse({(from.x + to.x) / 2, (from.y + to.y) / 2}, 0);
    RealMouse(to, 0);
    RealMouse(to, MOUSEEVENTF_LEFTUP);
    RealKey(VK_MENU, true);
}

void RealBlockDrag(POINT grip, POINT drop) {
    RealMouse(grip, 0);
    RealMouse(grip, MOUSEEVENTF_LEFTDOWN);
    RealMouse({grip.x + 2, grip.y + 2}, 0);
    RealMouse(drop, 0);
    RealMouse(drop, MOUSEEVENTF_LEFTUP);
}

class Canvas : public EditorFixture {
protected:
    void SetUp() override {
        ForgetViewSettings();  // type-over and transparent spaces start off
        EditorFixture::SetUp();
    }
    void TearDown() override {
        EditorFixture::TearDown();
        ForgetViewSettings();
    }
    static void ForgetViewSettings() { ::DeleteFileW(qv::SettingsFilePath(L"view.txt").c_str()); }

    // The sample house in the art box, which has the focus.
    std::string LoadHouse() {
        std::string house = ReadHouse();
        qv::SetBoxText(Text1(), house);
        ::SetFocus(Text1());
        return house;
    }

    // The middle of the left edge of a character of the art, on the screen.
    POINT OnScreen(ArtPoint at) const {
        const auto start = static_cast<std::size_t>(
            ::SendMessageW(Text1(), EM_LINEINDEX, static_cast<WPARAM>(at.line), 0));
        const auto pos =
            static_cast<DWORD>(::SendMessageW(Text1(), EM_POSFROMCHAR, start + at.column, 0));
        POINT point{static_cast<short>(LOWORD(pos)) + 1, static_cast<short>(HIWORD(pos)) + 6};
        ::ClientToScreen(Text1(), &point);
        return point;
    }
    // Like OnScreen, for a place past its line's end or below the last
    // line: as many space widths further right or line heights further
    // down as it lies beyond the art.
    POINT Beyond(ArtPoint at) const {
        const std::string art = Art();
        ArtModel model;
        model.ReplaceAll(art, 0);
        const std::size_t line = std::min(at.line, model.LineCount() - 1);
        const std::size_t column = std::min(at.column, model.Line(line).size());
        POINT point = OnScreen({line, column});
        HDC dc = ::GetDC(Text1());
        HGDIOBJ old =
            ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(Text1(), WM_GETFONT, 0, 0)));
        SIZE space{};
        ::GetTextExtentPoint32W(dc, L" ", 1, &space);
        ::SelectObject(dc, old);
        ::ReleaseDC(Text1(), dc);
        point.x += static_cast<LONG>(at.column - column) * space.cx;
        point.y += static_cast<LONG>(at.line - line) * space.cy;
        return point;
    }
};

TEST_F(Canvas, ABlockOfTheHouseSelectedCopiedMovedFlippedAndStretched) {
    const std::string house = LoadHouse();
    ASSERT_GT(house.size(), 300u);
    ArtModel expected;
    expected.ReplaceAll(house, 0);

    // Alt+drag from line 3, column 4 to line 8, column 20; then Alt goes
    // up, and Ctrl+C right after copies the block.
    const POINT from = OnScreen({3, 4}), to = OnScreen({8, 20});
    ASSERT_TRUE(WithRealHand([&] {
        RealAltDrag(from, to);
        RealChord({VK_CONTROL, 'C'});
    })) << "a menu stayed open";
    const ArtBlock block = BlockBetween({3, 4}, {8, 20});
    GUITHREADINFO gui{};
    gui.cbSize = sizeof gui;
    ASSERT_TRUE(::GetGUIThreadInfo(::GetCurrentThreadId(), &gui));
    EXPECT_EQ(gui.flags & GUI_INMENUMODE, 0u) << "Alt's release opened the menu bar";
    EXPECT_EQ(Art(), house);
    const std::string rows = CopyBlock(expected, block);
    EXPECT_EQ(ClipboardBytes(CF_TEXT), rows);
    EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT), rows);

    // Another program reads the block as lines 3 to 8 of the house, each
    // cut to columns 4 to 20 and padded with spaces to that width, both as
    // Unicode text and as Windows-1252 bytes.
    std::vector<std::string> houseRows;
    {
        const std::vector<std::string> houseLines = SplitLines(house);
        ASSERT_GT(houseLines.size(), 8u);
        for (std::size_t line = 3; line <= 8; ++line) {
            std::string row = houseLines[line].size() > 4 ? houseLines[line].substr(4, 16) : "";
            row.resize(16, ' ');
            houseRows.push_back(row);
        }
    }
    const auto peer = ReadClipboardFromAnotherProgram();
    ASSERT_TRUE(peer) << "clipboard-peer did not read the clipboard";
    for (const std::string* text : {&peer->unicode, &peer->ansi}) {
        const std::vector<std::string> lines = SplitLines(*text);
        EXPECT_EQ(lines, houseRows) << (text == &peer->ansi ? "CF_TEXT" : "CF_UNICODETEXT");
        for (const std::string& line : lines) EXPECT_EQ(line.size(), 16u) << line;
    }

    // A drag inside the block moves it one line down and three columns right.
    const POINT grip = OnScreen({5, 10}), drop = OnScreen({6, 13});
    ASSERT_TRUE(WithRealHand([&] { RealBlockDrag(grip, drop); })) << "a menu stayed open";
    const BlockEdit moved = DragBlock(expected, block, {4, 7}, Drag::Move, Stamp::Opaque, 0);
    ASSERT_EQ(Art(), expected.Text()) << "after the move";

    // Flipped upside down from the context menu (its key W), at the block.
    const POINT inside = OnScreen({6, 12});
    ASSERT_TRUE(WithRealHand([&] { RealContextChoice(inside, 'W'); })) << "a menu stayed open";
    const BlockEdit flipped = FlipBlock(expected, moved.block, Flip::UpsideDown, 0);
    ASSERT_EQ(Art(), expected.Text()) << "after the flip";

    // Stretch on the block alone: its rows twice as wide, the rest of each
    // line moved right by the block's width.
    Command("Stretch");
    const Filter* stretch = qv::FindFilter("Stretch");
    FilterBlock(
        expected, flipped.block, [&](std::string_view part) { return stretch->apply(part); }, 0);
    ASSERT_EQ(Art(), expected.Text()) << "after Stretch";
    ASSERT_NE(Art(), house);

    // Three steps, three undos: the move is the first.
    ArtModel afterMove;
    afterMove.ReplaceAll(house, 0);
    DragBlock(afterMove, block, {4, 7}, Drag::Move, Stamp::Opaque, 0);
    ASSERT_TRUE(WithRealHand([] {
        RealChord({VK_CONTROL, 'Z'});
        RealChord({VK_CONTROL, 'Z'});
    })) << "a menu stayed open";
    EXPECT_EQ(Art(), afterMove.Text());
    ASSERT_TRUE(WithRealHand([] { RealChord({VK_CONTROL, 'Z'}); }));
    EXPECT_EQ(Art(), house);
}

TEST_F(Canvas, TheCaretGoesPastLineEndsAndBelowTheLastLine) {
    const std::string house = LoadHouse();
    ArtModel expected;
    expected.ReplaceAll(house, 0);
    const std::size_t lines = expected.LineCount();  // the last one empty
    RECT client{};
    ::GetClientRect(Text1(), &client);
    const POINT top = OnScreen({0, 0}), second = OnScreen({1, 0});
    ASSERT_GE(client.bottom / (second.y - top.y), static_cast<LONG>(lines + 1))
        << "no room below the art";
    const auto selection = [&] {
        DWORD start = 0, end = 0;
        ::SendMessageW(Text1(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        return std::pair<std::size_t, std::size_t>{start, end};
    };

    // A click five columns past the end of the first line: nothing changes,
    // the edit control's caret is at the line's end; a star typed there.
    const std::size_t first = expected.Line(0).size();
    const POINT pastEnd = Beyond({0, first + 5});
    ASSERT_TRUE(WithRealHand([&] { RealClick(pastEnd); }));
    EXPECT_EQ(Art(), house);
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{first, first}));
    ASSERT_TRUE(WithRealHand([] { RealChord({'8'}); }));  // not a star: no Shift to race
    TypeAt(expected, {0, first + 5}, "8", Typing::Insert, 0);
    ASSERT_EQ(Art(), expected.Text()) << "typed past the end of the first line";

    // A click on the line below the last (empty) line, at column 4: "ab"
    // typed there.
    const POINT below = Beyond({lines, 4});
    ASSERT_TRUE(WithRealHand([&] { RealClick(below); }));
    EXPECT_EQ(Art(), expected.Text());
    EXPECT_EQ(::SendMessageW(Text1(), EM_GETLINECOUNT, 0, 0), static_cast<LRESULT>(lines));
    ASSERT_TRUE(WithRealHand([] {
        RealChord({'A'});
        RealChord({'B'});
    }));
    TypeAt(expected, {lines, 4}, "ab", Typing::Insert, 0);
    ASSERT_EQ(Art(), expected.Text()) << "typed below the last line";

    // Right three times past the new line's end: nothing changes until
    // "x" is typed. Down below it (the view scrolls), Home to its first column, Right three
    // times and Left once: "y" lands at its third column.
    ASSERT_TRUE(WithRealHand([] {
        for (int i = 0; i < 3; ++i) RealChord({VK_RIGHT});
    }));
    EXPECT_EQ(Art(), expected.Text());
    ASSERT_TRUE(WithRealHand([] { RealChord({'X'}); }));
    TypeAt(expected, {lines, 9}, "x", Typing::Insert, 0);
    ASSERT_EQ(Art(), expected.Text()) << "typed three columns past the end";
    ASSERT_TRUE(WithRealHand([] {
        RealChord({VK_DOWN});
        RealChord({VK_HOME});
        for (int i = 0; i < 3; ++i) RealChord({VK_RIGHT});
        RealChord({VK_LEFT});
    }));
    EXPECT_EQ(Art(), expected.Text());
    const std::size_t size = expected.Size();
    EXPECT_EQ(selection(), (std::pair<std::size_t, std::size_t>{size, size}));
    ASSERT_TRUE(WithRealHand([] { RealChord({'Y'}); }));
    TypeAt(expected, {lines + 1, 2}, "y", Typing::Insert, 0);
    ASSERT_EQ(Art(), expected.Text()) << "typed on the line below";
    EXPECT_EQ(::SendMessageW(Text1(), EM_GETLINECOUNT, 0, 0),
              static_cast<LRESULT>(expected.LineCount()));

    // Each typing was a step of its own: four undos give the house back.
    ASSERT_TRUE(WithRealHand([] {
        for (int i = 0; i < 4; ++i) RealChord({VK_CONTROL, 'Z'});
    }));
    EXPECT_EQ(Art(), house);
}

// Up and Down keep the column, in the chat font's proportional widths as in
// the fixed font: eight W typed, Down, and a character lands at column 8 of
// the line below (not at the pixels of eight W); Up again, at column 8 of
// the first line. So "type, Down, Left" draws rows that stay in line.
TEST_F(Canvas, UpAndDownKeepTheColumnInBothFonts) {
    for (const char* font : {"Chat Font (Arial)", "Fixed Font (IRC)"}) {
        SCOPED_TRACE(font);
        Command(font);
        qv::SetBoxText(Text1(), "");
        ::SetFocus(Text1());
        ASSERT_TRUE(WithRealHand([] {
            for (int i = 0; i < 8; ++i) RealChord({'W'});
            RealChord({VK_DOWN});
            RealChord({'X'});
        }));
        ASSERT_EQ(Art(), "wwwwwwww\r\n        x");
        ASSERT_TRUE(WithRealHand([] {
            RealChord({VK_LEFT});
            RealChord({VK_UP});
            RealChord({'Y'});
        }));
        EXPECT_EQ(Art(), "wwwwwwwwy\r\n        x");
    }
}

// The caret taken below a short art with Down until the view scrolls: the
// vertical scroll bar's range reaches the caret's row and the bar shows
// where the view is; its thumb dragged to the top and back to the bottom
// brings the caret's row into sight again.
TEST_F(Canvas, TheVerticalScrollBarReachesTheCaretBelowTheArt) {
    const std::string art = "one\r\ntwo\r\nthree";
    qv::SetBoxText(Text1(), art);
    ::SetFocus(Text1());
    const auto firstShown = [&] {
        return static_cast<LONG>(::SendMessageW(Text1(), EM_GETFIRSTVISIBLELINE, 0, 0));
    };
    const auto bar = [&] {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(Text1(), SB_VERT, &info);
        return info;
    };
    RECT client{};
    ::GetClientRect(Text1(), &client);
    const LONG shown = client.bottom / (OnScreen({1, 0}).y - OnScreen({0, 0}).y);
    ASSERT_GT(shown, 3);
    // From the first line down to two rows more than the view shows.
    const LONG row = shown + 2;
    ASSERT_TRUE(WithRealHand([&] {
        RealChord({VK_CONTROL, VK_HOME});
        for (LONG i = 0; i < row; ++i) RealChord({VK_DOWN});
    }));
    ASSERT_EQ(Art(), art);
    const LONG top = firstShown();
    ASSERT_GT(top, 0) << "the view did not follow the caret";
    ASSERT_LE(top, row);
    ASSERT_LT(row, top + shown);
    EXPECT_GE(bar().nMax, row) << "the range ends above the caret";
    EXPECT_EQ(bar().nPos, top);

    // The thumb dragged up to the top, then down to the bottom.
    const auto dragThumbTo = [&](bool bottom) {
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(::GetScrollBarInfo(Text1(), OBJID_VSCROLL, &info));
        const RECT& r = info.rcScrollBar;
        const POINT thumb{(r.left + r.right) / 2,
                          r.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
        const LONG to = bottom ? r.bottom - 2 : r.top + 1;
        DragWithRealMouse(thumb, {0, to - thumb.y});
    };
    dragThumbTo(false);
    EXPECT_EQ(firstShown(), 0);
    EXPECT_EQ(bar().nPos, 0);
    dragThumbTo(true);
    EXPECT_EQ(firstShown(), top) << "the bar does not reach the caret's row";
    EXPECT_EQ(bar().nPos, top);
    EXPECT_EQ(Art(), art);
}

// Transparent Spaces from the context menu: a block moved with the mouse
// lets the art show through its spaces.
TEST_F(Canvas, ABlockMovedWithTransparentSpaces) {
    const std::string house = LoadHouse();
    const qv::ArtView& view = *qv::ArtView::Of(Text1());
    ASSERT_FALSE(view.TransparentSpaces());
    const POINT somewhere = OnScreen({1, 2});
    ASSERT_TRUE(WithRealHand([&] { RealContextChoice(somewhere, 'S'); })) << "a menu stayed open";
    ASSERT_TRUE(view.TransparentSpaces());

    const POINT from = OnScreen({3, 4}), to = OnScreen({8, 20});
    const POINT grip = OnScreen({5, 10}), drop = OnScreen({6, 13});
    ASSERT_TRUE(WithRealHand([&] {
        RealAltDrag(from, to);
        RealBlockDrag(grip, drop);
    })) << "a menu stayed open";
    ArtModel opaque, transparent;
    opaque.ReplaceAll(house, 0);
    transparent.ReplaceAll(house, 0);
    const ArtBlock block = BlockBetween({3, 4}, {8, 20});
    DragBlock(opaque, block, {4, 7}, Drag::Move, Stamp::Opaque, 0);
    DragBlock(transparent, block, {4, 7}, Drag::Move, Stamp::SpacesTransparent, 0);
    ASSERT_NE(opaque.Text(), transparent.Text()) << "the block's spaces cover nothing";
    EXPECT_EQ(Art(), transparent.Text());
}

// A palette click is typing: the "/" of the left palette clicked with the
// mouse does to the art what the "/" key does, past a line's end, in
// type-over and on a block (which it fills, as one undo step).
TEST_F(Canvas, APaletteClickDoesWhatTheTypedKeyDoes) {
    const std::string house = LoadHouse();
    ArtModel model;
    model.ReplaceAll(house, 0);
    const std::size_t first = model.Line(0).size();
    constexpr int kSlash = 3;  // "/" in the left palette
    ASSERT_EQ(List1Entries()[kSlash], "/");
    const auto typeKey = [] { RealChord({VK_OEM_2}); };
    const auto clickPalette = [&] {
        ::SendMessageW(editor_->List1(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        RECT item{};
        ::SendMessageW(editor_->List1(), LB_GETITEMRECT, kSlash, reinterpret_cast<LPARAM>(&item));
        POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ::ClientToScreen(editor_->List1(), &at);
        return at;
    };
    struct Case {
        const char* what;
        bool typeOver;
        std::function<void()> place;  // the caret or the block, by a real hand
        std::function<void(ArtModel&)> expect;
    };
    const std::vector<Case> cases{
        {"past a line's end", false,
         [&] {
             RealClick(Beyond({0, first + 5}));
         },
         [&](ArtModel& art) {
             TypeAt(art, {0, first + 5}, "/", Typing::Insert, 0);
         }},
        {"in type-over", true,
         [&] {
             RealClick(OnScreen({4, 6}));
         },
         [](ArtModel& art) {
             TypeAt(art, {4, 6}, "/", Typing::Over, 0);
         }},
        {"type-over past a line's end", true,
         [&] {
             RealClick(Beyond({0, first + 2}));
         },
         [&](ArtModel& art) {
             TypeAt(art, {0, first + 2}, "/", Typing::Over, 0);
         }},
        {"on a block", false,
         [&] {
             RealAltDrag(OnScreen({2, 3}), OnScreen({6, 12}));
         },
         [](ArtModel& art) {
             FillBlock(art, BlockBetween({2, 3}, {6, 12}), '/', 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArtModel expected;
        expected.ReplaceAll(house, 0);
        c.expect(expected);
        ASSERT_NE(expected.Text(), house);
        std::string typed;
        for (const bool palette : {false, true}) {
            SCOPED_TRACE(palette ? "the palette clicked" : "the key typed");
            LoadHouse();
            if (editor_->Art().TypeOver() != c.typeOver) Command("Type-Over");
            ASSERT_TRUE(WithRealHand(c.place)) << "a menu stayed open";
            ASSERT_EQ(Art(), house);
            const POINT item = clickPalette();
            ASSERT_TRUE(WithRealHand([&] { palette ? RealClick(item) : typeKey(); }));
            EXPECT_EQ(Art(), expected.Text());
            EXPECT_EQ(::GetFocus(), Text1());
            if (!palette) {
                typed = Art();
                continue;
            }
            EXPECT_EQ(Art(), typed) << "the click and the key differ";
            // One step: Ctrl+Z gives the house back.
            ASSERT_TRUE(WithRealHand([] { RealChord({VK_CONTROL, 'Z'}); }));
            EXPECT_EQ(Art(), house);
        }
    }
}

TEST_F(Canvas, TheEditMenuHoldsTheCanvasCommandsWithTheirShortcuts) {
    HMENU bar = ::GetMenu(editor_->Window());
    ASSERT_GE(::GetMenuItemCount(bar), 5);
    wchar_t name[64] = {};
    ::GetMenuStringW(bar, 4, name, 64, MF_BYPOSITION);
    ASSERT_STREQ(name, L"Edit");
    HMENU edit = ::GetSubMenu(bar, 4);
    std::vector<std::wstring> captions;
    for (int i = 0; i < ::GetMenuItemCount(edit); ++i) {
        wchar_t caption[64] = {};
        ::GetMenuStringW(edit, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
        if (*caption) captions.emplace_back(caption);
    }
    std::vector<std::wstring> expected{
        L"Undo\tCtrl+Z",      L"Redo\tCtrl+Y",       L"Cut\tCtrl+X",
        L"Copy\tCtrl+C",      L"Paste\tCtrl+V",      L"Paste Over\tCtrl+Shift+V",
        L"Delete\tDel",       L"Select All\tCtrl+A", L"Fill",
        L"Flip Left-Right",   L"Flip Upside-Down",   L"Type-Over\tIns",
        L"Transparent Spaces"};
    expected.push_back(L"Big Text...");  // the editor's own, after the view's commands
    EXPECT_EQ(captions, expected);

    // Flip Upside-Down from the menu on a block: the art as the canvas
    // edit gives it; then Fill.
    const std::string house = LoadHouse();
    const POINT from = OnScreen({2, 3}), to = OnScreen({6, 12});
    ASSERT_TRUE(WithRealHand([&] { RealAltDrag(from, to); })) << "a menu stayed open";
    ArtModel expectedArt;
    expectedArt.ReplaceAll(house, 0);
    const ArtBlock block = BlockBetween({2, 3}, {6, 12});
    Command("Flip Upside-Down");
    FlipBlock(expectedArt, block, Flip::UpsideDown, 0);
    ASSERT_EQ(Art(), expectedArt.Text()) << "flipped";
    editor_->Art().SetFillCharacter('*');
    Command("Fill");
    FillBlock(expectedArt, block, '*', 0);
    EXPECT_EQ(Art(), expectedArt.Text()) << "filled";
}

TEST_F(Canvas, TypeOverAndTransparentSpacesAreKeptForTheNextRun) {
    const std::wstring file = qv::SettingsFilePath(L"view.txt");
    const qv::ArtView* view = qv::ArtView::Of(Text1());
    ASSERT_FALSE(view->TypeOver());
    Command("Type-Over");
    Command("Transparent Spaces");
    EXPECT_TRUE(view->TypeOver());
    EXPECT_TRUE(view->TransparentSpaces());
    EXPECT_TRUE(Checked("Type-Over"));
    EXPECT_TRUE(Checked("Transparent Spaces"));
    EXPECT_EQ(qv::ReadFileBytes(file),
              std::string("font=chat\r\ntypeover=on\r\ntransparent-spaces=on\r\n"));

    // The next run starts with both; Insert turns type-over off again, the
    // menu's mark and the file follow.
    OpenEditor();
    view = qv::ArtView::Of(Text1());
    EXPECT_TRUE(view->TypeOver());
    EXPECT_TRUE(view->TransparentSpaces());
    EXPECT_TRUE(Checked("Type-Over"));
    EXPECT_TRUE(Checked("Transparent Spaces"));
    ::SetFocus(Text1());
    ASSERT_TRUE(WithRealHand([] { RealChord({VK_INSERT}); }));
    EXPECT_FALSE(view->TypeOver());
    EXPECT_FALSE(Checked("Type-Over"));
    EXPECT_EQ(qv::ReadFileBytes(file), std::string("font=chat\r\ntransparent-spaces=on\r\n"));
}

// What the art box shows, pixel by pixel, without the caret.
std::vector<std::uint32_t> Shown(HWND box) {
    const HWND focus = ::GetFocus();
    ::SetFocus(nullptr);  // the caret goes with the focus
    ::UpdateWindow(box);
    RECT client{};
    ::GetClientRect(box, &client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = ::GetDC(box);
    HBITMAP picture = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = ::CreateCompatibleDC(dc);
    const HGDIOBJ old = ::SelectObject(memory, picture);
    ::BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ::GdiFlush();
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(client.right) *
                                                         static_cast<std::size_t>(client.bottom));
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(picture);
    ::ReleaseDC(box, dc);
    ::SetFocus(focus);
    return pixels;
}

// Zoom with real keys and the wheel: the art's bytes never change, the rows
// and (in the fixed font) the cells grow and shrink, and back at the normal
// size the box shows the very same pixels. view.txt keeps the zoom for the
// next run; a bad value there gives the normal size.
TEST_F(Canvas, ZoomChangesTheViewNeverTheArtAndIsKeptForTheNextRun) {
    const std::string house = LoadHouse();
    const std::wstring file = qv::SettingsFilePath(L"view.txt");
    ASSERT_TRUE(WithRealHand([] { RealChord({VK_CONTROL, VK_HOME}); }));
    const qv::ArtView* view = qv::ArtView::Of(Text1());
    ASSERT_EQ(view->Zoom(), 100);
    const auto rowHeight = [&] { return OnScreen({1, 0}).y - OnScreen({0, 0}).y; };
    const LONG normalRow = rowHeight();
    const std::vector<std::uint32_t> normal = Shown(Text1());

    ASSERT_TRUE(WithRealHand([] {
        RealChord({VK_CONTROL, VK_OEM_PLUS});
        RealChord({VK_CONTROL, VK_ADD});
    }));
    EXPECT_EQ(view->Zoom(), 125);
    EXPECT_GT(rowHeight(), normalRow);
    EXPECT_NE(Shown(Text1()), normal);
    EXPECT_EQ(Art(), house);
    EXPECT_EQ(qv::ReadFileBytes(file), std::string("font=chat\r\nzoom=125\r\n"));

    ASSERT_TRUE(WithRealHand([] {
        RealChord({VK_CONTROL, VK_OEM_MINUS});
        RealChord({VK_CONTROL, VK_SUBTRACT});
    }));
    EXPECT_EQ(view->Zoom(), 100);
    EXPECT_EQ(rowHeight(), normalRow);
    EXPECT_EQ(Shown(Text1()), normal) << "zoomed in and out, the view is not as it was";
    EXPECT_EQ(Art(), house);
    EXPECT_EQ(qv::ReadFileBytes(file), std::string("font=chat\r\n"));

    // Ctrl+wheel: a step a notch; Ctrl+0 back to the normal size.
    const POINT middle = OnScreen({2, 3});
    ASSERT_TRUE(WithRealHand([&] {
        RealMouse(middle, 0);  // first: Wine takes Ctrl's state afresh where the mouse enters
        RealKey(VK_CONTROL, false);
        RealWheel(middle, 1);
        RealWheel(middle, 1);
        RealWheel(middle, -1);
        RealKey(VK_CONTROL, true);
    }));
    EXPECT_EQ(view->Zoom(), 110);
    EXPECT_EQ(Art(), house);
    ASSERT_TRUE(WithRealHand([] { RealChord({VK_CONTROL, '0'}); }));
    EXPECT_EQ(view->Zoom(), 100);
    EXPECT_EQ(Shown(Text1()), normal);

    // In the fixed font the cells grow with the zoom (from the View menu).
    Command("Fixed Font (IRC)");
    const auto cells = [&] { return OnScreen({0, 10}).x - OnScreen({0, 0}).x; };
    const LONG normalCells = cells();
    Command("Zoom In");
    Command("Zoom In");
    Command("Zoom In");
    EXPECT_EQ(view->Zoom(), 150);
    EXPECT_GE(cells() * 10, normalCells * 14) << "ten cells did not grow with the zoom";
    EXPECT_EQ(Art(), house);

    // The next run starts at that zoom; a bad value gives the normal size.
    EXPECT_EQ(qv::ReadFileBytes(file), std::string("font=fixed\r\nzoom=150\r\n"));
    OpenEditor();
    view = qv::ArtView::Of(Text1());
    EXPECT_EQ(view->Zoom(), 150);
    for (const char* bad : {"zoom=151", "zoom=", "zoom=-100", "zoom=1500000000000"}) {
        ASSERT_TRUE(
            qv::WriteSettingsFile(L"view.txt", std::string("font=chat\r\n") + bad + "\r\n"));
        OpenEditor();
        EXPECT_EQ(qv::ArtView::Of(Text1())->Zoom(), 100) << bad;
    }
    Command("Normal Size");
    EXPECT_EQ(qv::ArtView::Of(Text1())->Zoom(), 100);
}

}  // namespace
}  // namespace qv::test
