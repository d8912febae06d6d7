// The user's settings files: small text files in the user's own
// application-data folder, %APPDATA%\Quillet Vuvod\, each written whole
// through WriteFileSafely (a failed write leaves the old file) and read only
// up to kMostSettingsBytes.
#pragma once

#include <cstddef>
#include <string>

#include "winui/file_io.h"

namespace qv {

// A settings file is a few lines; anything longer is not ours.
inline constexpr std::size_t kMostSettingsBytes = std::size_t{64} << 10;

// The path of the settings file `name` (such as L"irc.txt"); empty when the
// system names no application-data folder.
std::wstring SettingsFilePath(const std::wstring& name);

// The file's bytes, as ReadFileBytes reads them, at most kMostSettingsBytes.
[[nodiscard]] FileResult<std::string> ReadSettingsFile(const std::wstring& name);

// Writes the file whole (creating the folder first when it is missing).
[[nodiscard]] FileResult<Written> WriteSettingsFile(const std::wstring& name,
                                                    std::string_view bytes);

}  // namespace qv
