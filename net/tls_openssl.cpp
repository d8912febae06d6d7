// TLS with OpenSSL, driven through memory buffers so that every wait is the
// TcpConnection's own bounded one.
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <cstring>

#include "net/tls_engine.h"

namespace qv::net {

namespace {

// Takes the oldest queued OpenSSL error and clears the rest, so the next step starts empty; an
// empty queue is reported as the connection breaking off.
std::string LastSslError() {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "the connection broke off";
    const char* reason = ERR_reason_error_string(code);
    return reason ? reason : "error " + std::to_string(code);
}

// OpenSSL never touches the socket: it reads from in_ and writes to out_, memory buffers that this
// class fills from and drains to the TcpConnection. Handshake must succeed before Send or Receive,
// which use ssl_ and the buffers without checking them.
class OpenSslEngine final : public TlsEngine {
public:
    ~OpenSslEngine() override {
        if (ssl_) SSL_free(ssl_);  // frees the two memory buffers too
        if (context_) SSL_CTX_free(context_);
    }

    NetResult Handshake(TcpConnection& tcp, const std::string& host, const TlsSettings& settings,
                        double deadline) override {
        context_ = SSL_CTX_new(TLS_client_method());
        if (!context_ || !SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION)) {
            return "cannot start TLS: " + LastSslError();
        }
        // Verification is on; with no callback set, a failed check aborts the handshake and leaves
        // its reason in the verify result that Refusal reads.
        SSL_CTX_set_verify(context_, SSL_VERIFY_PEER, nullptr);
        if (!settings.clientCert.empty()) {
            const char* file = settings.clientCert.c_str();
            // One PEM file supplies both the chain and the key, and the key must match the
            // certificate.
            if (SSL_CTX_use_certificate_chain_file(context_, file) != 1 ||
                SSL_CTX_use_PrivateKey_file(context_, file, SSL_FILETYPE_PEM) != 1 ||
                SSL_CTX_check_private_key(context_) != 1) {
                return "cannot use the client certificate " + settings.clientCert +
                       " (a PEM file holding the certificate and its private key): " +
                       LastSslError();
            }
        }
        const bool pinned = !settings.fingerprint.empty();
        if (pinned) {
            const auto pin = ParseFingerprint(settings.fingerprint);
            if (!pin) return pin.Error();
            // The pin is kept as raw digest bytes for CheckPin to compare with the leaf's.
            pin_ = pin->digest;
            // Exactly one certificate is trusted, whoever signed it.
            SSL_CTX_set_cert_verify_callback(context_, CheckPin, this);
        } else {
            if (!SSL_CTX_set_default_verify_paths(context_)) {
                return "cannot read the system's trusted authorities: " + LastSslError();
            }
            if (!settings.caFile.empty() &&
                !SSL_CTX_load_verify_locations(context_, settings.caFile.c_str(), nullptr)) {
                return "cannot read the authorities in " + settings.caFile + ": " + LastSslError();
            }
        }
        ssl_ = SSL_new(context_);
        BIO* in = BIO_new(BIO_s_mem());
        BIO* out = BIO_new(BIO_s_mem());
        if (!ssl_ || !in || !out) {
            if (in) BIO_free(in);
            if (out) BIO_free(out);
            return "cannot start TLS: " + LastSslError();
        }
        // SSL_set_bio hands both buffers to ssl_, so SSL_free releases them from here on; in_ and
        // out_ only borrow them.
        SSL_set_bio(ssl_, in, out);
        in_ = in;
        out_ = out;
        // SNI is sent only for names, since a literal address is not allowed in it.
        const bool address = IsAddress(host);
        if (!address) SSL_set_tlsext_host_name(ssl_, host.c_str());
        if (!pinned) {
            X509_VERIFY_PARAM* param = SSL_get0_param(ssl_);
            // A wildcard must stand for a whole label, so a certificate name such as
            // w*.example.org matches nothing.
            X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            const int set = address ? X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str())
                                    : X509_VERIFY_PARAM_set1_host(param, host.c_str(), 0);
            if (!set) {
                return "cannot check the certificate's name against " + host;
            }
        }
        SSL_set_connect_state(ssl_);

        // Each turn lets OpenSSL advance and sends whatever it wrote, then, if it wants more,
        // reads the server's reply into in_; the loop ends on success or any other error.
        for (;;) {
            ERR_clear_error();
            const int done = SSL_do_handshake(ssl_);
            if (done == 1) {
                // The last flight may still sit in out_ when SSL_do_handshake returns 1, so it is
                // sent before success is reported.
                if (IoResult sent = Flush(tcp, deadline - MonotonicSeconds()); !sent) {
                    return sent.Error();
                }
                return Done{};
            }
            const int why = SSL_get_error(ssl_, done);
            if (why != SSL_ERROR_WANT_READ) {
                // Built before the alert is sent, while the error queue still holds the reason.
                std::string refusal = Refusal(host);
                (void)Flush(tcp, 1);  // the alert, so the server knows why
                return refusal;
            }
            if (IoResult sent = Flush(tcp, deadline - MonotonicSeconds()); !sent) {
                return sent.Error();
            }
            std::string raw;
            if (NetResult got = ReceiveHandshake(tcp, host, deadline, raw); !got) return got;
            // The bytes go into in_, where the next SSL_do_handshake reads them.
            BIO_write(in_, raw.data(), static_cast<int>(raw.size()));
        }
    }

    IoResult Send(TcpConnection& tcp, std::string_view bytes, double timeout) override {
        while (!bytes.empty()) {
            // 16 KiB is the most plaintext one TLS record carries.
            const int chunk = bytes.size() > 16384 ? 16384 : static_cast<int>(bytes.size());
            ERR_clear_error();
            const int wrote = SSL_write(ssl_, bytes.data(), chunk);
            if (wrote <= 0) return "TLS failed: " + LastSslError();
            bytes.remove_prefix(static_cast<std::size_t>(wrote));
            // Each record is flushed before the next chunk is written, and the same timeout
            // applies to every chunk.
            if (IoResult io = Flush(tcp, timeout); io != Io::Ok) return io;
        }
        return Io::Ok;
    }

    IoResult Receive(TcpConnection& tcp, std::string& into, double timeout) override {
        const std::size_t before = into.size();
        // Plaintext already decryptable from in_ is handed out first, without touching the socket;
        // `before` marks where this call's bytes begin.
        IoResult decrypted = Decrypt(into);
        if (!decrypted) return decrypted;
        bool closed = decrypted == Io::Closed;
        // Only when nothing was ready is the socket read, once, for at most `timeout`.
        if (into.size() == before && !closed) {
            std::string raw;
            IoResult io = tcp.Receive(raw, timeout);
            if (!io) return io;
            if (!raw.empty()) BIO_write(in_, raw.data(), static_cast<int>(raw.size()));
            decrypted = Decrypt(into);
            if (!decrypted) return decrypted;
            // A TCP close counts too, even without the peer's close_notify.
            closed = decrypted == Io::Closed || io == Io::Closed;
        }
        // Whatever the decryption had to answer (a key update, say).
        if (IoResult sent = Flush(tcp, timeout); !sent) return sent;
        // Closed is held back while bytes came: if a last line and the close arrive together, this
        // call returns Ok with the line and the next, finding nothing new, returns Closed.
        return closed && into.size() == before ? Io::Closed : Io::Ok;
    }

    void Shutdown(TcpConnection& tcp) override {
        // Nothing is sent when Handshake never made ssl_ or the handshake did not finish.
        if (!ssl_ || !SSL_is_init_finished(ssl_)) return;
        ERR_clear_error();
        SSL_shutdown(ssl_);
        (void)Flush(tcp, 1);
    }

private:
    // The leaf certificate's SHA-256 must be the pinned one; nothing else counts.
    static int CheckPin(X509_STORE_CTX* store, void* self) {
        // `self` is the engine given to SSL_CTX_set_cert_verify_callback; the callback replaces
        // OpenSSL's own chain check, so returning 1 trusts the leaf however it was signed.
        auto* engine = static_cast<OpenSslEngine*>(self);
        X509* leaf = X509_STORE_CTX_get0_cert(store);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!leaf || !X509_digest(leaf, EVP_sha256(), digest, &length)) {
            X509_STORE_CTX_set_error(store, X509_V_ERR_UNSPECIFIED);
            return 0;
        }
        engine->seen_.assign(reinterpret_cast<const char*>(digest), length);
        if (engine->seen_ != engine->pin_) {
            // The flag tells Refusal that the handshake ended on the pin, and seen_ gives the
            // digest to show.
            engine->pinMismatch_ = true;
            X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
            return 0;
        }
        return 1;
    }

    std::string Refusal(const std::string& host) {
        if (pinMismatch_) {
            return RefusalText(CertProblem::OtherFingerprint, host,
                               "it has SHA-256 " + FormatFingerprint(seen_));
        }
        // Without a pin mismatch, the verify result tells certificate refusals apart from other
        // handshake failures.
        const long verdict = SSL_get_verify_result(ssl_);
        switch (verdict) {
            // X509_V_OK here means the certificate was accepted or never reached, so the failure
            // is put down to the handshake itself.
            case X509_V_OK:
                return "TLS handshake with " + host + " failed: " + LastSslError() +
                       " (does that port take TLS?)";
            case X509_V_ERR_CERT_HAS_EXPIRED:
                return RefusalText(CertProblem::Expired, host, "");
            case X509_V_ERR_CERT_NOT_YET_VALID:
                return RefusalText(CertProblem::NotYetValid, host, "");
            case X509_V_ERR_HOSTNAME_MISMATCH:
            case X509_V_ERR_IP_ADDRESS_MISMATCH:
                return RefusalText(CertProblem::WrongName, host, "");
            default:
                return RefusalText(CertProblem::Untrusted, host,
                                   X509_verify_cert_error_string(verdict));
        }
    }

    // Hands what TLS has decrypted to `into`; Closed once the peer ended TLS.
    IoResult Decrypt(std::string& into) {
        char buffer[16384];
        for (;;) {
            ERR_clear_error();
            // Reads until in_ holds no more whole records; a partial record waits for more bytes.
            const int got = SSL_read(ssl_, buffer, sizeof buffer);
            if (got > 0) {
                into.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            const int why = SSL_get_error(ssl_, got);
            if (why == SSL_ERROR_WANT_READ) return Io::Ok;
            if (why == SSL_ERROR_ZERO_RETURN) return Io::Closed;
            return "TLS failed: " + LastSslError();
        }
    }

    // Sends what TLS has written to its outgoing buffer.
    IoResult Flush(TcpConnection& tcp, double timeout) {
        char buffer[16384];
        std::string pending;
        int got = 0;
        // Drains all of out_ into one string, so one SendAll carries every pending record.
        while ((got = BIO_read(out_, buffer, sizeof buffer)) > 0) {
            pending.append(buffer, static_cast<std::size_t>(got));
        }
        if (pending.empty()) return Io::Ok;
        // A spent or negative timeout still gets 1 ms, so the socket gets one brief wait instead
        // of none.
        return tcp.SendAll(pending, timeout > 0 ? timeout : 0.001);
    }

    SSL_CTX* context_ = nullptr;
    SSL* ssl_ = nullptr;
    BIO* in_ = nullptr;
    BIO* out_ = nullptr;
    // pin_ is the expected raw SHA-256 digest; seen_ is the one the server's leaf had.
    std::string pin_;
    std::string seen_;
    bool pinMismatch_ = false;
};

}  // namespace

// Each call makes a fresh engine, which holds one connection's state.
std::unique_ptr<TlsEngine> MakeTlsEngine() {
    return std::make_unique<OpenSslEngine>();
}

}  // namespace qv::net
