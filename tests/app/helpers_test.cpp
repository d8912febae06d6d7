// The shared helpers: keeping a window on the screen, the status counts, the
// text box's code page 1252 crossing, and whole-file reads and writes.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>

#include "app/status_counts.h"
#include "tests/support/edit_box.h"
#include "tests/support/scratch_folder.h"
#include "winui/file_io.h"
#include "winui/text_box.h"
#include "winui/window_moves.h"

namespace qv::test {
namespace {

using qv::ScreenBox;

// A window box as it was dropped, and the box KeepOnScreen must return for it on the test's
// screen; the braces give left, top, width, height in that order.
struct DropCase {
    const char* what;
    ScreenBox dropped;
    ScreenBox expected;
};

// A box past an edge is moved back by the overhang: 1100 + 300 = 1400 passes 1280, so left becomes
// 1280 - 300 = 980. A box wider than the screen is right-aligned (1280 - 1500 = -220) when dropped
// at 0 or to the right, but only pulled to 0 when its left is off the left. A box taller than the
// screen and off the top is pulled to 0.
TEST(KeepOnScreen, PullsWindowsBackOntoTheScreen) {
    constexpr int kW = 1280, kH = 1000;
    const DropCase cases[] = {
        {"left edge off the left", {-50, 100, 300, 200}, {0, 100, 300, 200}},
        {"top off the top", {100, -7, 300, 200}, {100, 0, 300, 200}},
        {"bottom off the bottom", {100, 900, 300, 200}, {100, 800, 300, 200}},
        {"right off the right", {1100, 100, 300, 200}, {980, 100, 300, 200}},
        {"exactly on the right and bottom edges", {980, 800, 300, 200}, {980, 800, 300, 200}},
        {"wholly on the screen", {10, 20, 300, 200}, {10, 20, 300, 200}},
        {"wider than the screen, at 0", {0, 0, 1500, 200}, {-220, 0, 1500, 200}},
        {"wider than the screen, to the right", {40, 0, 1500, 200}, {-220, 0, 1500, 200}},
        {"wider than the screen, off the left", {-40, 0, 1500, 200}, {0, 0, 1500, 200}},
        {"taller than the screen, off the top", {0, -5, 300, 1200}, {0, 0, 300, 1200}},
    };
    // Each field is checked on its own, so a failure names the field that differs along with the
    // case.
    for (const DropCase& c : cases) {
        const ScreenBox got = qv::KeepOnScreen(c.dropped, kW, kH);
        EXPECT_EQ(got.left, c.expected.left) << c.what;
        EXPECT_EQ(got.top, c.expected.top) << c.what;
        EXPECT_EQ(got.width, c.expected.width) << c.what;
        EXPECT_EQ(got.height, c.expected.height) << c.what;
    }
}

// A line ends at CR LF, a lone CR or a lone LF, as the art view has it.
TEST(StatusCounts, CountsLineEndsAndEveryByte) {
    struct Case {
        std::string art;
        const char* lines;
        const char* chars;
    };
    // Lone CR, lone LF and CR LF each end a line, and lines are ends plus one. "\r\r\n\n\r\n" has
    // CR, CR LF, LF, CR LF: four ends, five lines, six bytes. In "a\n\rb" the LF CR is two ends,
    // not a pair. The chars panel puts two spaces before the count.
    const Case cases[] = {
        {"", "lines : 1", "chars :  0"},
        {"ab\r\n", "lines : 2", "chars :  4"},
        {"\n\n\n", "lines : 4", "chars :  3"},
        {"a\rb\rc", "lines : 3", "chars :  5"},
        {"\r\r\n\n\r\n", "lines : 5", "chars :  6"},
        {"a\n\rb", "lines : 3", "chars :  4"},
        {"x\r\ny\r\nz", "lines : 3", "chars :  7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::LinesPanelText(c.art), c.lines) << c.art.size();
        EXPECT_EQ(qv::CharsPanelText(c.art), c.chars) << c.art.size();
    }
    // The version text is compared byte for byte, so its last byte is the raw code page 1252 byte
    // 0xB2, not a UTF-8 sequence.
    EXPECT_EQ(qv::kVersionPanelText, "quillet ascii version : beta\xB2");
}

// Every byte from 1 to 0xFF once; byte 0 is left out because a window's text ends at its first
// NUL.
std::string AllBytes() {
    std::string bytes;
    for (int b = 1; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

// A fresh hidden popup EDIT box for each test, with no parent, destroyed in TearDown.
class TextBox : public ::testing::Test {
protected:
    void SetUp() override {
        box_ = ::CreateWindowExW(0, L"EDIT", L"",
                                 WS_POPUP | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL, 0, 0,
                                 200, 100, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(box_, nullptr);
        // Without this, the 200,000-byte text in HoldsMoreThanTheDefaultLimit would be cut short.
        LiftBoxLimit(box_);
    }
    void TearDown() override { ::DestroyWindow(box_); }
    HWND box_ = nullptr;
};

TEST_F(TextBox, EveryByteComesBackUnchanged) {
    const std::string bytes = AllBytes();
    qv::SetBoxText(box_, bytes);
    EXPECT_EQ(qv::GetBoxText(box_), bytes);
    // The five bytes without a character in the code page travel as the
    // C1 controls of the same value.
    for (unsigned char b : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        qv::SetBoxText(box_, std::string(1, static_cast<char>(b)));
        wchar_t wide[4] = {};
        ::GetWindowTextW(box_, wide, 4);
        EXPECT_EQ(static_cast<unsigned>(wide[0]), b);
        EXPECT_EQ(qv::GetBoxText(box_), std::string(1, static_cast<char>(b)));
    }
    // The undoable path must carry all 255 bytes as the plain setter does.
    ReplaceBoxTextUndoable(box_, bytes);
    EXPECT_EQ(qv::GetBoxText(box_), bytes);
}

TEST_F(TextBox, ReplacementsAreUndoable) {
    qv::SetBoxText(box_, "xyz");
    ::SendMessageW(box_, EM_EMPTYUNDOBUFFER, 0, 0);
    ReplaceBoxTextUndoable(box_, "");
    EXPECT_EQ(qv::GetBoxText(box_), "");
    ::SendMessageW(box_, EM_UNDO, 0, 0);
    EXPECT_EQ(qv::GetBoxText(box_), "xyz");
    ::SendMessageW(box_, EM_EMPTYUNDOBUFFER, 0, 0);
    ReplaceBoxTextUndoable(box_, "new \xAF art");
    EXPECT_EQ(qv::GetBoxText(box_), "new \xAF art");
    ::SendMessageW(box_, EM_UNDO, 0, 0);
    EXPECT_EQ(qv::GetBoxText(box_), "xyz");

    ::SendMessageW(box_, EM_SETSEL, 1, 2);
    ReplaceBoxSelection(box_, "\xA6\xA6");
    EXPECT_EQ(qv::GetBoxText(box_), "x\xA6\xA6z");
    DWORD start = 0, end = 0;
    ::SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 3u);
}

TEST_F(TextBox, HoldsMoreThanTheDefaultLimit) {
    const std::string big(200000, 'q');
    qv::SetBoxText(box_, big);
    EXPECT_EQ(qv::GetBoxText(box_).size(), big.size());
}

// An empty file reads as an empty string, not as a failure.
TEST(FileIo, ReadsWholePlainFilesOnly) {
    ScratchFolder folder;
    const std::wstring path = folder.File(L"art.txt");
    WriteBytes(path, AllBytes());
    EXPECT_EQ(qv::ReadFileBytes(path), AllBytes());
    WriteBytes(path, "");
    EXPECT_EQ(qv::ReadFileBytes(path), std::string());

    struct Case {
        std::wstring path;
        // Zero accepts any failure; otherwise both reads must report this exact code.
        unsigned long error;  // 0: any
    };
    const Case cases[] = {
        {folder.File(L"missing.txt"), 0},
        {folder.Path(), 0},                       // a folder does not open as a file
        {L"NUL", ERROR_BAD_FILE_TYPE},            // the null device
        {L"Z:\\dev\\zero", ERROR_BAD_FILE_TYPE},  // endless; through Wine's drive Z:
        {L"Z:\\dev\\urandom", ERROR_BAD_FILE_TYPE},
    };
    for (const Case& c : cases) {
        // The /dev entries exist only through Wine's drive Z:, so elsewhere those cases are
        // skipped.
        if (c.path.starts_with(L"Z:\\dev") && !FileExists(c.path)) continue;  // not under Wine
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        const auto whole = qv::ReadFileBytes(c.path);
        // The preview read must refuse the same paths as the whole read.
        const auto start = qv::ReadFileStart(c.path, 10);
        ASSERT_FALSE(whole);
        ASSERT_FALSE(start);
        if (c.error == 0) continue;
        EXPECT_EQ(whole.Error().code, c.error);
        EXPECT_EQ(start.Error().code, c.error);
    }
}

// A file beyond the bound is refused without being read, and a preview
// takes only its start; the file is made sparse, so it costs no disk.
TEST(FileIo, ReadsNoMoreThanTheBound) {
    ScratchFolder folder;
    const std::wstring path = folder.File(L"large.txt");
    WriteBytes(path, "start of a large file");
    {
        HANDLE file =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end{};
        // Moving the end one byte past kMostArtFileBytes grows the file without writing the new
        // range, so the bound is passed cheaply.
        end.QuadPart = static_cast<LONGLONG>(qv::kMostArtFileBytes) + 1;
        ASSERT_TRUE(::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file));
        ::CloseHandle(file);
    }
    const auto whole = qv::ReadFileBytes(path);
    ASSERT_FALSE(whole);
    EXPECT_EQ(whole.Error().code, static_cast<unsigned long>(ERROR_FILE_TOO_LARGE));

    // The preview takes only the first five bytes. It reports whole false and the file's true
    // size.
    const auto start = qv::ReadFileStart(path, 5);
    ASSERT_TRUE(start);
    EXPECT_FALSE(start->whole);
    EXPECT_EQ(start->bytes, "start");
    EXPECT_EQ(start->fileBytes, qv::kMostArtFileBytes + 1);

    // Exactly at the bound: whole.
    WriteBytes(path, "12345");
    // With the file exactly five bytes long, a bound of five counts as whole, so the bound is
    // inclusive. A bound of four refuses the same file.
    const auto exact = qv::ReadFileStart(path, 5);
    ASSERT_TRUE(exact);
    EXPECT_TRUE(exact->whole);
    EXPECT_EQ(exact->bytes, "12345");
    EXPECT_EQ(qv::ReadFileBytes(path, 5), std::string("12345"));
    EXPECT_FALSE(qv::ReadFileBytes(path, 4));
}

TEST(FileIo, WritesReplaceTheWholeFile) {
    ScratchFolder folder;
    const std::wstring path = folder.File(L"art.txt");
    WriteBytes(path, std::string(1000, 'o'));
    EXPECT_TRUE(qv::WriteFileSafely(path, "new"));
    EXPECT_EQ(ReadBytes(path), "new");
    // One file left means the replacement went through a temporary that was renamed over the
    // target or removed.
    EXPECT_EQ(CountFiles(folder.Path()), 1);  // no temporary left behind
}

// A save killed between writing its temporary file and renaming it leaves
// that file behind: it is named after the file it was to become, and the
// next save of that file removes it, and only what is its own.
TEST(FileIo, TemporaryFilesAreNamedAfterTheirTargetAndLeftoversGo) {
    // The temporary name is the target's name plus ".~qv", the low four hex digits of the number
    // in lower case, and ".tmp". So 0x12345 gives "2345".
    EXPECT_EQ(qv::TemporaryPathFor(L"C:\\art\\house.txt", 0x1a2b),
              L"C:\\art\\house.txt.~qv1a2b.tmp");
    EXPECT_EQ(qv::TemporaryPathFor(L"house.txt", 0x12345), L"house.txt.~qv2345.tmp");
    const std::wstring longName(250, L'x');
    // "D:\\" plus 250 characters has its name cut to 243 characters, so the 12-character suffix
    // still fits.
    EXPECT_EQ(qv::TemporaryPathFor(L"D:\\" + longName, 0xbeef),
              L"D:\\" + longName.substr(0, 243) + L".~qvbeef.tmp");

    ScratchFolder folder;
    const std::wstring house = folder.File(L"house.txt");
    WriteBytes(house, "old art\r\n");
    const std::wstring ours[] = {qv::TemporaryPathFor(house, 0x1a2b),
                                 qv::TemporaryPathFor(house, 0)};
    // These names only resemble the target's leftovers: a further extension, another target, no
    // prefix, non-hex digits, five digits. The save must keep them all.
    const std::wstring others[] = {
        folder.File(L"house.txt.~qv1a2b.tmp.bak"), folder.File(L"other.txt.~qv1a2b.tmp"),
        folder.File(L"qv1a2b.tmp"), folder.File(L"house.txt.~qvzzzz.tmp"),
        folder.File(L"house.txt.~qv12345.tmp")};
    for (const std::wstring& path : ours) WriteBytes(path, "half a save");
    for (const std::wstring& path : others) WriteBytes(path, "someone else's");
    // One that a save elsewhere is still writing: held open without sharing.
    const std::wstring writing = qv::TemporaryPathFor(house, 0xbeef);
    WriteBytes(writing, "being written");
    // Opened with no sharing, this temporary cannot be removed. The save must pass it over and
    // still succeed.
    HANDLE held =
        ::CreateFileW(writing.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    EXPECT_TRUE(qv::WriteFileSafely(house, "new art\r\n"));
    ::CloseHandle(held);
    EXPECT_EQ(ReadBytes(house), "new art\r\n");
    for (const std::wstring& path : ours) EXPECT_FALSE(FileExists(path));
    for (const std::wstring& path : others) EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(FileExists(writing));
    // Besides the kept names, two files remain: the target and the temporary that was held open.
    EXPECT_EQ(CountFiles(folder.Path()), 2 + static_cast<int>(std::size(others)));

    // A name so long that the temporary's is cut.
    const std::wstring longPath = folder.File(longName);
    // A leftover for a long target is found under the same cut name that TemporaryPathFor gives.
    WriteBytes(qv::TemporaryPathFor(longPath, 7), "half a save");
    EXPECT_TRUE(qv::WriteFileSafely(longPath, "art"));
    EXPECT_EQ(ReadBytes(longPath), "art");
    EXPECT_FALSE(FileExists(qv::TemporaryPathFor(longPath, 7)));
}

TEST(FileIo, FailedWritesSayWhyAndLeaveNoTrace) {
    ScratchFolder folder;
    const auto written = qv::WriteFileSafely(folder.File(L"no such folder\\art.txt"), "abc");
    ASSERT_FALSE(written);
    EXPECT_FALSE(written.Error().Sentence().empty());
    // Failing before any write, the error says the target was not touched, and no file is made in
    // the folder.
    EXPECT_FALSE(written.Error().targetChanged);
    EXPECT_EQ(CountFiles(folder.Path()), 0);

    // A target held open without sharing keeps its content, and the
    // temporary goes away.
    const std::wstring locked = folder.File(L"locked.txt");
    WriteBytes(locked, "old art");
    // No sharing, so the save cannot replace the target. A count of one shows its temporary was
    // removed afterwards.
    HANDLE held =
        ::CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto overLocked = qv::WriteFileSafely(locked, "new art");
    ASSERT_FALSE(overLocked);
    EXPECT_FALSE(overLocked.Error().Sentence().empty());
    ::CloseHandle(held);
    EXPECT_EQ(ReadBytes(locked), "old art");
    EXPECT_EQ(CountFiles(folder.Path()), 1);

    // A read-only target is refused as Windows refuses it, and stays
    // read-only and as it was.
    const std::wstring readOnly = folder.File(L"read-only.txt");
    WriteBytes(readOnly, "kept art");
    ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto refused = qv::WriteFileSafely(readOnly, "new art");
    ASSERT_FALSE(refused);
    // The refusal carries the system's read-only code, and the file keeps both its content and its
    // read-only attribute.
    EXPECT_EQ(refused.Error().code, static_cast<unsigned long>(ERROR_FILE_READ_ONLY));
    EXPECT_EQ(ReadBytes(readOnly), "kept art");
    EXPECT_TRUE(::GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(CountFiles(folder.Path()), 2);
}

}  // namespace
}  // namespace qv::test
