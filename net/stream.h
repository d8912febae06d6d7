// What the session runner needs of a connection, whatever carries it: TCP
// (TcpConnection), TLS over TCP (Connection), or a test's fake. Every call
// that waits takes a time limit, so a peer that stops answering holds the
// caller for that long at most.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace qv::net {

// Seconds on a clock that only moves forward.
double MonotonicSeconds();

enum class Io {
    Ok,      // done, or the time passed with nothing to do
    Closed,  // the peer ended the connection
};

// What a send or receive came to, or the sentence saying why it failed.
using IoResult = Result<Io, std::string>;

// Done, or the sentence saying why the step failed.
using NetResult = Result<Done, std::string>;

class Stream {
public:
    virtual ~Stream() = default;
    // Sends every byte, waiting at most `timeout` seconds for the peer to take them.
    [[nodiscard]] virtual IoResult SendAll(std::string_view bytes, double timeout) = 0;
    // Waits at most `timeout` seconds for bytes and appends what arrived
    // (possibly nothing yet).
    [[nodiscard]] virtual IoResult Receive(std::string& into, double timeout) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

protected:
    Stream() = default;
    Stream(const Stream&) = default;
    Stream& operator=(const Stream&) = default;
};

}  // namespace qv::net
