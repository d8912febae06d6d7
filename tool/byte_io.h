// Whole-stream byte I/O for the command-line tool: standard input read into
// one buffer, a buffer written to standard output in one loop. No newline
// translation anywhere; on Windows both streams are switched to binary mode.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace qv {

// Bytes read from a stream, held in one block that is not zero-filled first.
struct ByteBuffer {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view view() const { return {data.get(), size}; }
};

// Puts standard input and standard output into binary mode (Windows) and
// makes a write to a closed pipe fail with an error instead of ending the
// process by a signal (POSIX).
void PrepareStandardStreams();

// Reads standard input to its end. On failure returns false and sets `error`
// to a short description of the cause.
[[nodiscard]] bool ReadStandardInput(ByteBuffer& out, std::string& error);

// Writes all of `bytes` to standard output. On failure returns false and sets
// `error` to a short description of the cause.
[[nodiscard]] bool WriteStandardOutput(std::string_view bytes, std::string& error);

// Closes standard output and reports a failure that shows only then (a file
// system that reports write errors late).
[[nodiscard]] bool CloseStandardOutput(std::string& error);

}  // namespace qv
