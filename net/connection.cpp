/*
 * Layers an optional TLS engine over one TcpConnection: while tls_ is set, sending and receiving
 * go through the engine, and otherwise straight to the socket. Connect closes any earlier
 * connection first, so one object can be reused.
 */
#include "net/connection.h"

#include "net/tls_engine.h"

namespace qv::net {

Connection::Connection() = default;

Connection::~Connection() {
    Close();
}

bool Connection::IsOpen() const {
    return tcp_.IsOpen();
}

void Connection::Close() {
    // The TLS shutdown goes out before the socket closes, and only while the socket is still open.
    if (tls_ && tcp_.IsOpen()) tls_->Shutdown(tcp_);
    tls_.reset();
    tcp_.Close();
}

NetResult Connection::Connect(const std::string& host, std::uint16_t port, const TlsSettings& tls,
                              double timeout) {
    Close();
    // The deadline is fixed before the TCP connect, so the handshake gets only what is left: with
    // a timeout of 10 and a 3-second connect, it has about 7 seconds.
    const double deadline = MonotonicSeconds() + timeout;
    if (NetResult connected = tcp_.Connect(host, port, timeout); !connected) return connected;
    if (!tls.enabled) return Done{};
    // A malformed pin is refused before any handshake, and the error quotes the given text.
    if (!tls.fingerprint.empty()) {
        if (const auto digest = ParseFingerprint(tls.fingerprint); !digest) {
            tcp_.Close();
            return digest.Error() + ": " + tls.fingerprint;
        }
    }
    tls_ = MakeTlsEngine();
    NetResult shaken = tls_->Handshake(tcp_, host, tls, deadline);
    if (!shaken) {
        // Nothing more goes out on this socket, neither in the clear nor
        // encrypted.
        tls_.reset();
        tcp_.Close();
    }
    return shaken;
}

IoResult Connection::SendAll(std::string_view bytes, double timeout) {
    return tls_ ? tls_->Send(tcp_, bytes, timeout) : tcp_.SendAll(bytes, timeout);
}

IoResult Connection::Receive(std::string& into, double timeout) {
    return tls_ ? tls_->Receive(tcp_, into, timeout) : tcp_.Receive(into, timeout);
}

}  // namespace qv::net
