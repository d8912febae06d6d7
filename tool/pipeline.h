// The input read, filtered and written at once, each on its own thread: a
// reader fills blocks from the input, the calling thread runs them through
// the chain, a writer puts the results on standard output. Memory stays at a
// few blocks (plus the longest line) whatever the size of the input, and the
// first output leaves as soon as the first line is in.
#pragma once

#include <cstddef>
#include <string>

#include "tool/chain_stream.h"

namespace qv {

// The block size: 256 KiB, or for tests the number of bytes in the
// environment variable QV_FILTER_BLOCK_BYTES.
std::size_t BlockSize();

struct PipeResult {
    enum class Failure { None, Read, Write, Memory, Scratch };
    Failure failure = Failure::None;
    std::string error;      // with Read, Write and Scratch: the cause
    bool wroteAny = false;  // whether some output left before the failure
};

// Streams `inputFd` to its end through `stream` onto standard output.
[[nodiscard]] PipeResult StreamThrough(int inputFd, ChainStream& stream, std::size_t blockSize);

// Reads `inputFd` to its end through `stream` and drops the result, to learn
// what the whole input holds before anything is written; copies the input to
// `copyFd` when that is not -1.
[[nodiscard]] PipeResult ReadThrough(int inputFd, ChainStream& stream, std::size_t blockSize,
                                     int copyFd);

}  // namespace qv
