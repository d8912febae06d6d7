// Byte I/O for the command-line tool: standard input read a block at a time,
// bytes written to standard output in one loop, a scratch file. No newline
// translation anywhere; on Windows both streams are switched to binary mode.
// Each step that can fail gives its value or a short description of the
// cause, which the tool puts after what it was doing:
//
//   const ByteResult<std::size_t> got = ReadSome(kStandardInput, buffer, size);
//   if (!got) Complain("cannot read standard input: " + got.Error());
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace qv {

template <typename T>
using ByteResult = Result<T, std::string>;

// Puts standard input and standard output into binary mode (Windows) and
// makes a write to a closed pipe fail with an error instead of ending the
// process by a signal (POSIX).
void PrepareStandardStreams();

constexpr int kStandardInput = 0;

// Fails when standard input is something that cannot be read as bytes (a
// directory).
[[nodiscard]] ByteResult<Done> CheckStandardInput();

// Reads what `fd` has, at most `capacity` bytes: the count, 0 at the end.
[[nodiscard]] ByteResult<std::size_t> ReadSome(int fd, char* buffer, std::size_t capacity);

// Where reading `fd` starts when it is a regular file that can be read again
// from there, or -1.
long long RereadableStart(int fd);

// Moves `fd`'s position to `offset`.
[[nodiscard]] ByteResult<Done> SeekTo(int fd, long long offset);

// A new temporary file, open for reading and writing, that goes when it is
// closed (or the program ends): its descriptor.
[[nodiscard]] ByteResult<int> OpenScratchFile();

// Writes all of `bytes` to `fd`.
[[nodiscard]] ByteResult<Done> WriteAll(int fd, std::string_view bytes);

// Writes all of `bytes` to standard output.
[[nodiscard]] ByteResult<Done> WriteStandardOutput(std::string_view bytes);

// Writes all of `parts`, one after another, to standard output: on POSIX
// systems in as few system calls as the system allows.
[[nodiscard]] ByteResult<Done> WriteStandardOutput(std::span<const std::string> parts);

// Closes standard output and reports a failure that shows only then (a file
// system that reports write errors late).
[[nodiscard]] ByteResult<Done> CloseStandardOutput();

}  // namespace qv
