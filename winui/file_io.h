// Reads and writes of art files. Paths are wide (any file name); contents are
// bytes, unchanged. Every failure is a FileError. Only plain files are read,
// never more than a known bound, so a device, a pipe or a file that keeps
// growing cannot hold the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace qv {

// Why a file could not be read or written: the system's error code.
// Reads give ERROR_FILE_TOO_LARGE for a file beyond their bound and
// ERROR_BAD_FILE_TYPE for one that is not a plain file (a device, a pipe).
struct FileError {
    unsigned long code = 0;
    // A write in place failed after it had begun: the target may now hold
    // part of the new contents.
    bool targetChanged = false;

    // The system's sentence for the code, without a trailing line end.
    std::wstring Sentence() const;
};

// What a file operation gives back: its value, or the FileError that
// stopped it.
template <typename T>
using FileResult = Result<T, FileError>;

// What a finished write gives back.
struct Written {
    bool operator==(const Written&) const = default;
};

// The most bytes an art file may have. Art is a few kilobytes; a file beyond
// this is no art, and would hold the editor's text box for minutes.
inline constexpr std::size_t kMostArtFileBytes = std::size_t{64} << 20;

// The file's bytes, when it is a plain file of at most `most` bytes. A file
// that turns out longer while it is read is refused as well.
[[nodiscard]] FileResult<std::string> ReadFileBytes(const std::wstring& path,
                                                    std::size_t most = kMostArtFileBytes);

// The start of a file, and how much there is of it.
struct FileStart {
    std::string bytes;
    std::uint64_t fileBytes = 0;  // the file's size, as far as it is known
    bool whole = false;           // `bytes` is the whole file
};

// At most the first `most` bytes of a plain file.
[[nodiscard]] FileResult<FileStart> ReadFileStart(const std::wstring& path, std::size_t most);

// Writes `bytes` to `path` through a temporary file beside it that then
// replaces the target, so a failure leaves the target as it was and removes
// the temporary file. The temporary file is named after the target
// (TemporaryPathFor), so that one a killed save leaves behind says what it
// is; a save that succeeds removes such leftovers of its target. A read-only target is refused, as
// Windows refuses it. When the folder lets no new file be made but the target may be written, the
// target is written in place instead, its growth first, so that a full disk stops the write before
// an old byte has changed; a failure after that is reported with `targetChanged` set.
[[nodiscard]] FileResult<Written> WriteFileSafely(const std::wstring& path, std::string_view bytes);

// The name of a temporary file of a save of `path`: beside it, its name with
// ".~qv", four hex digits of `number` and ".tmp" after it
// ("C:\art\house.txt.~qv1a2b.tmp"); a name too long for a folder entry is
// cut before the mark.
std::wstring TemporaryPathFor(const std::wstring& path, unsigned number);

}  // namespace qv
