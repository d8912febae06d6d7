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

#include "net/tcp_connection.h"

namespace qv::net {

struct TlsSettings {
    bool enabled = false;
    // The SHA-256 of the one certificate to trust, as ParseFingerprint reads
    // it; empty: the chain and the name are checked instead.
    std::string fingerprint;
    // A PEM file of authorities to trust besides the system's.
    std::string caFile;
    // A client certificate and its private key to present to the server:
    // one PEM file holding both with OpenSSL, a PKCS#12 file (.p12/.pfx,
    // without a password) on Windows. Empty: none.
    std::string clientCert;

    bool operator==(const TlsSettings&) const = default;
};

inline constexpr std::uint16_t kTlsPort = 6697;
inline constexpr std::uint16_t kPlainPort = 6667;

// Reads a SHA-256 fingerprint: 64 hex digits, in either case, optionally in
// pairs separated by colons or spaces (as `openssl x509 -fingerprint` shows
// it). `digest` gets the 32 bytes.
[[nodiscard]] bool ParseFingerprint(std::string_view text, std::string& digest);
// The 32 bytes as upper-case pairs with colons.
std::string FormatFingerprint(std::string_view digest);

class TlsEngine;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Connects to `host` and, when `tls.enabled`, completes the TLS
    // handshake, all within `timeout` seconds.
    [[nodiscard]] bool Connect(const std::string& host, std::uint16_t port, const TlsSettings& tls,
                               double timeout);
    // Sends every byte, waiting at most `timeout` seconds for the peer to take them.
    [[nodiscard]] Io SendAll(std::string_view bytes, double timeout);
    // Waits at most `timeout` seconds for bytes and appends what arrived
    // (over TLS: what could be decrypted; possibly nothing yet).
    [[nodiscard]] Io Receive(std::string& into, double timeout);
    void Close();
    bool IsOpen() const;

    const std::string& Error() const { return error_; }

private:
    TcpConnection tcp_;
    std::unique_ptr<TlsEngine> tls_;
    std::string error_;
};

}  // namespace qv::net
