// The byte I/O's POSIX half: the system's calls, and standard output written
// with writev.
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "tool/byte_io.h"
#include "tool/byte_io_internal.h"

namespace qv {
namespace byte_io {

long long SystemRead(int fd, char* buffer, std::size_t n) {
    return ::read(fd, buffer, n < kMaxIo ? n : kMaxIo);
}

long long SystemWrite(int fd, const char* buffer, std::size_t n) {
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

long long SeekFd(int fd, long long offset) {
    return static_cast<long long>(::lseek(fd, static_cast<off_t>(offset), SEEK_SET));
}

int CloseFd(int fd) {
    return ::close(fd);
}

int MakeScratchFile() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = folder != nullptr && *folder != '\0' ? folder : "/tmp";
    path += "/quillet-filter-XXXXXX";
    const int fd = ::mkstemp(path.data());
    if (fd >= 0) ::unlink(path.c_str());  // gone from the folder; the file lives while open
    return fd;
}

}  // namespace byte_io

void PrepareStandardStreams() {
    std::signal(SIGPIPE, SIG_IGN);
}

ByteResult<Done> WriteStandardOutput(std::span<const std::string> parts) {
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
        const ssize_t n = ::writev(byte_io::kStandardOutput, pieces, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return byte_io::Describe(errno);
        }
        if (n == 0) return std::string("no progress writing");
        // Move past what went out.
        auto left = static_cast<std::size_t>(n);
        while (next < parts.size() && left >= parts[next].size() - skip) {
            left -= parts[next].size() - skip;
            skip = 0;
            ++next;
        }
        skip += left;
    }
    return Done{};
}

}  // namespace qv
