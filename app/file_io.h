// Whole-file reads and writes of art files. Paths are wide (any file name);
// contents are bytes, unchanged. Every failure is a FileError.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace qv {

// Why a file could not be read or written: the system's error code.
struct FileError {
    unsigned long code = 0;

    // The system's sentence for the code, without a trailing line end.
    std::wstring Sentence() const;
};

// What a file operation gives back: its value, or the FileError that
// stopped it.
template <typename T>
class [[nodiscard]] FileResult {
public:
    FileResult(T value) : outcome_(std::move(value)) {}
    FileResult(FileError error) : outcome_(error) {}

    explicit operator bool() const { return std::holds_alternative<T>(outcome_); }
    const T& operator*() const { return std::get<T>(outcome_); }
    T& operator*() { return std::get<T>(outcome_); }
    const T* operator->() const { return &std::get<T>(outcome_); }
    const FileError& Error() const { return std::get<FileError>(outcome_); }

    friend bool operator==(const FileResult& result, const T& value) {
        return result && *result == value;
    }

private:
    std::variant<T, FileError> outcome_;
};

// What a finished write gives back.
struct Written {
    bool operator==(const Written&) const = default;
};

// The file's bytes.
[[nodiscard]] FileResult<std::string> ReadFileBytes(const std::wstring& path);

// Writes `bytes` to `path` through a temporary file beside it, then replaces
// the target, so a failure never leaves a half-written or emptied file.
[[nodiscard]] FileResult<Written> WriteFileAtomically(const std::wstring& path,
                                                      std::string_view bytes);

}  // namespace qv
