// Whole-file reads and writes of art files. Paths are wide (any file name);
// contents are bytes, unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The file's bytes, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const std::wstring& path);

// Writes `bytes` to `path` through a temporary file beside it, then replaces
// the target, so a failure never leaves a half-written or emptied file.
// Returns an empty string on success, else a sentence saying why it failed.
std::wstring WriteFileAtomically(const std::wstring& path, std::string_view bytes);

}  // namespace qv
