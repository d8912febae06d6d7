// A TCP connection with bounded waits: POSIX sockets, or Winsock on Windows.
// Every call that waits for the network takes a time limit, so a peer that
// stops answering can hold the caller for that long at most.
#pragma once

#include <cstdint>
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

class TcpConnection {
public:
    TcpConnection() = default;
    ~TcpConnection();
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Connects to `host` (a name or an address) within `timeout` seconds.
    [[nodiscard]] bool Connect(const std::string& host, std::uint16_t port, double timeout);
    // Sends every byte, waiting at most `timeout` seconds for the peer to take them.
    [[nodiscard]] Io SendAll(std::string_view bytes, double timeout);
    // Waits at most `timeout` seconds for bytes and appends what arrived.
    [[nodiscard]] Io Receive(std::string& into, double timeout);
    void Close();
    bool IsOpen() const;

    const std::string& Error() const { return error_; }

private:
    std::intptr_t socket_ = -1;
    std::string error_;
};

}  // namespace qv::net
