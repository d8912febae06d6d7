#include "tests/browser/fixture_tree.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>

namespace qv::testing {

FixtureTree::FixtureTree() {
    static std::atomic<int> counter{0};
    root_ = std::filesystem::temp_directory_path() /
            (L"qv-browser-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

FixtureTree::~FixtureTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void FixtureTree::AddFolder(const std::wstring& relative) const {
    std::filesystem::create_directories(root_ / relative);
}

void FixtureTree::AddFile(const std::wstring& relative, std::string_view bytes) const {
    WriteBytes(PathOf(relative), bytes);
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qv::testing
