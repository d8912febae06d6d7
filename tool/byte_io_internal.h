// The system's calls beneath byte_io.h, one platform half each
// (byte_io_win.cpp, byte_io_posix.cpp). Each sets errno when it fails;
// byte_io.cpp turns errno into the words the tool says.
#pragma once

#include <cstddef>
#include <string>

namespace qv::byte_io {

constexpr int kStandardOutput = 1;
// The most bytes one system call reads or writes.
constexpr std::size_t kMaxIo = std::size_t{1} << 30;

// Bytes read or written, or -1; reading gives 0 at the end.
long long SystemRead(int fd, char* buffer, std::size_t n);
long long SystemWrite(int fd, const char* buffer, std::size_t n);
// The size of a regular file, or -1 for a pipe, console or anything else.
long long RegularFileSize(int fd);
bool IsDirectory(int fd);
// The file position, so that a redirected file that was partly read before
// (by a script) is sized from where reading starts.
long long CurrentOffset(int fd);
long long SeekFd(int fd, long long offset);
int CloseFd(int fd);
// A temporary file that goes when it is closed, or -1.
int MakeScratchFile();

// The same words on every system, whatever its C library calls the failure.
std::string Describe(int err);

}  // namespace qv::byte_io
