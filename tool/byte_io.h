// Byte I/O for the command-line tool: standard input read a block at a time,
// bytes written to standard output in one loop, a scratch file. No newline
// translation anywhere; on Windows both streams are switched to binary mode.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace qv {

// Puts standard input and standard output into binary mode (Windows) and
// makes a write to a closed pipe fail with an error instead of ending the
// process by a signal (POSIX).
void PrepareStandardStreams();

constexpr int kStandardInput = 0;

// Fails, with `error` set to a short description of the cause, when
// standard input is something that cannot be read as bytes (a directory).
[[nodiscard]] bool CheckStandardInput(std::string& error);

// Reads what `fd` has, at most `capacity` bytes: returns the count, 0 at the
// end, or -1 on failure with `error` set.
[[nodiscard]] long long ReadSome(int fd, char* buffer, std::size_t capacity, std::string& error);

// Where reading `fd` starts when it is a regular file that can be read again
// from there, or -1.
long long RereadableStart(int fd);

// Moves `fd`'s position to `offset`.
[[nodiscard]] bool SeekTo(int fd, long long offset, std::string& error);

// A new temporary file, open for reading and writing, that goes when it is
// closed (or the program ends).
[[nodiscard]] bool OpenScratchFile(int& fd, std::string& error);

// Writes all of `bytes` to `fd`.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes, std::string& error);

// Writes all of `bytes` to standard output. On failure returns false and sets
// `error` to a short description of the cause.
[[nodiscard]] bool WriteStandardOutput(std::string_view bytes, std::string& error);

// Writes all of `parts`, one after another, to standard output: on POSIX
// systems in as few system calls as the system allows.
[[nodiscard]] bool WriteStandardOutput(std::span<const std::string> parts, std::string& error);

// Closes standard output and reports a failure that shows only then (a file
// system that reports write errors late).
[[nodiscard]] bool CloseStandardOutput(std::string& error);

}  // namespace qv
