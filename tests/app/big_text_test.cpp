// Edit, "Big Text..." under Wine: the dialog typed into and answered inside
// its own message loop (thread timers wait for it to show), its result
// stamped at the caret as one undo step, and font files chosen in it.
#include <windows.h>
// The headers below need windows.h first.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bigtext/big_text_dialog.h"
#include "app/editor_window.h"
#include "tests/support/menu_lookup.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_windows.h"
#include "winui/pause.h"
#include "winui/settings_file.h"
#include "winui/text_box.h"

namespace qv::test {
namespace {

constexpr WPARAM kCtrlZ = 0x1A;

// What the dialog is made to do once it shows, inside its message loop.
std::function<void(HWND dialog)> gInDialog;
bool gDialogSeen = false;

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND dialog = ::FindWindowW(kBigTextDialogClass, kBigTextDialogTitle);
    if (!dialog || !::IsWindowVisible(dialog)) return;
    ::KillTimer(nullptr, timer);
    gDialogSeen = true;
    gInDialog(dialog);
}

void Notify(HWND dialog, int id, WORD code) {
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, code),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void Click(HWND dialog, int id) {
    ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

std::wstring SelectedFont(HWND dialog) {
    const HWND list = ::GetDlgItem(dialog, kBigTextFontList);
    wchar_t caption[256] = {};
    const LRESULT index = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(caption));
    return caption;
}

// figlet's output ("...\n" lines) as rows joined by CR LF.
std::string Rows(const std::string& lines) {
    std::string rows;
    for (char c : lines) {
        if (c == '\n')
            rows += "\r\n";
        else
            rows += c;
    }
    if (rows.size() >= 2) rows.resize(rows.size() - 2);
    return rows;
}

class BigText : public ::testing::Test {
protected:
    void SetUp() override {
        InitBarControls();
        EditorServices services;
        services.dialogs.report = [this](HWND, const std::wstring& m) { reports_.push_back(m); };
        services.chooseFontFile = [this](HWND) -> std::optional<std::wstring> {
            if (fontFiles_.empty()) return std::nullopt;
            std::wstring next = fontFiles_.front();
            fontFiles_.pop_front();
            return next;
        };
        services.endProgram = [] {};
        editor_ = std::make_unique<EditorWindow>(::GetModuleHandleW(nullptr), std::move(services));
        editor_->Show();
        DoEvents();
    }
    void TearDown() override {
        // The View menu's choice is kept for the next run: the chat font,
        // as the other tests expect it, goes back.
        Command("Chat Font (Arial)");
        editor_.reset();
        gInDialog = nullptr;
    }

    HWND Text1() const { return editor_->Text1(); }
    std::string Art() const { return GetBoxText(Text1()); }
    void Command(std::string_view caption) {
        const auto id = FindMenuId(::GetMenu(editor_->Window()), caption);
        ASSERT_TRUE(id) << caption;
        ::SendMessageW(editor_->Window(), WM_COMMAND, MAKEWPARAM(*id, 0), 0);
    }
    // Edit, Big Text...: runs `inDialog` once the dialog shows; the whole
    // dialog runs inside this call.
    void RunBigText(std::function<void(HWND dialog)> inDialog) {
        gInDialog = std::move(inDialog);
        gDialogSeen = false;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, DriveDialog);
        Command("Big Text...");
        ::KillTimer(nullptr, timer);
        ASSERT_TRUE(gDialogSeen);
        EXPECT_TRUE(::IsWindowEnabled(editor_->Window()));
    }

    std::vector<std::wstring> reports_;
    std::deque<std::wstring> fontFiles_;
    ScratchFolder folder_;
    std::unique_ptr<EditorWindow> editor_;
};

// Typed text in a font and layout chosen from the lists: the preview shows
// figlet's rendering (figlet -k -f slant), and OK stamps it at the caret
// with the art showing through its spaces; one Ctrl+Z takes it all back.
TEST_F(BigText, OkStampsFigletsRenderingAtTheCaretAsOneUndoStep) {
    const std::string figlet = ReadBytes(L"" QV_BIG_TEXT_EXPECTED);
    ASSERT_FALSE(figlet.empty());
    Command("Chat Font (Arial)");
    constexpr std::size_t kLines = 10, kWidth = 60, kTop = 2, kLeft = 3;
    std::vector<std::string> lines(kLines, std::string(kWidth, '.'));
    std::string original;
    for (const std::string& line : lines) original += (original.empty() ? "" : "\r\n") + line;
    SetBoxText(Text1(), original);
    editor_->Art().SetTransparentSpaces(true);
    const DWORD caret = static_cast<DWORD>(kTop * (kWidth + 2) + kLeft);
    ::SendMessageW(Text1(), EM_SETSEL, caret, caret);

    std::string preview, note;
    RunBigText([&](HWND dialog) {
        for (const wchar_t c : std::wstring(L"Qv 2!"))
            ::SendMessageW(::GetDlgItem(dialog, kBigTextField), WM_CHAR, c, 1);
        const HWND list = ::GetDlgItem(dialog, kBigTextFontList);
        ::SendMessageW(list, LB_SETCURSEL,
                       ::SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(L"slant")),
                       0);
        Notify(dialog, kBigTextFontList, LBN_SELCHANGE);
        ::SendMessageW(::GetDlgItem(dialog, kBigTextLayoutField), CB_SETCURSEL, 1, 0);  // Kerning
        Notify(dialog, kBigTextLayoutField, CBN_SELCHANGE);
        preview = GetBoxText(::GetDlgItem(dialog, kBigTextPreview));
        note = GetBoxText(::GetDlgItem(dialog, kBigTextNote));
        Click(dialog, IDOK);
    });
    EXPECT_EQ(preview, Rows(figlet));
    EXPECT_NE(note.find("fixed font"), std::string::npos) << note;

    std::size_t row = kTop, column = kLeft;
    for (const char c : figlet) {
        if (c == '\n') {
            ++row;
            column = kLeft;
            continue;
        }
        ASSERT_LT(row, kLines);
        ASSERT_LT(column, kWidth);
        if (c != ' ') lines[row][column] = c;
        ++column;
    }
    std::string stamped;
    for (const std::string& line : lines) stamped += (stamped.empty() ? "" : "\r\n") + line;
    EXPECT_EQ(Art(), stamped);
    ::SendMessageW(Text1(), WM_CHAR, kCtrlZ, 1);
    EXPECT_EQ(Art(), original);
    EXPECT_TRUE(reports_.empty());
}

// Fonts from the user's fonts folder and from "Font File...": a broken
// font is reported with its file and line and stays out of the list (the
// font before it stays chosen); a good one joins the list and is chosen.
// In the fixed font there is no note; Cancel leaves the art alone.
TEST_F(BigText, FontFilesAreListedAndChosenAndABrokenOneIsReportedByFileAndLine) {
    Command("Fixed Font (IRC)");
    SetBoxText(Text1(), "art");
    const std::string mini = ReadBytes(L"Z:" QV_FIGLET_FONT_DIR "/mini.flf");
    ASSERT_FALSE(mini.empty());
    const std::wstring fontsFolder = SettingsFilePath(L"fonts");
    ASSERT_FALSE(fontsFolder.empty());
    std::error_code ignored;
    const bool madeFolder = std::filesystem::create_directories(fontsFolder, ignored);
    const std::wstring userFont = fontsFolder + L"\\quillet-test-mine.flf";
    WriteBytes(userFont, mini);
    // The first glyph is cut short: the file ends in its third line.
    folder_.AddFile(L"bad.flf", "flf2a$ 3 2 8 0 0\n @\n @\n");
    fontFiles_ = {folder_.File(L"bad.flf"), L"Z:" QV_FIGLET_FONT_DIR "/mini.flf"};
    LRESULT listed = 0, afterBad = 0, afterGood = 0;
    std::wstring chosenAfterBad, chosenAfterGood;
    std::string fromFolder, fromFile, note = "?";
    RunBigText([&](HWND dialog) {
        const HWND list = ::GetDlgItem(dialog, kBigTextFontList);
        const HWND preview = ::GetDlgItem(dialog, kBigTextPreview);
        listed = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
        ::SetWindowTextW(::GetDlgItem(dialog, kBigTextField), L"ok");
        ::SendMessageW(list, LB_SETCURSEL,
                       ::SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(L"quillet-test-mine.flf")),
                       0);
        Notify(dialog, kBigTextFontList, LBN_SELCHANGE);
        fromFolder = GetBoxText(preview);
        Click(dialog, kBigTextFontFileButton);
        afterBad = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
        chosenAfterBad = SelectedFont(dialog);
        Click(dialog, kBigTextFontFileButton);
        afterGood = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
        chosenAfterGood = SelectedFont(dialog);
        fromFile = GetBoxText(preview);
        note = GetBoxText(::GetDlgItem(dialog, kBigTextNote));
        Click(dialog, IDCANCEL);
    });
    ::DeleteFileW(userFont.c_str());
    if (madeFolder) ::RemoveDirectoryW(fontsFolder.c_str());
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_[0].find(L"bad.flf:3: "), std::wstring::npos) << reports_[0];
    EXPECT_GE(listed, 19);  // the 18 built-in fonts and the folder's
    EXPECT_EQ(afterBad, listed);
    EXPECT_EQ(chosenAfterBad, L"quillet-test-mine.flf");
    EXPECT_EQ(afterGood, listed + 1);
    EXPECT_EQ(chosenAfterGood, L"mini.flf");
    EXPECT_NE(fromFolder.find("\r\n"), std::string::npos) << fromFolder;
    EXPECT_EQ(fromFile, fromFolder);
    EXPECT_EQ(note, "");
    EXPECT_EQ(Art(), "art");
}

}  // namespace
}  // namespace qv::test
