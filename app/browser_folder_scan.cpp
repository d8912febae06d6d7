/*
 * Reads one folder's entries for the browser. ListEntries runs one FindFirstFileExW search over
 * "*.*", keeps the entries whose directory bit matches the request, drops "." and "..", and sorts
 * the rest by locale without regard to case. A local owner class holds the search handle and
 * closes it on every return path. ListSubfolders and ListFiles are the two filtered views, and
 * IsFolder checks the attributes of one path.
 */
#include "app/browser_folder_scan.h"

#include <windows.h>

#include <algorithm>

#include "app/browser_dir_list.h"

namespace qv {
namespace {

// Owns a FindFirstFile search handle.
class FindHandle {
public:
    // Takes the handle exactly as returned, INVALID_HANDLE_VALUE included; the destructor then
    // skips closing that value.
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) FindClose(handle_);
    }
    // Copying is deleted so that two owners never close the same search.
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

bool IsDotEntry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Every entry of the folder matching *.* whose folder-ness is `folders`.
std::vector<std::wstring> ListEntries(const std::wstring& folder, bool folders) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const std::wstring pattern = JoinPath(folder, L"*.*");
    FindHandle search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH));
    // A search that fails to open returns no names rather than an error.
    if (!search.Valid()) return names;
    do {
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // ".hidden" and "..a" pass this filter; only the exact "." and ".." are left out.
        if (isFolder == folders && !IsDotEntry(found.cFileName)) names.emplace_back(found.cFileName);
    } while (FindNextFileW(search.Get(), &found));
    SortNames(names);
    return names;
}

}  // namespace

void SortNames(std::vector<std::wstring>& names) {
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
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
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled
    // out before that bit is tested.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace qv
