// Reads and writes of art files. Paths are wide (any file name); contents are
// bytes, unchanged. Only plain files are read, never more than a known bound,
// so a device, a pipe or a file that keeps growing cannot hold the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// The most bytes an art file may have. Art is a few kilobytes; a file beyond
// this is no art, and would hold the editor's text box for minutes.
inline constexpr std::size_t kMostArtFileBytes = std::size_t{64} << 20;

// What a read found.
struct FileRead {
    enum class Outcome {
        Read,           // `bytes` holds the file, or its start (see `whole`)
        Unreadable,     // no such file, no access, or a read failed
        NotAPlainFile,  // a device, a pipe or a folder
        TooLarge,       // more than the bound given; nothing was read
    };
    Outcome outcome = Outcome::Unreadable;
    std::string bytes;
    std::uint64_t fileBytes = 0;  // the file's size, as far as it is known
    bool whole = false;           // `bytes` is the whole file
};

// The whole file, when it is a plain file of at most `most` bytes. A file
// that turns out longer while it is read is refused as TooLarge as well.
[[nodiscard]] FileRead ReadWholeFile(const std::wstring& path,
                                     std::size_t most = kMostArtFileBytes);

// At most the first `most` bytes of a plain file; `whole` says whether that
// was all of it.
[[nodiscard]] FileRead ReadFileStart(const std::wstring& path, std::size_t most);

// Where NUL bytes sit in a text; the editor's text box cannot hold them.
struct NulBytes {
    std::size_t count = 0;
    std::size_t firstOffset = 0;  // 0-based; meaningful when count > 0
    std::size_t firstLine = 0;    // 1-based, lines ended by LF
};
NulBytes FindNulBytes(std::string_view bytes);

// Why a write failed, in words for the user; empty `why` when it did not.
struct WriteFailure {
    std::wstring why;
    bool fileTouched = false;  // the target itself may now hold part of the new contents
    explicit operator bool() const { return !why.empty(); }
};

// Writes `bytes` to `path` through a temporary file beside it that then
// replaces the target, so a failure leaves the target as it was and removes
// the temporary file. A read-only target is refused, as Windows refuses it.
// When the folder lets no new file be made but the target may be written,
// the target is written in place instead, its growth first, so that a full
// disk stops the write before an old byte has changed; a failure after that
// is reported with `fileTouched` set.
[[nodiscard]] WriteFailure WriteFileSafely(const std::wstring& path, std::string_view bytes);

}  // namespace qv
