// The TLS layer beneath Connection: one implementation per platform
// (tls_openssl.cpp, tls_schannel.cpp), chosen by the build. It works over a
// TcpConnection that is already connected, and reports failures as sentences.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "net/connection.h"
#include "net/tcp_connection.h"

namespace qv::net {

// Why a certificate was refused.
enum class CertProblem {
    Untrusted,
    Expired,
    NotYetValid,
    WrongName,
    OtherFingerprint,
};

// The sentence for a refusal, the same on every platform; `detail` is added
// in parentheses when not empty.
std::string RefusalText(CertProblem problem, const std::string& host, const std::string& detail);

// Waits for the server's next handshake bytes and adds them to `into`;
// false with `error` set when the connection fails or closes, or nothing
// came by `deadline` (MonotonicSeconds).
[[nodiscard]] bool ReceiveHandshake(TcpConnection& tcp, const std::string& host, double deadline,
                                    std::string& into, std::string& error);

class TlsEngine {
public:
    virtual ~TlsEngine() = default;
    // Runs the handshake over `tcp` by `deadline` (MonotonicSeconds) and
    // checks the certificate; false with `error` set when either fails.
    [[nodiscard]] virtual bool Handshake(TcpConnection& tcp, const std::string& host,
                                         const TlsSettings& settings, double deadline,
                                         std::string& error) = 0;
    [[nodiscard]] virtual Io Send(TcpConnection& tcp, std::string_view bytes, double timeout,
                                  std::string& error) = 0;
    [[nodiscard]] virtual Io Receive(TcpConnection& tcp, std::string& into, double timeout,
                                     std::string& error) = 0;
    // Tells the server the connection ends (best effort, short wait).
    virtual void Shutdown(TcpConnection& tcp) = 0;
};

std::unique_ptr<TlsEngine> MakeTlsEngine();

// True when `host` is an IPv4 or IPv6 address rather than a name.
bool IsAddress(const std::string& host);

}  // namespace qv::net
