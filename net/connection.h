// A connection to a server, in the clear or over TLS, with the bounded waits
// of TcpConnection. Over TLS the server's certificate is checked during
// Connect (against the system's trust store and the host name, or against
// one pinned fingerprint); a refused certificate ends the connection before
// a byte of the caller's goes out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "net/stream.h"
#include "net/tcp_connection.h"
#include "net/tls_support.h"

namespace qv::net {

class TlsEngine;

class Connection final : public Stream {
public:
    Connection();
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects to `host` and, when `tls.enabled`, completes the TLS
    // handshake, all within `timeout` seconds.
    [[nodiscard]] NetResult Connect(const std::string& host, std::uint16_t port,
                                    const TlsSettings& tls, double timeout);
    // Sends every byte, waiting at most `timeout` seconds for the peer to take them.
    [[nodiscard]] IoResult SendAll(std::string_view bytes, double timeout) override;
    // Waits at most `timeout` seconds for bytes and appends what arrived
    // (over TLS: what could be decrypted; possibly nothing yet).
    [[nodiscard]] IoResult Receive(std::string& into, double timeout) override;
    void Close() override;
    bool IsOpen() const override;

private:
    TcpConnection tcp_;
    std::unique_ptr<TlsEngine> tls_;
};

}  // namespace qv::net
