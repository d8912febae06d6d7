// Scratch files for the tests: a fresh folder tree per test, and whole-file
// reads and writes that bypass the code under test.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv::test {

// A new empty folder under the system's temporary folder, removed with
// everything in it when the object goes away.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, without a trailing backslash.
    std::wstring Path() const { return root_.wstring(); }
    // A path inside the folder ("a\\b.txt" reaches into subfolders).
    std::wstring File(const std::wstring& relative) const { return (root_ / relative).wstring(); }

    void AddFolder(const std::wstring& relative) const;
    void AddFile(const std::wstring& relative, std::string_view bytes) const;

private:
    std::filesystem::path root_;
};

// Writes `bytes` to `path`, replacing it; throws when it cannot.
void WriteBytes(const std::wstring& path, std::string_view bytes);
// The file's bytes; empty when it cannot be read.
std::string ReadBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// How many entries `folder` holds.
int CountFiles(const std::wstring& folder);

}  // namespace qv::test
