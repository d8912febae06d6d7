#include "winui/file_io.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "winui/handles.h"

namespace qv {
namespace {

constexpr DWORD kChunk = 1u << 24;  // 16 MiB per ReadFile/WriteFile call

// The error of the last failed call.
FileError LastError() {
    return FileError{::GetLastError()};
}

// Opens a plain file for reading and tells its size. Devices and pipes are
// refused before anything is read from them.
DWORD OpenPlainFile(const std::wstring& path, FileHandle& file, std::uint64_t& size) {
    file = FileHandle(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return ::GetLastError();
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_BAD_FILE_TYPE;
    size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    return ERROR_SUCCESS;
}

// Reads until `want` bytes are in or the file ends; false when a read fails.
bool ReadUpTo(HANDLE file, std::size_t want, std::uint64_t sizeHint, std::string& bytes) {
    // Room for the size the file tells and one byte more, which finds the end.
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(want, sizeHint + 1)));
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done == want) break;
            // The file is longer than it said (it grows, or tells no size):
            // go on in steps, never past `want`.
            bytes.resize(std::min(want, std::max<std::size_t>(done * 2, 1u << 16)));
        }
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kChunk));
        DWORD got = 0;
        if (!::ReadFile(file, bytes.data() + done, ask, &got, nullptr)) return false;
        if (got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return true;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size(), kChunk));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), want, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool SeekTo(HANDLE file, std::uint64_t offset) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

// The temporary files' names: "<name>.~qv" and four hex digits, ".tmp".
constexpr std::wstring_view kTemporaryMark = L".~qv";
constexpr std::wstring_view kTemporaryEnd = L".tmp";
constexpr std::size_t kTemporaryExtra = kTemporaryMark.size() + 4 + kTemporaryEnd.size();
constexpr std::size_t kLongestName = 255;  // the longest name a folder entry may have

// The folder part of `path` ready for a name to follow ("" for none).
std::wstring FolderPrefix(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos) return path.substr(0, slash + 1);
    if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2);
    return {};
}

// The start of the temporary files' names for the file at `path`: its name,
// cut where the whole would be longer than a name may be, and the mark.
std::wstring TemporaryStem(const std::wstring& path) {
    const std::wstring folder = FolderPrefix(path);
    std::wstring name = path.substr(folder.size());
    if (name.size() + kTemporaryExtra > kLongestName) name.resize(kLongestName - kTemporaryExtra);
    return name + std::wstring(kTemporaryMark);
}

bool IsHexDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f');
}

// Removes what a save of `path` that was cut short (the program killed
// between writing and renaming) left beside it. A temporary file that
// another save still writes is held open without sharing, so it stays.
void RemoveLeftovers(const std::wstring& path) {
    const std::wstring folder = FolderPrefix(path);
    const std::wstring stem = TemporaryStem(path);
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileW((folder + stem + L"*" + std::wstring(kTemporaryEnd)).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring_view name = found.cFileName;
        // The pattern also matches short names and longer tails: only ours.
        if (name.size() != stem.size() + 4 + kTemporaryEnd.size() || !name.starts_with(stem) ||
            !name.ends_with(kTemporaryEnd) || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const std::wstring_view digits = name.substr(stem.size(), 4);
        if (!std::all_of(digits.begin(), digits.end(), IsHexDigit)) continue;
        ::DeleteFileW((folder + std::wstring(name)).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Makes a new file of a free name beside `path`, named after it, and writes
// the new contents into it. On failure nothing is left behind and the error
// is returned.
DWORD WriteTemporary(const std::wstring& path, std::string_view bytes, std::wstring& tempPath) {
    FileHandle file;
    DWORD error = ERROR_FILE_EXISTS;
    const DWORD seed = ::GetCurrentProcessId() * 7919u + ::GetTickCount();
    for (DWORD attempt = 0; attempt < 64 && error == ERROR_FILE_EXISTS; ++attempt) {
        tempPath = TemporaryPathFor(path, (seed + attempt * 4099u) & 0xFFFFu);
        file = FileHandle(::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        error = file ? ERROR_SUCCESS : ::GetLastError();
    }
    if (error != ERROR_SUCCESS) return error;  // nothing was made
    if (!WriteAll(file.get(), bytes) || !::FlushFileBuffers(file.get())) error = ::GetLastError();
    // Closed before it is removed: an open file without sharing cannot be.
    if (!file.close() && error == ERROR_SUCCESS) error = ::GetLastError();
    if (error != ERROR_SUCCESS) ::DeleteFileW(tempPath.c_str());
    return error;
}

// Overwrites an existing file with `bytes`. What lies beyond the old end is
// written first, so a full disk stops the write before any old byte has
// changed; the file is then cut back to its old length.
FileResult<Written> WriteInPlace(const std::wstring& path, std::string_view bytes) {
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return LastError();
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return LastError();
    const std::size_t old =
        static_cast<std::size_t>(std::min<std::uint64_t>(size.QuadPart, bytes.size()));
    if (bytes.size() > old &&
        (!SeekTo(file.get(), old) || !WriteAll(file.get(), bytes.substr(old)))) {
        const FileError error = LastError();
        if (SeekTo(file.get(), old)) ::SetEndOfFile(file.get());
        return error;
    }
    if (!SeekTo(file.get(), 0) || !WriteAll(file.get(), bytes.substr(0, old)) ||
        !SeekTo(file.get(), bytes.size()) || !::SetEndOfFile(file.get()) ||
        !::FlushFileBuffers(file.get()) || !file.close())
        return FileError{::GetLastError(), true};
    return Written{};
}

}  // namespace

std::wstring FileError::Sentence() const {
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (n > 0 && buffer) text.assign(buffer, n);
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty() && code == ERROR_FILE_READ_ONLY) text = L"The file is read-only.";
    if (text.empty()) text = L"Windows error " + std::to_wstring(code) + L".";
    return text;
}

FileResult<std::string> ReadFileBytes(const std::wstring& path, std::size_t most) {
    FileHandle file;
    std::uint64_t size = 0;
    if (const DWORD error = OpenPlainFile(path, file, size); error != ERROR_SUCCESS)
        return FileError{error};
    if (size > most) return FileError{ERROR_FILE_TOO_LARGE};
    // One byte past the bound tells a file that grew beyond it meanwhile.
    std::string bytes;
    if (!ReadUpTo(file.get(), most + 1, size, bytes)) return LastError();
    if (bytes.size() > most) return FileError{ERROR_FILE_TOO_LARGE};
    return bytes;
}

FileResult<FileStart> ReadFileStart(const std::wstring& path, std::size_t most) {
    FileHandle file;
    FileStart start;
    if (const DWORD error = OpenPlainFile(path, file, start.fileBytes); error != ERROR_SUCCESS)
        return FileError{error};
    if (!ReadUpTo(file.get(), most + 1, start.fileBytes, start.bytes)) return LastError();
    start.whole = start.bytes.size() <= most;
    if (start.whole) {
        start.fileBytes = start.bytes.size();
    } else {
        start.fileBytes = std::max<std::uint64_t>(start.fileBytes, start.bytes.size());
        start.bytes.resize(most);
    }
    return start;
}

FileResult<Written> WriteFileSafely(const std::wstring& path, std::string_view bytes) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    const bool existingFile =
        attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (existingFile && (attributes & FILE_ATTRIBUTE_READONLY))
        return FileError{ERROR_FILE_READ_ONLY};

    std::wstring tempPath;
    if (const DWORD error = WriteTemporary(path, bytes, tempPath); error != ERROR_SUCCESS) {
        // A folder that lets no new file be made, over a file that may be
        // written: write that file itself.
        if (error == ERROR_ACCESS_DENIED && existingFile) return WriteInPlace(path, bytes);
        return FileError{error};
    }
    if (!::MoveFileExW(tempPath.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const FileError error = LastError();
        ::DeleteFileW(tempPath.c_str());
        return error;
    }
    RemoveLeftovers(path);
    return Written{};
}

std::wstring TemporaryPathFor(const std::wstring& path, unsigned number) {
    wchar_t digits[8];
    std::swprintf(digits, 8, L"%04x", number & 0xFFFFu);
    return FolderPrefix(path) + TemporaryStem(path) + digits + std::wstring(kTemporaryEnd);
}

}  // namespace qv
