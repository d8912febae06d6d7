/*
 * Wraps the platform calls of byte_io_internal.h so that each step gives its value or a
 * description of what went wrong. Reads and writes that a signal interrupts (EINTR) are tried
 * again rather than reported. Writes loop until every byte is out, because one system call may
 * take only part of the buffer.
 */
#include "tool/byte_io.h"

#include <cerrno>
#include <cstring>

#include "tool/byte_io_internal.h"

namespace qv {
namespace byte_io {

// Common errno values get fixed wording, so the tool says the same words on every system. Any
// other value falls through to the C library's strerror text.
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

}  // namespace byte_io

using namespace byte_io;

ByteResult<Done> CheckStandardInput() {
    if (IsDirectory(kStandardInput)) return Describe(EISDIR);
    return Done{};
}

ByteResult<std::size_t> ReadSome(int fd, char* buffer, std::size_t capacity) {
    for (;;) {
        const long long n = SystemRead(fd, buffer, capacity);
        if (n >= 0) return static_cast<std::size_t>(n);
        // EINTR loops back to read again. Any other failure is reported with its description.
        if (errno != EINTR) return Describe(errno);
    }
}

long long RereadableStart(int fd) {
    // A pipe or console gives -1 here without any seek being tried.
    if (RegularFileSize(fd) < 0) return -1;
    return CurrentOffset(fd);
}

ByteResult<Done> SeekTo(int fd, long long offset) {
    // SeekFd returns the new position, so any other value, -1 included, means the seek failed.
    if (SeekFd(fd, offset) != offset) return Describe(errno);
    return Done{};
}

ByteResult<int> OpenScratchFile() {
    const int fd = MakeScratchFile();
    if (fd < 0) return Describe(errno);
    return fd;
}

ByteResult<Done> WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const long long n = SystemWrite(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Describe(errno);
        }
        // A write that reports zero bytes would otherwise spin forever, since `left` never
        // shrinks.
        if (n == 0) return std::string("no progress writing");
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return Done{};
}

ByteResult<Done> WriteStandardOutput(std::string_view bytes) {
    return WriteAll(kStandardOutput, bytes);
}

ByteResult<Done> CloseStandardOutput() {
    // An interrupted close counts as success, not as an error.
    if (CloseFd(kStandardOutput) != 0 && errno != EINTR) return Describe(errno);
    return Done{};
}

}  // namespace qv
