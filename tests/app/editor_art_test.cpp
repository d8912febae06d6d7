// The editor's art under Wine: one undo history for typing, palette clicks,
// filters, New and Open, reached by Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z and the
// box's context menu; art files in today's encodings; the UTF-8 and picture
// exports.
#include <windows.h>
// The headers below need windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/editor_window.h"
#include "app/shared/art_picture.h"
#include "app/shared/file_commands.h"
#include "filters/catalogue.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_windows.h"
#include "winui/art_codec.h"
#include "winui/pause.h"
#include "winui/text_box.h"

namespace qv::test {
namespace {

constexpr WPARAM kCtrlY = 0x19, kCtrlZ = 0x1A;

std::string Narrow(const std::wstring& wide) {
    return qv::ArtFromWide(wide);
}

// Holds Shift down for this thread's idea of the keyboard, or lets it go.
void HoldShift(bool down) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    ::SetKeyboardState(keys);
}

class EditorArt : public EditorFixture {
protected:
    void SetUp() override {
        outside_.notesApart = true;
        EditorFixture::SetUp();
    }

    std::string Chars() const { return PanelText(editor_->StatusBar1(), 1); }
    // A key as the message loop hands it to the box.
    void Key(WPARAM character) { ::SendMessageW(Text1(), WM_CHAR, character, 1); }
    void Type(std::string_view text) {
        for (char c : text) Key(static_cast<unsigned char>(c));
    }
    void Select(DWORD start, DWORD end) { ::SendMessageW(Text1(), EM_SETSEL, start, end); }
    std::pair<DWORD, DWORD> Selected() const {
        DWORD start = 0, end = 0;
        ::SendMessageW(Text1(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                       reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    qv::test::ScratchFolder folder_;
};

TEST_F(EditorArt, FiveFiltersAreUndoneAndRedoneStepByStep) {
    const std::string original = "  _____\r\n /\xAF\xAF\xAF\xAF\xAF\\\r\n( o  o )\r\n \\__-__/";
    qv::SetBoxText(Text1(), original);
    std::vector<std::string> states{original};
    for (const char* caption : {"Bubble Top 1", "Shadow", "Smear", "Reverse", "Indent"}) {
        Command(caption);
        states.push_back(qv::FindFilter(caption)->apply(states.back()));
        ASSERT_EQ(Art(), states.back()) << caption;
        EXPECT_EQ(Chars(), "chars :  " + std::to_string(states.back().size())) << caption;
    }
    for (std::size_t k = states.size() - 1; k-- > 0;) {
        Key(kCtrlZ);
        ASSERT_EQ(Art(), states[k]) << "after undoing back to state " << k;
        EXPECT_EQ(Chars(), "chars :  " + std::to_string(states[k].size()));
    }
    for (std::size_t k = 1; k < states.size(); ++k) {
        if (k % 2 == 0) {
            Key(kCtrlY);
        } else {
            HoldShift(true);  // Ctrl+Shift+Z
            Key(kCtrlZ);
            HoldShift(false);
        }
        ASSERT_EQ(Art(), states[k]) << "after redoing to state " << k;
    }
}

TEST_F(EditorArt, TypingThenAFilterThenTwoUndos) {
    qv::SetBoxText(Text1(), "");
    Type("_/\xAF\xAF\xAF");
    Command("Reverse");
    ASSERT_EQ(Art(), "\xAF\xAF\xAF\\_");
    Key(kCtrlZ);
    EXPECT_EQ(Art(), "_/\xAF\xAF\xAF");
    Key(kCtrlZ);  // the typing was one step
    EXPECT_EQ(Art(), "");
    EXPECT_EQ(Chars(), "chars :  0");

    // A new change drops what could be redone.
    Type("x");
    Key(kCtrlY);
    EXPECT_EQ(Art(), "x");
}

// With a selection, a filter changes the selected part alone and leaves it
// selected, so the next filter works on it too; each is one undo step.
TEST_F(EditorArt, AFilterOnASelectionChangesThatPartOnly) {
    qv::SetBoxText(Text1(), "(ab\r\ncd)");
    Select(1, 6);  // "ab", the line end, "c"
    Command("Stretch");
    ASSERT_EQ(Art(), "(aabb\r\nccd)");
    EXPECT_EQ(Selected(), (std::pair<DWORD, DWORD>{1, 9}));
    EXPECT_EQ(Chars(), "chars :  11");
    Command("Reverse");
    ASSERT_EQ(Art(), "(bbaa\r\nccd)");
    Key(kCtrlZ);
    EXPECT_EQ(Art(), "(aabb\r\nccd)");
    Key(kCtrlZ);
    EXPECT_EQ(Art(), "(ab\r\ncd)");
    EXPECT_EQ(Selected(), (std::pair<DWORD, DWORD>{1, 6}));
    Key(kCtrlY);
    EXPECT_EQ(Art(), "(aabb\r\nccd)");
}

// Insert toggles type-over: typed characters replace those under the caret
// (a run of them one undo step), Backspace blanks the character left of the
// caret without closing up the line; Insert again inserts.
TEST_F(EditorArt, InsertTogglesTypingOver) {
    qv::SetBoxText(Text1(), "abcd");
    Select(1, 1);
    ::SendMessageW(Text1(), WM_KEYDOWN, VK_INSERT, 1);
    Type("XYZW");
    ASSERT_EQ(Art(), "aXYZW");
    Key('\b');  // the last character goes: no trailing space is made
    ASSERT_EQ(Art(), "aXYZ");
    Select(2, 2);
    Key('\b');
    ASSERT_EQ(Art(), "a YZ");
    EXPECT_EQ(Selected(), (std::pair<DWORD, DWORD>{1, 1}));
    EXPECT_EQ(Chars(), "chars :  4");
    Key(kCtrlZ);
    EXPECT_EQ(Art(), "aXYZ");
    Key(kCtrlZ);
    EXPECT_EQ(Art(), "aXYZW");
    Key(kCtrlZ);
    EXPECT_EQ(Art(), "abcd");
    ::SendMessageW(Text1(), WM_KEYDOWN, VK_INSERT, 1);
    Select(1, 1);
    Type("Q");
    EXPECT_EQ(Art(), "aQbcd");
}

// Keystrokes are applied to the editor's copy of the art without reading
// the box; after each, the copy and the counts agree with the box.
TEST_F(EditorArt, KeystrokesKeepTheArtAsTheBoxHoldsIt) {
    qv::SetBoxText(Text1(), "ab\r\ncd\r\n");
    auto deleteKey = [&] {
        ::SendMessageW(Text1(), WM_KEYDOWN, VK_DELETE, 1);
        ::SendMessageW(Text1(), WM_KEYUP, VK_DELETE, 1);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"type at the end", [&] { Type("x\xAF"); }},
        {"a euro sign and an e acute", [&] { Key(0x20AC), Key(0xE9); }},
        {"a character with no Windows-1252 form", [&] { Key(0x263A); }},
        {"Enter", [&] { Key('\r'); }},
        {"Backspace over a line end", [&] { Key('\b'), Key('\b'); }},
        {"Delete at a line end",
         [&] {
             Select(2, 2);
             deleteKey();
         }},
        {"Delete in a line", [&] { deleteKey(); }},
        {"typing over a selection",
         [&] {
             Select(0, 3);
             Type("Q");
         }},
        {"Backspace over a selection",
         [&] {
             Select(1, 2);
             Key('\b');
         }},
        {"Backspace at the start", [&] { Select(0, 0), Key('\b'); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(editor_->Art().Art(), Art());
        EXPECT_EQ(Chars(), "chars :  " + std::to_string(Art().size()));
    }
    while (editor_->Art().Undo()) {
    }
    EXPECT_EQ(Art(), "");  // before the text set at the start
}

TEST_F(EditorArt, UndoRestoresTheSelectionOfAPaletteClick) {
    qv::SetBoxText(Text1(), "xyz");
    Select(1, 2);
    ::SendMessageW(editor_->List1(), LB_SETCURSEL, 1, 0);
    ::SendMessageW(editor_->Window(), WM_COMMAND, MAKEWPARAM(2, LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(editor_->List1()));
    ASSERT_EQ(Art(), "x\xA6z");
    Key(kCtrlZ);
    EXPECT_EQ(Art(), "xyz");
    EXPECT_EQ(Selected(), (std::pair<DWORD, DWORD>{1, 2}));
    Key(kCtrlY);
    EXPECT_EQ(Art(), "x\xA6z");
    EXPECT_EQ(Selected(), (std::pair<DWORD, DWORD>{2, 2}));

    // The keys act on the art when a palette has the focus, too.
    ::SendMessageW(editor_->List2(), WM_CHAR, kCtrlZ, 1);
    EXPECT_EQ(Art(), "xyz");
    ::SendMessageW(editor_->List1(), WM_CHAR, kCtrlY, 1);
    EXPECT_EQ(Art(), "x\xA6z");
}

TEST_F(EditorArt, CutAndPasteAreStepsOfTheirOwn) {
    qv::SetBoxText(Text1(),
                   "a\xAF"
                   "c");
    Select(1, 2);
    ::SendMessageW(Text1(), WM_CUT, 0, 0);
    ASSERT_EQ(Art(), "ac");
    Select(2, 2);
    ::SendMessageW(Text1(), WM_PASTE, 0, 0);
    ASSERT_EQ(Art(), "ac\xAF");
    Key(kCtrlZ);
    EXPECT_EQ(Art(), "ac");
    Key(kCtrlZ);
    EXPECT_EQ(Art(),
              "a\xAF"
              "c");
    EXPECT_EQ(Selected(), (std::pair<DWORD, DWORD>{1, 2}));
    Key(kCtrlY);
    Key(kCtrlY);
    EXPECT_EQ(Art(), "ac\xAF");
}

TEST_F(EditorArt, NewAndOpenAreUndone) {
    const std::wstring file = folder_.File(L"art.txt");
    qv::test::WriteBytes(file, "from the file \xAF");
    qv::SetBoxText(Text1(), "mine");
    Command("New");
    EXPECT_EQ(Art(), "");
    Key(kCtrlZ);
    EXPECT_EQ(Art(), "mine");
    outside_.openChoices = {file};
    Command("Open...");
    EXPECT_EQ(Art(), "from the file \xAF");
    Key(kCtrlZ);
    EXPECT_EQ(Art(), "mine");
    Key(kCtrlY);
    EXPECT_EQ(Art(), "from the file \xAF");
}

TEST_F(EditorArt, TheBoxesOwnUndoMessagesAndContextMenuUseTheHistory) {
    qv::SetBoxText(Text1(), "one");
    Command("Reverse");
    Command("Indent");
    const std::string indented = Art();
    // What the box's own Undo sends.
    ::SendMessageW(Text1(), EM_UNDO, 0, 0);
    EXPECT_EQ(Art(), qv::FindFilter("Reverse")->apply("one"));
    ::SendMessageW(Text1(), WM_UNDO, 0, 0);
    EXPECT_EQ(Art(), "one");
    Key(kCtrlY);
    Key(kCtrlY);
    ASSERT_EQ(Art(), indented);

    // The context menu, with its Undo chosen by its access key from the
    // keyboard (typed from another thread while the menu runs).
    ::SetForegroundWindow(editor_->Window());
    ::SetFocus(Text1());
    qv::DoEvents();
    std::atomic<bool> menuDone{false};
    std::thread hand([&menuDone] {
        (void)WaitFor(PopupMenuShown, 5);  // a key before the menu would miss it
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = 'U';
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, keys, sizeof(INPUT));
        for (int i = 0; i < 50 && !menuDone; ++i) ::Sleep(100);
        if (!menuDone) {  // the menu did not take the key: close it
            keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
            ::SendInput(2, keys, sizeof(INPUT));
        }
    });
    RECT box{};
    ::GetWindowRect(Text1(), &box);
    ::SendMessageW(Text1(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Text1()),
                   MAKELPARAM(box.left + 20, box.top + 20));
    menuDone = true;
    hand.join();
    qv::DoEvents();
    EXPECT_EQ(Art(), qv::FindFilter("Reverse")->apply("one"));
}

// Art files in today's encodings: what Open puts in the box, and what the
// user is told.
TEST_F(EditorArt, OpenRecognisesTheArtFilesEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string art;
        std::string told;  // part of the message, or empty for none
    };
    const Case cases[] = {
        {"utf8.txt", "\xC2\xAF\xC2\xAF\\_\r\n\xE2\x82\xAC", "\xAF\xAF\\_\r\n\x80", ""},
        {"utf8-bom.txt", "\xEF\xBB\xBF\xC2\xAF_", "\xAF_", ""},
        {"utf16le.txt", std::string("\xFF\xFE\xAF\x00\r\x00\n\x00_\x00", 10), "\xAF\r\n_", ""},
        // Bytes 80-FF that are not UTF-8: Windows-1252, unchanged.
        {"cp1252.txt", "\xAF\xAF\x80\x99\xB2\xFF\r\n\xA6", "\xAF\xAF\x80\x99\xB2\xFF\r\n\xA6", ""},
        {"unmappable.txt", "\xC2\xAF\r\nab\xE2\x98\xBA!", "\xAF\r\nab?!",
         "holds UTF-8 text, which was converted to Windows-1252.\n\n1 character has no "
         "Windows-1252 form and became \"?\" (line 2, column 3)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outside_.notes.clear();
        const std::wstring path = folder_.File(qv::WideFromArt(c.name));
        qv::test::WriteBytes(path, c.bytes);
        outside_.openChoices = {path};
        Command("Open...");
        EXPECT_EQ(Art(), c.art);
        if (c.told.empty()) {
            EXPECT_TRUE(outside_.notes.empty());
        } else {
            ASSERT_EQ(outside_.notes.size(), 1u);
            EXPECT_NE(outside_.notes[0].find(path), std::wstring::npos);
            EXPECT_NE(Narrow(outside_.notes[0]).find(c.told), std::string::npos)
                << Narrow(outside_.notes[0]);
        }
    }
    EXPECT_TRUE(outside_.reports.empty());
}

// Art read as Windows-1252 is never changed without a word: a file is
// converted only when it decodes cleanly, the status bar then says so, and
// one Ctrl+Z gives the file's bytes as they are, which Save writes back
// unchanged. Another Ctrl+Z gives the art from before Open.
TEST_F(EditorArt, OpenConvertsOnlyCleanTextAndOneCtrlZGivesTheFilesBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string art;    // what Open shows
        std::string panel;  // the status bar's third panel after Open
        bool rawOneUndoAway;
    };
    const std::string version = PanelText(editor_->StatusBar1(), 2);
    const Case cases[] = {
        {"shrug.txt", "\xC2\xAF\\_(\xC2\xB0)_/\xC2\xAF \xC3\xA9t\xC3\xA9\r\n",
         "\xAF\\_(\xB0)_/\xAF \xE9t\xE9\r\n", "read as UTF-8; Ctrl+Z: raw bytes", true},
        {"marked.txt",
         "\xEF\xBB\xBF"
         "abc\r\n",
         "abc\r\n", "read as UTF-8 (BOM); Ctrl+Z: raw bytes", true},
        {"utf16.txt", std::string("\xFF\xFE\xAF\x00\r\x00\n\x00", 8), "\xAF\r\n", "read as UTF-16",
         false},
        {"cp1252-y-thorn.txt",
         "\xFF\xFE"
         "hello!\r\n",
         "\xFF\xFE"
         "hello!\r\n",
         version, false},
        {"cp1252-i-guillemet.txt", "\xEF\xBB\xBF\xAF\xAF\r\n", "\xEF\xBB\xBF\xAF\xAF\r\n", version,
         false},
        {"mixed.txt", "\xC2\xAF \xAF\r\n", "\xC2\xAF \xAF\r\n", version, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qv::SetBoxText(Text1(), "before");
        const std::wstring path = folder_.File(qv::WideFromArt(c.name));
        const std::wstring saved = folder_.File(L"saved-" + qv::WideFromArt(c.name));
        qv::test::WriteBytes(path, c.bytes);
        outside_.openChoices = {path};
        Command("Open...");
        EXPECT_EQ(Art(), c.art);
        EXPECT_EQ(PanelText(editor_->StatusBar1(), 2), c.panel);
        outside_.saveChoices = {saved};
        Command("Save");
        EXPECT_EQ(qv::test::ReadBytes(saved), c.art);
        Key(kCtrlZ);
        if (c.rawOneUndoAway) {
            EXPECT_EQ(Art(), c.bytes);
            outside_.saveChoices = {saved};
            Command("Save");
            EXPECT_EQ(qv::test::ReadBytes(saved), c.bytes);
            Key(kCtrlZ);
        }
        EXPECT_EQ(Art(), "before");
    }
    EXPECT_TRUE(outside_.reports.empty());
    EXPECT_TRUE(outside_.notes.empty());
}

TEST_F(EditorArt, ExportsWriteUtf8TextAndAPicture) {
    const std::string art = "\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\r\n\r\n|_\x80_|";
    qv::SetBoxText(Text1(), art);
    const std::wstring text = folder_.File(L"art-utf8.txt"), picture = folder_.File(L"art.png");
    outside_.saveChoices = {text, picture};
    Command("Export UTF-8 Text...");
    Command("Export Picture...");
    EXPECT_TRUE(outside_.reports.empty());
    EXPECT_EQ(qv::test::ReadBytes(text),
              "\xC2\xAF\xC2\xAF\xC2\xAF\xC2\xAF\xC2\xAF\xC2\xAF\xC2\xAF\xC2\xAF\xC2\xAF\xC2\xAF"
              "\r\n\r\n|_\xE2\x82\xAC_|\r\n");

    const std::string png = qv::test::ReadBytes(picture);
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    const auto drawn = qv::DrawArtPicture(art);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->png == png);
    auto big_endian = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(big_endian(16), drawn->width);  // the header's width and height
    EXPECT_EQ(big_endian(20), drawn->height);

    // For the decoding on the Linux side (export_picture_test.sh): the
    // picture and the size of one line of the art's font.
    if (const char* out = std::getenv("QV_EXPORT_FOLDER")) {
        const std::wstring folder = qv::WideFromArt(out);
        ::CopyFileW(picture.c_str(), (folder + L"\\art.png").c_str(), FALSE);
        HDC dc = ::CreateCompatibleDC(nullptr);
        HFONT font = ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0,
                                   0, 0, L"Arial");
        HGDIOBJ old = ::SelectObject(dc, font);
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        SIZE line{};
        const std::wstring longest = qv::WideFromArt("\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF\xAF");
        ::GetTextExtentPoint32W(dc, longest.c_str(), static_cast<int>(longest.size()), &line);
        ::SelectObject(dc, old);
        ::DeleteObject(font);
        ::DeleteDC(dc);
        qv::test::WriteBytes(
            folder + L"\\art-font.txt",
            std::to_string(line.cx) + " " + std::to_string(metrics.tmHeight) + "\n");
    }
}

// A picture too large is refused with the limit it passes: both sides of a
// 2,800 x 1,000-character art fit, its pixel count does not.
TEST_F(EditorArt, APictureTooLargeNamesTheLimitItPasses) {
    const std::string line(2800, '_');
    std::string art;
    for (int i = 0; i < 1000; ++i) art += line + "\r\n";
    const std::wstring why = qv::DrawArtPicture(art).Error();
    unsigned long long width = 0, height = 0;
    ASSERT_EQ(
        std::swscanf(why.c_str(), L"The art is too large for a picture: it would be %llu x %llu",
                     &width, &height),
        2)
        << Narrow(why);
    ASSERT_LE(width, 32767u);
    ASSERT_LE(height, 32767u);
    EXPECT_EQ(why, L"The art is too large for a picture: it would be " + std::to_wstring(width) +
                       L" x " + std::to_wstring(height) + L" pixels, " +
                       std::to_wstring(width * height) +
                       L" in all, and a picture has at most 268435456 pixels.");

    std::string tall;
    for (int i = 0; i < 4000; ++i) tall += "_\r\n";  // 4,000 lines pass 32767 pixels
    EXPECT_NE(qv::DrawArtPicture(tall).Error().find(
                  L"and a picture is at most 32767 pixels wide and 32767 pixels high."),
              std::wstring::npos);
}

// The system's Save dialog adds ".txt" to a name typed without an
// extension (the "Text Files (*.txt)" filter in force) and keeps a name's
// own extension; after a save the status bar names the file, its size and
// its folder.
TEST_F(EditorArt, SaveAddsTxtToANameWithoutOneAndSaysWhereTheArtWent) {
    const qv::FileDialogs system = qv::StandardFileDialogs();
    struct Case {
        const wchar_t* typed;
        const wchar_t* saved;
    };
    for (const Case& c : {Case{L"plain", L"plain.txt"}, Case{L"house.asc", L"house.asc"}}) {
        SCOPED_TRACE(Narrow(c.typed));
        // A hand on another thread types the name into the dialog and
        // presses Save, while this thread runs the dialog.
        std::atomic<bool> typed{false};
        std::thread hand([&] {
            HWND dialog = nullptr;
            if (!WaitFor(
                    [&] {
                        return (dialog = ShownOwnWindow(L"#32770", nullptr,
                                                        ::GetCurrentProcessId())) != nullptr;
                    },
                    30))
                return;
            // The file name box: a combo box (cmb13) or an edit (edt1).
            constexpr int kFileNameCombo = 0x47C, kFileNameEdit = 0x480;
            const int box = ::GetDlgItem(dialog, kFileNameCombo) ? kFileNameCombo : kFileNameEdit;
            const std::wstring name = folder_.File(c.typed);
            ::SendMessageW(::GetDlgItem(dialog, box), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(name.c_str()));
            typed = true;
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        });
        const std::optional<std::wstring> chosen = system.chooseSave(Window(), L"");
        hand.join();
        ASSERT_TRUE(typed) << "no Save dialog";
        ASSERT_TRUE(chosen);
        EXPECT_EQ(*chosen, folder_.File(c.saved));

        // Saved there: the status bar says so.
        qv::SetBoxText(Text1(), "  _\r\n(\xAF)");
        outside_.saveChoices = {*chosen};
        Command("Save");
        EXPECT_EQ(qv::test::ReadBytes(*chosen), "  _\r\n(\xAF)\r\n");
        EXPECT_EQ(PanelText(editor_->StatusBar1(), 2),
                  "saved " + Narrow(c.saved) + " (10 bytes) in " + Narrow(folder_.Path()));
    }
    EXPECT_TRUE(outside_.reports.empty());
}

TEST_F(EditorArt, AFailedExportIsReportedAsAFailedSave) {
    qv::SetBoxText(Text1(), "art");
    const std::wstring nowhere = folder_.File(L"no such folder\\art");
    for (const char* command : {"Save", "Export UTF-8 Text...", "Export Picture..."}) {
        outside_.saveChoices = {nowhere};
        Command(command);
    }
    ASSERT_EQ(outside_.reports.size(), 3u);
    EXPECT_NE(outside_.reports[0].find(L"The art was not saved; the file " + nowhere +
                                       L" was not written."),
              std::wstring::npos);
    EXPECT_EQ(outside_.reports[1], outside_.reports[0]);
    EXPECT_EQ(outside_.reports[2], outside_.reports[0]);
    EXPECT_EQ(qv::test::CountFiles(folder_.Path()), 0);
}

}  // namespace
}  // namespace qv::test
