/*
 * Reads and writes whole files through the Win32 file API, in calls of at most kChunk bytes. A
 * read sizes its buffer from GetFileSizeEx, then copes with the file shrinking or growing while it
 * is read. A write goes to a temporary file made in the target's own folder; that file is flushed
 * and closed, then moved over the target, so the target is replaced by a single move. Each failure
 * carries the GetLastError code of the call that failed.
 */
#include "app/file_io.h"

#include <windows.h>

#include <algorithm>

#include "winui/handles.h"

namespace qv {
namespace {

// Counts passed to ReadFile and WriteFile are DWORDs, so larger buffers go in pieces. For example,
// 40 MiB is written as 16, 16 and 8 MiB.
constexpr DWORD kChunk = 1u << 24;  // 16 MiB per ReadFile/WriteFile call

// The error of the last failed call.
FileError LastError() { return FileError{::GetLastError()}; }

// The folder part of `path` ("." when it names no folder).
std::wstring FolderOf(const std::wstring& path) {
    // Examples: "C:\art\a.txt" gives "C:\art", "a.txt" gives ".", and "C:a.txt" gives "C:".
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        // "C:name" is relative to drive C's current folder.
        if (path.size() >= 2 && path[1] == L':') return path.substr(0, 2);
        return L".";
    }
    // A path such as "\a.txt" keeps its root "\".
    if (slash == 0) return path.substr(0, 1);
    // "C:\a.txt" keeps "C:\" rather than "C:", because "C:" alone means drive C's current folder.
    if (slash == 2 && path[1] == L':') return path.substr(0, 3);
    return path.substr(0, slash);
}

// Partial writes are resumed from where they stopped. A write that reports zero bytes counts as a
// failure, so the loop cannot spin forever.
bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size(), kChunk));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), want, &written, nullptr) || written == 0) return false;
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace

// With FORMAT_MESSAGE_ALLOCATE_BUFFER, the system stores a pointer to its own buffer through
// &buffer, which is why it is freed with LocalFree. An unknown code yields an empty text, and that
// falls back to "Windows error N.".
std::wstring FileError::Sentence() const {
    wchar_t* buffer = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (n > 0 && buffer) text.assign(buffer, n);
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' '))
        text.pop_back();
    if (text.empty()) text = L"Windows error " + std::to_wstring(code) + L".";
    return text;
}

FileResult<std::string> ReadFileBytes(const std::wstring& path) {
    // Read and write sharing lets a file that another program holds open still be read.
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return LastError();
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) return LastError();
    // A negative size, or one no std::string can hold, is reported as ERROR_NOT_ENOUGH_MEMORY
    // before any allocation.
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > std::string().max_size())
        return FileError{ERROR_NOT_ENOUGH_MEMORY};
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kChunk));
        DWORD got = 0;
        if (!::ReadFile(file.get(), bytes.data() + done, want, &got, nullptr)) return LastError();
        if (got == 0) break;  // the file shrank meanwhile
        done += got;
    }
    // Trims the buffer when the file shrank, so no trailing NUL bytes are returned.
    bytes.resize(done);
    // A file that grew meanwhile: take the rest too.
    char more[4096];
    DWORD got = 0;
    while (::ReadFile(file.get(), more, sizeof more, &got, nullptr) && got > 0) bytes.append(more, got);
    return bytes;
}

FileResult<Written> WriteFileAtomically(const std::wstring& path, std::string_view bytes) {
    const std::wstring folder = FolderOf(path);
    wchar_t temp[MAX_PATH + 1] = {};
    // Makes an empty file with a unique "qv" name in the target's folder. Keeping it there lets
    // the final move be a rename on the same volume. If the folder is missing or not writable, the
    // call fails here, before the target is touched.
    if (!::GetTempFileNameW(folder.c_str(), L"qv", 0, temp)) return LastError();
    const std::wstring tempPath = temp;

    auto fail = [&] {
        // The error code is read before DeleteFileW runs, since that call could change the last
        // error.
        const FileError error = LastError();
        ::DeleteFileW(tempPath.c_str());
        return error;
    };

    {
        // CREATE_ALWAYS truncates the empty file GetTempFileNameW made. Share mode 0 keeps other
        // programs out while it is written.
        FileHandle file(::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return fail();
        if (!WriteAll(file.get(), bytes)) return fail();
        if (!::FlushFileBuffers(file.get())) return fail();
        // The handle is closed before the move, and its result is checked, because an open handle
        // with no sharing would block the move.
        if (!file.close()) return fail();
    }
    // If the move fails, the temporary file is deleted and the target is left as it was.
    if (!::MoveFileExW(tempPath.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return fail();
    return Written{};
}

}  // namespace qv
