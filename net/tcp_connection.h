// A TCP connection with bounded waits: POSIX sockets, or Winsock on Windows.
// Every call that waits for the network takes a time limit, so a peer that
// stops answering can hold the caller for that long at most.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/stream.h"

namespace qv::net {

class TcpConnection final : public Stream {
public:
    TcpConnection() = default;
    ~TcpConnection() override;
    TcpConnection(const TcpConnection&) = delete;
    TcpConnection& operator=(const TcpConnection&) = delete;

    // Connects to `host` (a name or an address) within `timeout` seconds.
    [[nodiscard]] NetResult Connect(const std::string& host, std::uint16_t port, double timeout);
    // Sends every byte, waiting at most `timeout` seconds for the peer to take them.
    [[nodiscard]] IoResult SendAll(std::string_view bytes, double timeout) override;
    // Waits at most `timeout` seconds for bytes and appends what arrived.
    [[nodiscard]] IoResult Receive(std::string& into, double timeout) override;
    void Close() override;
    bool IsOpen() const override;

private:
    std::intptr_t socket_ = -1;
};

}  // namespace qv::net
