/*
 * Shared helpers for TLS connections: reading and printing SHA-256 certificate fingerprints,
 * telling a literal IP address from a host name, composing the sentence for a refused certificate,
 * and waiting on a TcpConnection for handshake bytes until a deadline. None of the functions keeps
 * state, so they can be called in any order.
 */
#include "net/tls_support.h"

namespace qv::net {

namespace {

// Gives 0 to 15 for a hex digit in either case, and -1 for any other character, which
// ParseFingerprint rejects.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Result<Fingerprint, std::string> ParseFingerprint(std::string_view text) {
    const std::string notOne = "the fingerprint is not 64 hex digits (a SHA-256)";
    std::string bytes;
    std::size_t i = 0;
    while (i < text.size()) {
        // One colon or space may follow each pair but never come before the first, so "AB:CD" and
        // "AB CD" read the same as "ABCD".
        if (!bytes.empty() && (text[i] == ':' || text[i] == ' ')) ++i;
        // A digit left without a partner, as from a trailing separator or an odd count, fails the
        // parse.
        if (i + 1 >= text.size()) return notOne;
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return notOne;
        bytes.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    if (bytes.size() != 32) return notOne;
    return Fingerprint{std::move(bytes)};
}

std::string FormatFingerprint(std::string_view digest) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : digest) {
        // The colon goes before every byte except the first, so bytes 0xAB and 0x01 give "AB:01";
        // an empty digest gives an empty string.
        if (!text.empty()) text += ':';
        text += kHex[static_cast<unsigned char>(c) >> 4];
        text += kHex[static_cast<unsigned char>(c) & 15];
    }
    return text;
}

bool IsAddress(const std::string& host) {
    if (host.find(':') != std::string::npos) return true;
    for (const char c : host) {
        if ((c < '0' || c > '9') && c != '.') return false;
    }
    return !host.empty();
}

std::string RefusalText(CertProblem problem, const std::string& host, const std::string& detail) {
    std::string text = "refused the TLS connection to " + host + ": ";
    switch (problem) {
        case CertProblem::Untrusted:
            text += "its certificate is not trusted";
            if (detail.empty()) text += " (not from an authority this system trusts)";
            break;
        case CertProblem::Expired:
            text += "its certificate has expired";
            break;
        case CertProblem::NotYetValid:
            text += "its certificate is not valid yet";
            break;
        case CertProblem::WrongName:
            text += "its certificate is for another name, not " + host;
            break;
        case CertProblem::OtherFingerprint:
            text += "its certificate is not the one whose fingerprint was given";
            break;
    }
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

NetResult ReceiveHandshake(TcpConnection& tcp, const std::string& host, double deadline,
                           std::string& into) {
    const std::size_t before = into.size();
    for (;;) {
        // The timeout is whatever time is left before the deadline, measured again on each pass.
        const IoResult io = tcp.Receive(into, deadline - MonotonicSeconds());
        if (!io) return io.Error();
        if (io == Io::Closed) {
            return std::string(
                "the server closed the connection during the TLS handshake (does that "
                "port take TLS?)");
        }
        // Any byte beyond what `into` held on entry ends the wait; a receive that adds nothing
        // loops until the deadline passes.
        if (into.size() > before) return Done{};
        if (MonotonicSeconds() >= deadline) {
            return "no TLS handshake with " + host + " within the time allowed";
        }
    }
}

}  // namespace qv::net
