#include "tool/byte_io.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <csignal>
#endif

namespace qv {
namespace {

#ifdef _WIN32
// The system's own calls, not the C library's: its _write reports a pipe
// whose reader has gone as "invalid argument" and loses the system's code.
using IoResult = long long;
constexpr std::size_t kMaxIo = 1u << 30;
HANDLE OsHandle(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}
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
IoResult SystemRead(int fd, char* buffer, std::size_t n) {
    DWORD got = 0;
    if (::ReadFile(OsHandle(fd), buffer, static_cast<DWORD>(n < kMaxIo ? n : kMaxIo), &got,
                   nullptr)) {
        return got;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE) return 0;  // the writer closed the pipe: the end
    errno = ErrnoOf(error);
    return -1;
}
IoResult SystemWrite(int fd, const char* buffer, std::size_t n) {
    DWORD put = 0;
    if (::WriteFile(OsHandle(fd), buffer, static_cast<DWORD>(n < kMaxIo ? n : kMaxIo), &put,
                    nullptr)) {
        return put;
    }
    errno = ErrnoOf(::GetLastError());
    return -1;
}
// The size of a regular file, or -1 for a pipe, console or anything else.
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
// The file position, so that a redirected file that was partly read before
// (by a script) is sized from where reading starts.
long long CurrentOffset(int fd) {
    return _lseeki64(fd, 0, SEEK_CUR);
}
int CloseFd(int fd) {
    return _close(fd);
}
long long SeekFd(int fd, long long offset) {
    return _lseeki64(fd, offset, SEEK_SET);
}
int MakeScratchFile() {
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || ::GetTempFileNameW(folder, L"qvf", 0, path) == 0) {
        errno = ErrnoOf(::GetLastError());
        return -1;
    }
    HANDLE file = ::CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(::GetLastError());
        ::DeleteFileW(path);
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        errno = EIO;
    }
    return fd;
}
#else
using IoResult = ssize_t;
constexpr std::size_t kMaxIo = 1u << 30;
IoResult SystemRead(int fd, char* buffer, std::size_t n) {
    return ::read(fd, buffer, n < kMaxIo ? n : kMaxIo);
}
IoResult SystemWrite(int fd, const char* buffer, std::size_t n) {
    return ::write(fd, buffer, n < kMaxIo ? n : kMaxIo);
}
long long RegularFileSize(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long long>(st.st_size);
}
bool IsDirectory(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}
long long CurrentOffset(int fd) {
    return static_cast<long long>(::lseek(fd, 0, SEEK_CUR));
}
int CloseFd(int fd) {
    return ::close(fd);
}
long long SeekFd(int fd, long long offset) {
    return static_cast<long long>(::lseek(fd, static_cast<off_t>(offset), SEEK_SET));
}
int MakeScratchFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    path += "/quillet-filter-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd >= 0) ::unlink(path.c_str());  // gone from the folder; the file lives while open
    return fd;
}
#endif

constexpr int kStdout = 1;

// The same words on every system, whatever its C library calls the failure.
std::string Describe(int err) {
    switch (err) {
        case EPIPE:
            return "broken pipe (the reading program has gone)";
        case EISDIR:
            return "is a directory";
        case ENOSPC:
            return "no space left on the device";
        case EACCES:
            return "permission denied";
        case EBADF:
            return "not open";
        case EIO:
            return "input/output error";
        case ENOMEM:
            return "out of memory";
        default:
            return std::strerror(err);
    }
}

}  // namespace

void PrepareStandardStreams() {
#ifdef _WIN32
    _setmode(kStandardInput, _O_BINARY);
    _setmode(kStdout, _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool CheckStandardInput(std::string& error) {
    if (IsDirectory(kStandardInput)) {
        error = Describe(EISDIR);
        return false;
    }
    return true;
}

long long ReadSome(int fd, char* buffer, std::size_t capacity, std::string& error) {
    for (;;) {
        const IoResult n = SystemRead(fd, buffer, capacity);
        if (n >= 0) return static_cast<long long>(n);
        if (errno != EINTR) break;
    }
    error = Describe(errno);
    return -1;
}

long long RereadableStart(int fd) {
    if (RegularFileSize(fd) < 0) return -1;
    return CurrentOffset(fd);
}

bool SeekTo(int fd, long long offset, std::string& error) {
    if (SeekFd(fd, offset) != offset) {
        error = Describe(errno);
        return false;
    }
    return true;
}

bool OpenScratchFile(int& fd, std::string& error) {
    fd = MakeScratchFile();
    if (fd < 0) {
        error = Describe(errno);
        return false;
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        IoResult n = SystemWrite(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe(errno);
            return false;
        }
        if (n == 0) {
            error = "no progress writing";
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteStandardOutput(std::string_view bytes, std::string& error) {
    return WriteAll(kStdout, bytes, error);
}

bool WriteStandardOutput(std::span<const std::string> parts, std::string& error) {
#ifdef _WIN32
    for (const std::string& part : parts) {
        if (!WriteAll(kStdout, part, error)) return false;
    }
    return true;
#else
    // A few parts at a time, each written from where the last call stopped.
    constexpr std::size_t kMost = 64;
    std::size_t next = 0, skip = 0;  // the first part not yet written, and what of it was
    while (next < parts.size()) {
        iovec pieces[kMost];
        int count = 0;
        for (std::size_t i = next; i < parts.size() && count < static_cast<int>(kMost); ++i) {
            const std::size_t from = i == next ? skip : 0;
            if (parts[i].size() == from) continue;
            pieces[count].iov_base = const_cast<char*>(parts[i].data() + from);
            pieces[count].iov_len = parts[i].size() - from;
            ++count;
        }
        if (count == 0) break;
        const ssize_t n = ::writev(kStdout, pieces, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe(errno);
            return false;
        }
        if (n == 0) {
            error = "no progress writing";
            return false;
        }
        // Move past what went out.
        auto left = static_cast<std::size_t>(n);
        while (next < parts.size() && left >= parts[next].size() - skip) {
            left -= parts[next].size() - skip;
            skip = 0;
            ++next;
        }
        skip += left;
    }
    return true;
#endif
}

bool CloseStandardOutput(std::string& error) {
    if (CloseFd(kStdout) != 0 && errno != EINTR) {
        error = Describe(errno);
        return false;
    }
    return true;
}

}  // namespace qv
