// What TLS over a connection shares, below Connection and the TLS engines
// (tls_openssl.cpp, tls_schannel.cpp): the settings, fingerprints, the
// sentences for a refused certificate, and the wait for handshake bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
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

// A certificate's SHA-256: its 32 bytes.
struct Fingerprint {
    std::string digest;

    bool operator==(const Fingerprint&) const = default;
};

// Reads a SHA-256 fingerprint: 64 hex digits, in either case, optionally in
// pairs separated by colons or spaces (as `openssl x509 -fingerprint` shows
// it), or the sentence saying it is not one.
[[nodiscard]] Result<Fingerprint, std::string> ParseFingerprint(std::string_view text);
// The 32 bytes as upper-case pairs with colons.
std::string FormatFingerprint(std::string_view digest);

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

// Waits for the server's next handshake bytes and adds them to `into`; the
// sentence saying why when the connection fails or closes, or nothing came
// by `deadline` (MonotonicSeconds).
[[nodiscard]] NetResult ReceiveHandshake(TcpConnection& tcp, const std::string& host,
                                         double deadline, std::string& into);

// True when `host` is an IPv4 or IPv6 address rather than a name.
bool IsAddress(const std::string& host);

}  // namespace qv::net
