/*
 * Places settings files under the roaming application-data folder and reads and writes them
 * through ReadFileBytes and WriteFileSafely, making the program's folder on a write when it is
 * missing.
 */
#include "winui/settings_file.h"

#include <windows.h>
// The header below needs windows.h first.
#include <shlobj.h>

#include "winui/handles.h"

namespace qv {

std::wstring SettingsFilePath(const std::wstring& name) {
    PWSTR folder = nullptr;
    const HRESULT found = ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder);
    // Owns the string SHGetKnownFolderPath allocated, so it is freed on each return below.
    const CoTaskMemory owned(folder);  // set on failure too, or null
    if (FAILED(found) || !folder) return {};
    return std::wstring(folder) + L"\\Quillet Vuvod\\" + name;
}

FileResult<std::string> ReadSettingsFile(const std::wstring& name) {
    const std::wstring path = SettingsFilePath(name);
    if (path.empty()) return FileError{ERROR_PATH_NOT_FOUND};
    return ReadFileBytes(path, kMostSettingsBytes);
}

FileResult<Written> WriteSettingsFile(const std::wstring& name, std::string_view bytes) {
    const std::wstring path = SettingsFilePath(name);
    if (path.empty()) return FileError{ERROR_PATH_NOT_FOUND};
    // The folder is the path up to its last backslash; CreateDirectoryW makes only that one level,
    // and ERROR_ALREADY_EXISTS counts as success.
    const std::wstring folder = path.substr(0, path.rfind(L'\\'));
    if (!::CreateDirectoryW(folder.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return FileError{::GetLastError()};
    return WriteFileSafely(path, bytes);
}

}  // namespace qv
