/*
 * Builds the directory list's content from path strings alone, without touching the disk.
 * PathRootLength finds a drive, UNC or single-backslash root, and NormalizeFolder trims trailing
 * separators without eating into that root. DirListEntries then walks the normalized folder one
 * piece at a time, giving each piece a level one deeper and its full path, and adds the children
 * one level below the last piece. CurrentEntryIndex finds the current folder as the end of the run
 * of open entries. Backslash and slash are both accepted as separators.
 */
#include "app/browser/dir_list.h"

namespace qv {
namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Position of the next separator at or after `from`, or the path's length.
std::size_t NextSeparator(std::wstring_view path, std::size_t from) {
    while (from < path.size() && !IsSeparator(path[from])) ++from;
    return from;
}

}  // namespace

std::size_t PathRootLength(std::wstring_view path) {
    if (path.size() >= 2 && path[1] == L':') {
        // "C:\x" gives 3 and "C:x" gives 2, so a drive-relative path keeps only "C:" as its root.
        return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        const std::size_t serverEnd = NextSeparator(path, 2);
        // "\\server" with no share: the whole path counts as the root.
        if (serverEnd == path.size()) return path.size();
        const std::size_t shareEnd = NextSeparator(path, serverEnd + 1);
        // For "\\srv\sh\d" the server ends at 5 and the share at 8, so the root is 9 long with its
        // separator; "\\srv\sh" alone gives 7.
        return shareEnd == path.size() ? shareEnd : shareEnd + 1;
    }
    return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

std::wstring NormalizeFolder(std::wstring_view folder) {
    const std::size_t root = PathRootLength(folder);
    std::size_t end = folder.size();
    while (end > root && IsSeparator(folder[end - 1])) --end;
    std::wstring result(folder.substr(0, end));
    // A bare root such as "C:" gets a backslash added, while "\" and "C:\" already end with one.
    if (end == root && root > 0 && !IsSeparator(result.back())) result += L'\\';
    return result;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    if (path.empty() || !IsSeparator(path.back())) path += L'\\';
    path.append(name);
    return path;
}

std::vector<DirListEntry> DirListEntries(std::wstring_view current,
                                         const std::vector<std::wstring>& children) {
    const std::wstring folder = NormalizeFolder(current);
    const std::size_t rootLength = PathRootLength(folder);
    std::vector<DirListEntry> entries;

    int level = 0;
    std::wstring path;
    if (rootLength > 0) {
        path = folder.substr(0, rootLength);
        // The root's name and path are the same text, such as "C:\"; the root takes level 0, so
        // the folders below it start at 1.
        entries.push_back({path, path, level++, true});
    }
    for (std::size_t start = rootLength; start < folder.size();) {
        const std::size_t end = NextSeparator(folder, start);
        // Skips the empty pieces that doubled separators leave, as in "C:\a\\b".
        if (end > start) {
            const std::wstring_view name = std::wstring_view(folder).substr(start, end - start);
            // When the path has no root (a relative path), the first piece is its own path.
            path = path.empty() ? std::wstring(name) : JoinPath(path, name);
            entries.push_back({std::wstring(name), path, level++, true});
        }
        start = end + 1;
    }
    entries.reserve(entries.size() + children.size());
    for (const std::wstring& child : children) {
        // All children share the level after the last open entry: for "C:\a" the entries are "C:\"
        // at 0, "a" at 1, and each child at 2.
        entries.push_back({child, JoinPath(folder, child), level, false});
    }
    return entries;
}

std::size_t CurrentEntryIndex(const std::vector<DirListEntry>& entries) {
    std::size_t index = 0;
    while (index + 1 < entries.size() && entries[index + 1].open) ++index;
    return index;
}

}  // namespace qv
