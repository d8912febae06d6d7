// A small folder tree of art files in the temporary folder, removed again
// when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv::testing {

class FixtureTree {
public:
    FixtureTree();
    ~FixtureTree();
    FixtureTree(const FixtureTree&) = delete;
    FixtureTree& operator=(const FixtureTree&) = delete;

    // The tree's top folder, without a trailing backslash.
    std::wstring Root() const { return root_.wstring(); }
    std::wstring PathOf(const std::wstring& relative) const { return (root_ / relative).wstring(); }

    void AddFolder(const std::wstring& relative) const;
    void AddFile(const std::wstring& relative, std::string_view bytes) const;

private:
    std::filesystem::path root_;
};

// Writes `bytes` to `path`, replacing it.
void WriteBytes(const std::wstring& path, std::string_view bytes);

// The file's bytes ("" when it cannot be read).
std::string ReadBytes(const std::wstring& path);

}  // namespace qv::testing
