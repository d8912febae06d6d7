// The TLS layer beneath Connection: one implementation per platform
// (tls_openssl.cpp, tls_schannel.cpp), chosen by the build. It works over a
// TcpConnection that is already connected, and reports failures as sentences.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "net/tcp_connection.h"
#include "net/tls_support.h"

namespace qv::net {

class TlsEngine {
public:
    virtual ~TlsEngine() = default;
    // Runs the handshake over `tcp` by `deadline` (MonotonicSeconds) and
    // checks the certificate; the sentence saying why when either fails.
    [[nodiscard]] virtual NetResult Handshake(TcpConnection& tcp, const std::string& host,
                                              const TlsSettings& settings, double deadline) = 0;
    [[nodiscard]] virtual IoResult Send(TcpConnection& tcp, std::string_view bytes,
                                        double timeout) = 0;
    [[nodiscard]] virtual IoResult Receive(TcpConnection& tcp, std::string& into,
                                           double timeout) = 0;
    // Tells the server the connection ends (best effort, short wait).
    virtual void Shutdown(TcpConnection& tcp) = 0;
};

std::unique_ptr<TlsEngine> MakeTlsEngine();

}  // namespace qv::net
