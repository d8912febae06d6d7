// Saving where the system says no: on a full disk, and into a folder that
// lets no new file be made. file_limits_test.sh prepares both on the Linux
// side (a small tmpfs; a folder of mode 555, seen by a user other than root)
// and names them in QV_FULL_DISK_FOLDER and QV_NO_CREATE_FOLDER, or says in
// QV_FULL_DISK_SKIP and QV_NO_CREATE_SKIP why it could not.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/scratch_folder.h"
#include "winui/file_io.h"

namespace qv::test {
namespace {

// The folder named by `variable`, or empty after the reason for skipping.
std::wstring FolderFrom(const char* variable, const char* skipVariable, std::string& skip) {
    if (const char* folder = std::getenv(variable))
        return std::wstring(folder, folder + std::strlen(folder));
    const char* why = std::getenv(skipVariable);
    skip = why ? why : std::string("run by file_limits_test.sh, which prepares the folder");
    return {};
}

// More bytes than the disk holding `folder` has free, with `reused` bytes
// of a file that is overwritten.
std::string MoreThanFits(const std::wstring& folder, std::size_t reused = 0) {
    ULARGE_INTEGER free{};
    EXPECT_TRUE(::GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr));
    EXPECT_LT(free.QuadPart, 16u << 20) << "not a small disk";
    return std::string(static_cast<std::size_t>(free.QuadPart) + reused + (64u << 10), 'x');
}

TEST(SaveOnAFullDisk, FailsWithoutATraceAndTheNextSaveWorks) {
    std::string skip;
    const std::wstring folder = FolderFrom("QV_FULL_DISK_FOLDER", "QV_FULL_DISK_SKIP", skip);
    if (folder.empty()) GTEST_SKIP() << skip;
    const std::wstring path = folder + L"\\art.txt";
    WriteBytes(path, "old art\r\n");
    const int files = CountFiles(folder);

    const auto full = qv::WriteFileSafely(path, MoreThanFits(folder));
    ASSERT_FALSE(full);
    EXPECT_FALSE(full.Error().targetChanged);
    EXPECT_EQ(ReadBytes(path), "old art\r\n");
    EXPECT_EQ(CountFiles(folder), files) << "the temporary file was left behind";

    EXPECT_TRUE(qv::WriteFileSafely(path, "new art\r\n")) << "the disk stayed full";
    EXPECT_EQ(ReadBytes(path), "new art\r\n");
    EXPECT_EQ(CountFiles(folder), files);
}

// The folder holds art.txt (writable) and read-only.txt, and nothing new may
// be made in it; it sits on the small disk when there is one.
TEST(SaveIntoAFolderWithoutCreateRights, WritesTheFileInPlace) {
    std::string skip;
    const std::wstring folder = FolderFrom("QV_NO_CREATE_FOLDER", "QV_NO_CREATE_SKIP", skip);
    if (folder.empty()) GTEST_SKIP() << skip;
    const std::wstring probe = folder + L"\\probe.txt";
    HANDLE made = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (made != INVALID_HANDLE_VALUE) {
        ::CloseHandle(made);
        ::DeleteFileW(probe.c_str());
        GTEST_SKIP() << "the folder lets new files be made (run as root?)";
    }
    const std::wstring path = folder + L"\\art.txt", readOnly = folder + L"\\read-only.txt";
    ASSERT_EQ(CountFiles(folder), 2);

    // Shorter, then longer than what the file held.
    const std::string longer(100000, '\xAF');
    for (const std::string& art : {std::string("new\r\n"), longer}) {
        const auto written = qv::WriteFileSafely(path, art);
        EXPECT_TRUE(written) << (written ? "" : std::to_string(written.Error().code));
        EXPECT_TRUE(ReadBytes(path) == art) << art.size();
    }

    // A read-only file there is refused like anywhere else.
    const std::string kept = ReadBytes(readOnly);
    EXPECT_FALSE(qv::WriteFileSafely(readOnly, "new art"));
    EXPECT_EQ(ReadBytes(readOnly), kept);

    // Contents that do not fit are refused before any byte is changed.
    ULARGE_INTEGER free{};
    if (::GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr) &&
        free.QuadPart < (16u << 20)) {
        const auto full = qv::WriteFileSafely(path, MoreThanFits(folder, longer.size()));
        ASSERT_FALSE(full);
        EXPECT_FALSE(full.Error().targetChanged);
        EXPECT_TRUE(ReadBytes(path) == longer);
    }
    EXPECT_EQ(CountFiles(folder), 2);
}

}  // namespace
}  // namespace qv::test
