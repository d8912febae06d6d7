/*
 * Lists one folder's subfolders or its files in a single FindFirstFileExW/FindNextFileW pass,
 * filtered on the directory attribute, and sorts the names by the user's locale. IsFolder checks
 * the attributes of one path. A search that fails gives an empty list rather than an error.
 */
#include "app/browser/folder_scan.h"

#include <windows.h>

#include <algorithm>

#include "app/browser/dir_list.h"
#include "winui/handles.h"

namespace qv {
namespace {

bool IsDotEntry(const wchar_t* name) {
    // Drops only the exact names "." and ".."; names that merely start with dots, such as "..a",
    // are kept.
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Every entry of the folder matching *.* whose folder-ness is `folders`.
std::vector<std::wstring> ListEntries(const std::wstring& folder, bool folders) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const std::wstring pattern = JoinPath(folder, L"*.*");
    FindHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    // A folder that cannot be opened, or has nothing matching, gives the empty vector.
    if (!search) return names;
    do {
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder == folders && !IsDotEntry(found.cFileName))
            names.emplace_back(found.cFileName);
    } while (FindNextFileW(search.get(), &found));
    SortNames(names);
    return names;
}

}  // namespace

void SortNames(std::vector<std::wstring>& names) {
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        // With NORM_IGNORECASE, "a" and "A" compare equal, and std::sort does not keep the order
        // of equal names.
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(),
                              static_cast<int>(a.size()), b.c_str(),
                              static_cast<int>(b.size())) == CSTR_LESS_THAN;
    });
}

std::vector<std::wstring> ListSubfolders(const std::wstring& folder) {
    return ListEntries(folder, true);
}

std::vector<std::wstring> ListFiles(const std::wstring& folder) {
    return ListEntries(folder, false);
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A path that does not exist, or whose attributes cannot be read, counts as not a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace qv
