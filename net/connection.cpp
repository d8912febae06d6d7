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
    if (tls_ && tcp_.IsOpen()) tls_->Shutdown(tcp_);
    tls_.reset();
    tcp_.Close();
}

bool Connection::Connect(const std::string& host, std::uint16_t port, const TlsSettings& tls,
                         double timeout) {
    Close();
    error_.clear();
    const double deadline = MonotonicSeconds() + timeout;
    if (!tcp_.Connect(host, port, timeout)) {
        error_ = tcp_.Error();
        return false;
    }
    if (!tls.enabled) return true;
    std::string digest;
    if (!tls.fingerprint.empty() && !ParseFingerprint(tls.fingerprint, digest)) {
        tcp_.Close();
        error_ = "the fingerprint is not 64 hex digits (a SHA-256): " + tls.fingerprint;
        return false;
    }
    tls_ = MakeTlsEngine();
    if (!tls_->Handshake(tcp_, host, tls, deadline, error_)) {
        // Nothing more goes out on this socket, neither in the clear nor
        // encrypted.
        tls_.reset();
        tcp_.Close();
        return false;
    }
    return true;
}

Io Connection::SendAll(std::string_view bytes, double timeout) {
    const Io io = tls_ ? tls_->Send(tcp_, bytes, timeout, error_) : tcp_.SendAll(bytes, timeout);
    if (!tls_ && io == Io::Failed) error_ = tcp_.Error();
    return io;
}

Io Connection::Receive(std::string& into, double timeout) {
    const Io io = tls_ ? tls_->Receive(tcp_, into, timeout, error_) : tcp_.Receive(into, timeout);
    if (!tls_ && io == Io::Failed) error_ = tcp_.Error();
    return io;
}

}  // namespace qv::net
