/*
 * Gives each test its own folder under the temporary directory and removes it with its contents on
 * destruction. The name joins the process id, the tick count and a process-wide counter, so two
 * scratch folders of one process never share a name. The free functions read, write and count
 * files directly with the standard library and Win32.
 */
#include "tests/support/scratch_folder.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qv::test {

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            (L"qv-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
             std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(counter++));
    // Anything left at that path is cleared first, so create_directories must report that it made
    // the folder; false means it did not.
    std::filesystem::remove_all(root_);
    if (!std::filesystem::create_directories(root_))
        throw std::runtime_error("cannot create scratch folder");
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void ScratchFolder::AddFolder(const std::wstring& relative) const {
    std::filesystem::create_directories(root_ / relative);
}

void ScratchFolder::AddFile(const std::wstring& relative, std::string_view bytes) const {
    WriteBytes(File(relative), bytes);
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so a failure that shows only at flush still sets the state
    // checked next.
    out.close();
    if (!out) throw std::runtime_error("cannot write test file");
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int CountFiles(const std::wstring& folder) {
    std::error_code error;
    int count = 0;
    // Iteration stops quietly at the first error, so a missing folder counts 0.
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    return count;
}

}  // namespace qv::test
