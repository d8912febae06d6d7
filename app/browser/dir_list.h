// What the browser's directory list shows for a folder: the chain of folders
// from the drive's root down to the current folder (shown open, each one
// step further indented), then the current folder's subfolders (shown
// closed, one step further in). Pure functions over path strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct DirListEntry {
    std::wstring name;  // the text shown: the root as "C:\", else the folder's own name
    std::wstring path;  // the folder that opening this entry makes current
    int level;          // indentation steps from the left edge
    bool open;          // on the chain from the root to the current folder

    bool operator==(const DirListEntry&) const = default;
};

// Length of the root part of `path`: "C:\" and "C:" give their own length,
// "\\server\share\dir" gives the length of "\\server\share\", a path that
// starts with one backslash gives 1; 0 when the path has no root.
std::size_t PathRootLength(std::wstring_view path);

// The folder without trailing backslashes, except that a root keeps (or
// gets) its one: "C:\a\" -> "C:\a", "C:" -> "C:\".
std::wstring NormalizeFolder(std::wstring_view folder);

// folder, a backslash and name; no second backslash when folder already
// ends with one (as a drive's root does).
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// The directory list's entries for `current`: the root, every folder down to
// `current`, then `children` (the subfolder names of `current`, already in
// the order to show) one level deeper.
std::vector<DirListEntry> DirListEntries(std::wstring_view current,
                                         const std::vector<std::wstring>& children);

// Index of the current folder among DirListEntries' entries: the last open one.
std::size_t CurrentEntryIndex(const std::vector<DirListEntry>& entries);

}  // namespace qv
