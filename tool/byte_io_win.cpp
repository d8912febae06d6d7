// The byte I/O's Windows half: the system's own calls, not the C library's,
// whose _write reports a pipe whose reader has gone as "invalid argument"
// and loses the system's code.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "tool/byte_io.h"
#include "tool/byte_io_internal.h"

namespace qv {
namespace byte_io {
namespace {

// The C runtime descriptor's system handle, so that reading and writing go through ReadFile and
// WriteFile rather than _write.
HANDLE OsHandle(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Turns a system error code into an errno value that Describe words. Any code not listed becomes
// EIO, and the system's own code is lost; for example, ERROR_NO_DATA on a write becomes EPIPE,
// "broken pipe".
int ErrnoOf(DWORD error) {
    switch (error) {
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:
            return EPIPE;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        case ERROR_DIRECTORY:
        case ERROR_INVALID_FUNCTION:  // what reading a directory's handle gives
            return EISDIR;
        case ERROR_INVALID_HANDLE:
            return EBADF;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

}  // namespace

long long SystemRead(int fd, char* buffer, std::size_t n) {
    DWORD got = 0;
    // The request is capped at kMaxIo (2^30) so the DWORD cast cannot truncate it. A 5 GiB request
    // reads at most 1 GiB, and callers loop for the rest.
    if (::ReadFile(OsHandle(fd), buffer, static_cast<DWORD>(n < kMaxIo ? n : kMaxIo), &got,
                   nullptr)) {
        return got;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE) return 0;  // the writer closed the pipe: the end
    errno = ErrnoOf(error);
    return -1;
}

long long SystemWrite(int fd, const char* buffer, std::size_t n) {
    DWORD put = 0;
    if (::WriteFile(OsHandle(fd), buffer, static_cast<DWORD>(n < kMaxIo ? n : kMaxIo), &put,
                    nullptr)) {
        return put;
    }
    // A successful call that wrote nothing returns 0, which WriteAll reports as no progress.
    errno = ErrnoOf(::GetLastError());
    return -1;
}

long long RegularFileSize(int fd) {
    struct _stat64 st;
    if (_fstat64(fd, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG) return -1;
    return st.st_size;
}

bool IsDirectory(int fd) {
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileInformationByHandle(OsHandle(fd), &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

long long CurrentOffset(int fd) {
    return _lseeki64(fd, 0, SEEK_CUR);
}

long long SeekFd(int fd, long long offset) {
    return _lseeki64(fd, offset, SEEK_SET);
}

int CloseFd(int fd) {
    return _close(fd);
}

int MakeScratchFile() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    // GetTempPathW returns a length above MAX_PATH when the folder does not fit. With 0 as its
    // number, GetTempFileNameW creates an empty file under the new name.
    if (length == 0 || length > MAX_PATH || ::GetTempFileNameW(folder, L"qvf", 0, path) == 0) {
        errno = ErrnoOf(::GetLastError());
        return -1;
    }
    // No sharing, and the file is deleted when its last handle closes; CREATE_ALWAYS replaces the
    // empty file made above.
    HANDLE file = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(::GetLastError());
        ::DeleteFileW(path);
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    // On failure the handle is still ours, and closing it deletes the file.
    if (fd < 0) {
        ::CloseHandle(file);
        errno = EIO;
    }
    return fd;
}

}  // namespace byte_io

void PrepareStandardStreams() {
    // The previous modes are not kept, and a failure here is not reported.
    _setmode(kStandardInput, _O_BINARY);
    _setmode(byte_io::kStandardOutput, _O_BINARY);
}

// Each part is written in turn, and the first failure returns that part's error.
ByteResult<Done> WriteStandardOutput(std::span<const std::string> parts) {
    for (const std::string& part : parts) {
        const ByteResult<Done> written = WriteAll(byte_io::kStandardOutput, part);
        if (!written) return written;
    }
    return Done{};
}

}  // namespace qv
