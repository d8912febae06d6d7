// Unsaved art kept safe, with the program as a separate process: Exit, the
// close box and a hard kill lose nothing, the next start says so and File,
// Recover Unsaved Art... brings the art back byte for byte, each copy of the
// program keeps its own, and a folder that cannot be written stops nothing.
// recovery_test.sh runs this: it kills the program hard on request (as
// QV_KILL_REQUEST says) and prepares a full and a read-only disk
// (QV_FULL_RECOVERY_FOLDER, QV_READ_ONLY_RECOVERY_FOLDER).
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/editor_menus.h"
#include "app/recovery/recover_dialog.h"
#include "artview/art_view.h"
#include "recovery/recovery_copy.h"
#include "tests/support/child_process.h"
#include "tests/support/menu_lookup.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_windows.h"
#include "winui/art_codec.h"

namespace qv::test {
namespace {

// Whether a status-bar panel shows `notice`: whole, or where the panel is
// too narrow for it, its end after an ellipsis, from the copy's time on.
bool ShowsNotice(const std::string& panel, const std::string& notice) {
    if (panel == notice) return true;
    if (panel.empty() || panel[0] != '\x85') return false;
    const std::string_view end = std::string_view(panel).substr(1);
    const std::size_t time = notice.find(" from ");
    return notice.ends_with(end) && time != std::string::npos &&
           notice.size() - end.size() <= time + 6;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Art with every character the box can hold: each Windows-1252 byte from the
// space up, in lines.
std::string EveryCharacterArt() {
    std::string art = "  _\r\n(\xAF\xAF)\r\n";
    for (int c = 0x20; c <= 0xFF; ++c) {
        art += static_cast<char>(c);
        if (c % 32 == 31) art += "\r\n";
    }
    return art + "end";
}

// About `bytes` of art in lines of 80.
std::string LargeArt(std::size_t bytes) {
    std::string art;
    art.reserve(bytes + 100);
    const std::string pattern = "(\xAF\xAF) _/\xB4`\\_ ";
    while (art.size() < bytes) {
        for (int i = 0; i < 78; ++i) art += pattern[(art.size() + i) % pattern.size()];
        art += "\r\n";
    }
    return art;
}

// The recovery copies in `folder` (the files that are not temporary).
std::vector<std::wstring> CopiesIn(const std::wstring& folder, bool temporary = false) {
    std::vector<std::wstring> copies;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const auto name = qv::ParseCopyFileName(qv::Utf8FromWide(it->path().filename().wstring()));
        if (name && name->temporary == temporary) copies.push_back(it->path().wstring());
    }
    return copies;
}

std::optional<qv::RecoveryCopy> ReadCopy(const std::wstring& path) {
    return qv::ParseRecoveryCopy(ReadBytes(path));
}

// One run of the program with its recovery folder under `localAppData`.
class ProgramRun {
public:
    ProgramRun(const std::wstring& localAppData, const std::wstring& exe = {}) {
        ::SetEnvironmentVariableW(L"LOCALAPPDATA", localAppData.c_str());
        process_ = std::make_unique<ChildProcess>(
            L"\"" + (exe.empty() ? WindowsPath(QV_QUILLET_EXE) : exe) + L"\"");
        ::SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
    }

    // Clicks the splash and waits for the editor.
    void OpenEditor() {
        ASSERT_TRUE(process_->Started()) << "error " << process_->StartError();
        HWND splash = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (splash = ShownSplash(process_->Id())) != nullptr; }, 60))
            << "no splash window";
        ClickSplash(splash);
        ASSERT_TRUE(WaitFor([&] { return (editor_ = ShownEditor(process_->Id())) != nullptr; }, 30))
            << "no editor window";
        text1_ = ::FindWindowExW(editor_, nullptr, qv::kArtViewClass, nullptr);
        ASSERT_NE(text1_, nullptr);
    }

    void Command(std::string_view caption) {
        static const HMENU copy = qv::BuildEditorMenuBar();
        const std::optional<UINT> id = FindMenuId(copy, caption);
        ASSERT_TRUE(id) << caption;
        ::PostMessageW(editor_, WM_COMMAND, MAKEWPARAM(*id, 0), 0);
    }

    void SetArt(std::string_view art) {
        const std::wstring wide = qv::WideFromArt(art);
        ::SendMessageW(text1_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    // Types at the end of the art.
    void Type(std::string_view keys) {
        const LRESULT end = ::SendMessageW(text1_, WM_GETTEXTLENGTH, 0, 0);
        ::SendMessageW(text1_, EM_SETSEL, static_cast<WPARAM>(end), end);
        for (const char c : keys) {
            const std::wstring wide = qv::WideFromArt(std::string_view(&c, 1));
            ::SendMessageW(text1_, WM_CHAR, wide[0], 1);
        }
    }
    std::string Art() const {
        const auto length =
            static_cast<std::size_t>(::SendMessageW(text1_, WM_GETTEXTLENGTH, 0, 0));
        std::wstring wide(length + 1, L'\0');
        wide.resize(static_cast<std::size_t>(::SendMessageW(
            text1_, WM_GETTEXT, wide.size(), reinterpret_cast<LPARAM>(wide.data()))));
        return qv::ArtFromWide(wide);
    }
    LRESULT ToBox(UINT message) const { return ::SendMessageW(text1_, message, 0, 0); }
    std::size_t Length() const {
        return static_cast<std::size_t>(::SendMessageW(text1_, WM_GETTEXTLENGTH, 0, 0));
    }
    std::string Panel3() const {
        return RemotePanelText(::FindWindowExW(editor_, nullptr, STATUSCLASSNAMEW, nullptr), 2);
    }

    // Exit (or the close box) and the seconds until the process has ended.
    double End(bool closeBox = false) {
        const auto start = Clock::now();
        if (closeBox)
            ::PostMessageW(editor_, WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            Command("Exit");
        EXPECT_TRUE(process_->WaitForEnd(30000)) << "the program did not end";
        return SecondsSince(start);
    }

    // File, Recover Unsaved Art...: the list's entries, and the one at
    // `choose` recovered (nullopt: the dialog cancelled).
    int Recover(std::optional<int> choose = 0) {
        Command("Recover Unsaved Art...");
        HWND dialog = nullptr;
        EXPECT_TRUE(WaitFor(
            [&] {
                dialog = ShownOwnWindow(nullptr, qv::kRecoverDialogTitle, process_->Id());
                return dialog != nullptr;
            },
            20))
            << "no list of kept copies";
        if (!dialog) return -1;
        const HWND list = ::GetDlgItem(dialog, qv::kRecoverList);
        const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        if (choose) ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(*choose), 0);
        ::PostMessageW(dialog, WM_COMMAND, choose ? IDOK : IDCANCEL, 0);
        EXPECT_TRUE(WaitFor([&] { return !::IsWindow(dialog); }, 20));
        return count;
    }

    // File, Open... or Save with the system's dialog, given the file's name.
    void Open(const std::wstring& path) { ChooseFile("Open...", path); }
    void Save(const std::wstring& path) { ChooseFile("Save", path); }
    void ChooseFile(std::string_view command, const std::wstring& path) {
        Command(command);
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor(
            [&] {
                return (dialog = ShownOwnWindow(L"#32770", nullptr, process_->Id())) != nullptr;
            },
            30))
            << "no open dialog";
        // The file name box: a combo box (cmb13) or an edit (edt1).
        constexpr int kFileNameCombo = 0x47C, kFileNameEdit = 0x480;
        const int box = ::GetDlgItem(dialog, kFileNameCombo) ? kFileNameCombo : kFileNameEdit;
        ::SendMessageW(::GetDlgItem(dialog, box), WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(path.c_str()));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
        ASSERT_TRUE(WaitFor([&] { return !::IsWindow(dialog); }, 30)) << "the dialog stayed";
    }

    ChildProcess& Process() { return *process_; }

private:
    std::unique_ptr<ChildProcess> process_;
    HWND editor_ = nullptr;
    HWND text1_ = nullptr;
};

class Recovery : public ::testing::Test {
protected:
    std::wstring Folder() const { return local_.File(L"Quillet Vuvod"); }
    ScratchFolder local_;  // LOCALAPPDATA of the program
    ScratchFolder files_;
};

// Exit and the close box write the copy of a changed art at once (within
// the second before the copy would be written anyway); the next start says
// so, recovers it byte for byte as one step of the history, and keeps the
// name of the file the art came from. Once the recovered art is saved its
// copy goes.
class EndWithChangedArt : public Recovery, public ::testing::WithParamInterface<bool> {};

TEST_P(EndWithChangedArt, ThenTheNextStartRecoversItExactly) {
    const bool closeBox = GetParam();
    const std::wstring artFile = files_.File(L"house.txt");
    WriteBytes(artFile, EveryCharacterArt());
    std::string art;
    {
        ProgramRun first(local_.Path());
        ASSERT_NO_FATAL_FAILURE(first.OpenEditor());
        ASSERT_NO_FATAL_FAILURE(first.Open(artFile));
        ASSERT_TRUE(WaitFor([&] { return first.Art() == EveryCharacterArt(); }, 10));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        EXPECT_TRUE(CopiesIn(Folder()).empty()) << "a copy of art that did not change";
        first.Type("\xE9\xAF!");
        art = first.Art();
        ASSERT_EQ(art.substr(art.size() - 3), "\xE9\xAF!");
        first.End(closeBox);
    }
    const std::vector<std::wstring> copies = CopiesIn(Folder());
    ASSERT_EQ(copies.size(), 1u);
    const std::optional<qv::RecoveryCopy> copy = ReadCopy(copies[0]);
    ASSERT_TRUE(copy) << "not a whole copy";
    EXPECT_EQ(copy->art, art);
    EXPECT_EQ(qv::WideFromUtf8(copy->fileName), artFile);
    EXPECT_TRUE(CopiesIn(Folder(), true).empty()) << "a temporary file was left";

    ProgramRun second(local_.Path());
    ASSERT_NO_FATAL_FAILURE(second.OpenEditor());
    EXPECT_TRUE(
        WaitFor([&] { return ShowsNotice(second.Panel3(), qv::KeptNotice(copy->time)); }, 10))
        << second.Panel3();
    EXPECT_EQ(second.Art(), "") << "the editor opens empty";
    EXPECT_EQ(second.Recover(0), 1);
    EXPECT_TRUE(WaitFor([&] { return second.Art() == art; }, 10)) << "not recovered exactly";
    // One step of the history: undone, the empty art comes back.
    second.ToBox(EM_UNDO);
    EXPECT_EQ(second.Art(), "");
    second.Type("x");
    // Changed after the recovery and ended: the recovered copy stays, and the
    // changed art keeps the file name it came from.
    second.End(closeBox);
    bool sawChanged = false;
    for (const std::wstring& path : CopiesIn(Folder())) {
        const auto kept = ReadCopy(path);
        ASSERT_TRUE(kept);
        EXPECT_EQ(qv::WideFromUtf8(kept->fileName), artFile);
        if (kept->art == "x") sawChanged = true;
    }
    EXPECT_TRUE(sawChanged);
}

INSTANTIATE_TEST_SUITE_P(By, EndWithChangedArt, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CloseBox" : "Exit"; });

// A recovered art edited has one copy, the one it was recovered from, which
// holds the edited art; saved, the art leaves no copy to recover again.
TEST_F(Recovery, ARecoveredArtEditedThenSavedLeavesNoCopy) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const qv::CopyTime recent{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
    local_.AddFolder(L"Quillet Vuvod");
    WriteBytes(Folder() + L"\\" + qv::WideFromUtf8(qv::CopyFileName("20200101-000000-7", 1)),
               qv::RecoveryCopyBytes({recent, "", "  _\r\n(kept)"}));
    ProgramRun run(local_.Path());
    ASSERT_NO_FATAL_FAILURE(run.OpenEditor());
    EXPECT_EQ(run.Recover(0), 1);
    ASSERT_TRUE(WaitFor([&] { return run.Art() == "  _\r\n(kept)"; }, 10));
    run.Type("!");
    const auto oneCopyOf = [&](std::string_view art) {
        const std::vector<std::wstring> copies = CopiesIn(Folder());
        const auto copy = copies.size() == 1 ? ReadCopy(copies[0]) : std::nullopt;
        return copy && copy->art == art;
    };
    EXPECT_TRUE(WaitFor([&] { return oneCopyOf("  _\r\n(kept)!"); }, 10))
        << CopiesIn(Folder()).size() << " copies";
    ASSERT_NO_FATAL_FAILURE(run.Save(files_.File(L"saved.txt")));
    EXPECT_TRUE(WaitFor([&] { return CopiesIn(Folder()).empty(); }, 10))
        << CopiesIn(Folder()).size() << " copies left";
    EXPECT_EQ(ReadBytes(files_.File(L"saved.txt")), "  _\r\n(kept)!\r\n");
    run.End();
    EXPECT_TRUE(CopiesIn(Folder()).empty());
}

// A hard kill two seconds after the last keystroke loses nothing.
TEST_F(Recovery, AHardKillTwoSecondsAfterTheLastKeystrokeLosesNothing) {
    const char* request = std::getenv("QV_KILL_REQUEST");
    if (!request) GTEST_SKIP() << "run by recovery_test.sh, which kills the program hard";
    // A copy of the program in a folder of a unique name, by which the
    // script finds its process.
    const std::wstring token = L"qv-kill-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                               std::to_wstring(::GetTickCount64());
    files_.AddFolder(token);
    const std::wstring exe = files_.File(token + L"\\quillet.exe");
    ASSERT_TRUE(::CopyFileW(WindowsPath(QV_QUILLET_EXE).c_str(), exe.c_str(), FALSE));

    std::string art;
    {
        ProgramRun first(local_.Path(), exe);
        ASSERT_NO_FATAL_FAILURE(first.OpenEditor());
        first.SetArt("  _\r\n(\xAF\xAF)\r\n");
        first.Type(" \xB4`\r\nlast keys");
        art = first.Art();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        WriteBytes(WindowsPath(request), qv::Utf8FromWide(token));
        ASSERT_TRUE(first.Process().WaitForEnd(30000)) << "the program was not killed";
    }
    const std::vector<std::wstring> copies = CopiesIn(Folder());
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_TRUE(ReadCopy(copies[0]));
    EXPECT_EQ(ReadCopy(copies[0])->art, art);

    ProgramRun second(local_.Path());
    ASSERT_NO_FATAL_FAILURE(second.OpenEditor());
    EXPECT_EQ(second.Recover(0), 1);
    EXPECT_TRUE(WaitFor([&] { return second.Art() == art; }, 10));
    second.End();
}

// The end of the Windows session: the program is told, keeps the art at
// once, and may then be ended without another word.
TEST_F(Recovery, TheEndOfTheSessionKeepsTheArtAtOnce) {
    std::string art;
    {
        ProgramRun run(local_.Path());
        ASSERT_NO_FATAL_FAILURE(run.OpenEditor());
        run.SetArt("  _\r\n(\xAF\xAF)");
        run.Type("\r\n \xB4`");
        art = run.Art();
        const HWND editor = FindOwnWindow(L"frmNotePad", nullptr, run.Process().Id());
        EXPECT_EQ(::SendMessageW(editor, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
        ::SendMessageW(editor, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    }  // ended by force at once, as the session's end would
    const std::vector<std::wstring> copies = CopiesIn(Folder());
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_TRUE(ReadCopy(copies[0]));
    EXPECT_EQ(ReadCopy(copies[0])->art, art);
}

// Two copies of the program running side by side each keep their own art;
// the next start offers both, newest first.
TEST_F(Recovery, TwoCopiesEachKeepTheirOwnArt) {
    ProgramRun one(local_.Path());
    ASSERT_NO_FATAL_FAILURE(one.OpenEditor());
    ProgramRun two(local_.Path());
    ASSERT_NO_FATAL_FAILURE(two.OpenEditor());
    one.SetArt("art of the first copy");
    ASSERT_TRUE(WaitFor([&] { return CopiesIn(Folder()).size() == 1; }, 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // a later time to the second
    two.SetArt("art of the second copy");
    ASSERT_TRUE(WaitFor([&] { return CopiesIn(Folder()).size() == 2; }, 10));
    std::vector<std::string> arts;
    for (const std::wstring& path : CopiesIn(Folder())) arts.push_back(ReadCopy(path)->art);
    std::sort(arts.begin(), arts.end());
    EXPECT_EQ(arts, (std::vector<std::string>{"art of the first copy", "art of the second copy"}));
    // Neither offers the other's copy while both run.
    EXPECT_TRUE(WaitFor([&] { return one.Panel3().find("kept") == std::string::npos; }, 1));
    one.End();
    two.End(true);

    ProgramRun third(local_.Path());
    ASSERT_NO_FATAL_FAILURE(third.OpenEditor());
    EXPECT_EQ(third.Recover(0), 2);
    EXPECT_TRUE(WaitFor([&] { return third.Art() == "art of the second copy"; }, 10));
    EXPECT_EQ(third.Recover(0), 1) << "a recovered copy is listed no more";
    EXPECT_TRUE(WaitFor([&] { return third.Art() == "art of the first copy"; }, 10));
    third.End();
}

// The largest art: kept at Exit and recovered exactly (saved again, the
// file is compared), and Exit still ends the program promptly; the times
// for no change, 10 KB and 5 MB go to the log. (Art this large cannot cross
// between processes in a message under Wine: it is opened from a file.)
TEST_F(Recovery, FiveMegabytesOfArtAreKeptAtExitAndRecovered) {
    const std::string large = LargeArt(5 << 20);
    const std::wstring largeFile = files_.File(L"large.txt");
    WriteBytes(largeFile, large);
    double exitMs[3] = {};
    for (int i = 0; i < 3; ++i) {
        ProgramRun run(local_.Path());
        ASSERT_NO_FATAL_FAILURE(run.OpenEditor());
        if (i == 1) run.SetArt(LargeArt(10 << 10));
        if (i == 2) {
            ASSERT_NO_FATAL_FAILURE(run.Open(largeFile));
            ASSERT_TRUE(WaitFor([&] { return run.Length() == large.size(); }, 60));
            run.Type("!");
        }
        exitMs[i] = run.End() * 1000;
    }
    std::printf(
        "[ figures  ] Exit to the process's end: unchanged art %.0f ms, 10 KB changed "
        "%.0f ms, 5 MB changed %.0f ms\n",
        exitMs[0], exitMs[1], exitMs[2]);
    ASSERT_EQ(CopiesIn(Folder()).size(), 2u);
    bool kept = false;
    for (const std::wstring& path : CopiesIn(Folder())) {
        const auto copy = ReadCopy(path);
        ASSERT_TRUE(copy);
        if (copy->art == large + "!") kept = true;
    }
    EXPECT_TRUE(kept) << "the 5 MB art was not kept exactly";

    ProgramRun next(local_.Path());
    ASSERT_NO_FATAL_FAILURE(next.OpenEditor());
    EXPECT_EQ(next.Recover(0), 2);  // the newest: the 5 MB art
    ASSERT_TRUE(WaitFor([&] { return next.Length() == large.size() + 1; }, 60));
    const std::wstring saved = files_.File(L"saved.txt");
    ASSERT_NO_FATAL_FAILURE(next.Save(saved));
    EXPECT_TRUE(WaitFor([&] { return ReadBytes(saved).size() == large.size() + 3; }, 30));
    EXPECT_TRUE(ReadBytes(saved) == large + "!\r\n") << "the 5 MB art came back changed";
    // Recovered and saved: its copy is gone, the other stays.
    EXPECT_EQ(CopiesIn(Folder()).size(), 1u);
    next.End();
}

// The folder named by `variable`, or empty after the reason for skipping.
std::wstring PreparedFolder(const char* variable, std::string& skip) {
    if (const char* folder = std::getenv(variable)) return WindowsPath(folder);
    skip = std::string("run by recovery_test.sh, which prepares ") + variable;
    return {};
}

// A disk that fills up: the copy that no longer fits is not written, the
// status bar says so once, the last good copy stays whole, no temporary file
// is left, and editing goes on.
TEST_F(Recovery, AFullDiskKeepsTheLastGoodCopyAndLetsEditingGoOn) {
    std::string skip;
    const std::wstring disk = PreparedFolder("QV_FULL_RECOVERY_FOLDER", skip);
    if (disk.empty()) GTEST_SKIP() << skip;
    const std::wstring folder = disk + L"\\Quillet Vuvod";
    ProgramRun run(disk);
    ASSERT_NO_FATAL_FAILURE(run.OpenEditor());
    run.SetArt("small art");
    ASSERT_TRUE(WaitFor([&] { return CopiesIn(folder).size() == 1; }, 10));
    const std::wstring good = CopiesIn(folder)[0];
    ASSERT_TRUE(WaitFor([&] { return ReadCopy(good) && ReadCopy(good)->art == "small art"; }, 5));
    const std::string before = ReadBytes(good);

    run.SetArt(LargeArt(400 << 10));  // more than the disk holds
    EXPECT_TRUE(WaitFor([&] { return run.Panel3() == "unsaved art not kept: disk full"; }, 10))
        << run.Panel3();
    run.Type("more");
    EXPECT_EQ(run.Art().substr(run.Art().size() - 4), "more") << "editing stopped";
    run.End();
    EXPECT_EQ(ReadBytes(good), before) << "the last good copy changed";
    EXPECT_EQ(CopiesIn(folder).size(), 1u);
    EXPECT_TRUE(CopiesIn(folder, true).empty()) << "a temporary file was left";
}

// A read-only disk, holding a copy from an earlier run: the copy is still
// offered and recovered, the status bar says once that nothing new can be
// kept, and the folder is left exactly as it was.
TEST_F(Recovery, AReadOnlyFolderIsSaidOnceAndLeftAsItWas) {
    std::string skip;
    const std::wstring disk = PreparedFolder("QV_READ_ONLY_RECOVERY_FOLDER", skip);
    if (disk.empty()) GTEST_SKIP() << skip;
    const std::wstring folder = disk + L"\\Quillet Vuvod";
    const std::vector<std::wstring> before = CopiesIn(folder);
    ASSERT_EQ(before.size(), 1u) << "recovery_test.sh puts one copy there";
    const std::string kept = ReadBytes(before[0]);

    ProgramRun run(disk);
    ASSERT_NO_FATAL_FAILURE(run.OpenEditor());
    EXPECT_TRUE(
        WaitFor([&] { return run.Panel3().find(" kept: File, Recover") != std::string::npos; }, 10))
        << run.Panel3();
    run.SetArt("new art");
    EXPECT_TRUE(
        WaitFor([&] { return run.Panel3() == "unsaved art not kept: folder not writable"; }, 10))
        << run.Panel3();
    run.Type("!");
    EXPECT_EQ(run.Art(), "new art!");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(run.Panel3(), "unsaved art not kept: folder not writable") << "said once";
    // The copy from before is still there to recover (it cannot be claimed
    // on a read-only disk, and the user is told).
    run.End();
    EXPECT_EQ(CopiesIn(folder), before);
    EXPECT_EQ(ReadBytes(before[0]), kept);
}

}  // namespace
}  // namespace qv::test
