#include "tool/byte_io.h"

#include <cerrno>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>
#else
#include <sys/stat.h>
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
IoResult ReadSome(int fd, char* buffer, std::size_t n) {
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
IoResult WriteSome(int fd, const char* buffer, std::size_t n) {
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
#else
using IoResult = ssize_t;
constexpr std::size_t kMaxIo = 1u << 30;
IoResult ReadSome(int fd, char* buffer, std::size_t n) {
    return ::read(fd, buffer, n < kMaxIo ? n : kMaxIo);
}
IoResult WriteSome(int fd, const char* buffer, std::size_t n) {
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
#endif

constexpr int kStdin = 0;
constexpr int kStdout = 1;

// Reads until end of stream or until `capacity` bytes are in `buffer`.
// Returns the count read, or -1 on error (errno set).
long long ReadInto(int fd, char* buffer, std::size_t capacity) {
    std::size_t got = 0;
    while (got < capacity) {
        IoResult n = ReadSome(fd, buffer + got, capacity - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(got);
}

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
    _setmode(kStdin, _O_BINARY);
    _setmode(kStdout, _O_BINARY);
#else
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool ReadStandardInput(ByteBuffer& out, std::string& error) {
    out = ByteBuffer{};
    if (IsDirectory(kStdin)) {
        error = Describe(EISDIR);
        return false;
    }
    // A regular file: one block of its remaining size plus one byte, so that
    // growth of the file while it is read is noticed and handled below.
    std::size_t expected = 0;
    long long fileSize = RegularFileSize(kStdin);
    if (fileSize >= 0) {
        long long offset = CurrentOffset(kStdin);
        if (offset > 0 && offset <= fileSize) fileSize -= offset;
        expected = static_cast<std::size_t>(fileSize);
    }

    // Blocks are read one after another; a pipe (or a file that grew) gets
    // further blocks of growing size, joined once at the end, so the peak
    // stays near twice the input instead of the three times that repeated
    // reallocation would cost.
    std::vector<ByteBuffer> blocks;
    std::size_t total = 0;
    std::size_t nextCapacity = expected > 0 ? expected + 1 : std::size_t{1} << 16;
    for (;;) {
        ByteBuffer block;
        block.data.reset(new char[nextCapacity]);
        long long n = ReadInto(kStdin, block.data.get(), nextCapacity);
        if (n < 0) {
            error = Describe(errno);
            return false;
        }
        block.size = static_cast<std::size_t>(n);
        total += block.size;
        bool full = block.size == nextCapacity;
        if (block.size > 0) blocks.push_back(std::move(block));
        if (!full) break;
        // Grow geometrically, capped so that the last block wastes little.
        nextCapacity = total < (std::size_t{1} << 26) ? total : (std::size_t{1} << 26);
    }

    if (blocks.size() == 1) {
        out = std::move(blocks.front());
        return true;
    }
    out.data.reset(new char[total > 0 ? total : 1]);
    out.size = 0;
    for (ByteBuffer& block : blocks) {
        std::memcpy(out.data.get() + out.size, block.data.get(), block.size);
        out.size += block.size;
        block.data.reset();
    }
    return true;
}

bool WriteStandardOutput(std::string_view bytes, std::string& error) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        IoResult n = WriteSome(kStdout, p, left);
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

bool CloseStandardOutput(std::string& error) {
    if (CloseFd(kStdout) != 0 && errno != EINTR) {
        error = Describe(errno);
        return false;
    }
    return true;
}

}  // namespace qv
