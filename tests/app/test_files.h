// Scratch files for the tests: a fresh folder per test and whole-file reads.
#pragma once

#include <string>

namespace qvtest {

// A new empty folder under the system's temporary folder, removed with its
// files when the object goes away.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::wstring& Path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

void WriteBytes(const std::wstring& path, const std::string& bytes);
std::string ReadBytes(const std::wstring& path);  // empty when missing
bool FileExists(const std::wstring& path);
// Names of the files in `folder`.
int CountFiles(const std::wstring& folder);

}  // namespace qvtest
