// What the session runner needs of a connection, whatever carries it: TCP
// (TcpConnection), TLS over TCP (Connection), or a test's fake. Every call
// that waits takes a time limit, so a peer that stops answering holds the
// caller for that long at most.
#pragma once

#include <string>
#include <string_view>

namespace qv::net {

// Seconds on a clock that only moves forward.
double MonotonicSeconds();

enum class Io {
    Ok,      // done, or the time passed with nothing to do
    Closed,  // the peer ended the connection
    Failed,  // Error() says why
};

class Stream {
public:
    virtual ~Stream() = default;
    // Sends every byte, waiting at most `timeout` seconds for the peer to take them.
    [[nodiscard]] virtual Io SendAll(std::string_view bytes, double timeout) = 0;
    // Waits at most `timeout` seconds for bytes and appends what arrived
    // (possibly nothing yet).
    [[nodiscard]] virtual Io Receive(std::string& into, double timeout) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Why the last call that returned Io::Failed failed.
    virtual const std::string& Error() const = 0;

protected:
    Stream() = default;
    Stream(const Stream&) = default;
    Stream& operator=(const Stream&) = default;
};

}  // namespace qv::net
