// TLS with Schannel, the system's own, driven over the TcpConnection so
// that every wait is its bounded one. Schannel is told not to judge the
// server's certificate; this file checks it itself after the handshake (the
// chain to a trusted root, the dates, the server's name, with the system's
// chain engine and SSL policy), so that the check is the same wherever
// Schannel's own would differ, and so that authorities from a file can be
// trusted besides the system's.
#include <windows.h>

#define SECURITY_WIN32
#include <bcrypt.h>
#include <schannel.h>
#include <security.h>
#include <wincrypt.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "net/tls_engine.h"
#include "net/wide_text.h"

namespace qv::net {

namespace {

#ifndef SECURITY_FLAG_IGNORE_UNKNOWN_CA
// Defined here when the SDK headers lack it; Check sets it so the SSL policy passes an unknown
// root.
constexpr DWORD SECURITY_FLAG_IGNORE_UNKNOWN_CA = 0x00000100;
#endif

// Manual credential validation keeps Schannel from judging the server's certificate;
// ALLOCATE_MEMORY has Schannel allocate output tokens, which are then released with
// FreeContextBuffer; STREAM asks for the stream interface whose header and trailer sizes Send
// uses.
constexpr ULONG kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT |
                                ISC_REQ_CONFIDENTIALITY | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                                ISC_REQ_EXTENDED_ERROR | ISC_REQ_MANUAL_CRED_VALIDATION;

// Like the socket errors' text, but without a system message the status is shown in hex: status 42
// gives "error 0x0000002A"; trailing line breaks, spaces and full stops are trimmed.
std::string Describe(long status) {
    char* text = nullptr;
    ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(status), MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT),
        reinterpret_cast<char*>(&text), 0, nullptr);
    char code[16];
    wsprintfA(code, "0x%08lX", static_cast<unsigned long>(status));
    std::string message = text ? text : std::string("error ") + code;
    if (text) ::LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == '.' || message.back() == ' ')) {
        message.pop_back();
    }
    return message;
}

// The SHA-256 of `bytes`, or empty when the system cannot make one.
std::string Sha256(const BYTE* bytes, DWORD length) {
    // Any failed step returns empty, and the caller then reports that the fingerprint could not be
    // computed.
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) != 0) {
        return {};
    }
    std::string digest(32, '\0');
    BCRYPT_HASH_HANDLE hash = nullptr;
    const bool made = ::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) == 0 &&
                      ::BCryptHashData(hash, const_cast<BYTE*>(bytes), length, 0) == 0 &&
                      ::BCryptFinishHash(hash, reinterpret_cast<BYTE*>(digest.data()), 32, 0) == 0;
    // The hash handle may exist even though a later step failed, so it is destroyed whenever it
    // was made.
    if (hash) ::BCryptDestroyHash(hash);
    ::BCryptCloseAlgorithmProvider(algorithm, 0);
    return made ? digest : std::string();
}

// Owners of the certificate handles.
struct StoreCloser {
    // unique_ptr owners, so every return path of Check and the loaders closes the store.
    void operator()(void* store) const { ::CertCloseStore(store, 0); }
};
using Store = std::unique_ptr<void, StoreCloser>;
struct ChainFreer {
    void operator()(const CERT_CHAIN_CONTEXT* chain) const { ::CertFreeCertificateChain(chain); }
};
using Chain = std::unique_ptr<const CERT_CHAIN_CONTEXT, ChainFreer>;

// The certificates of a PEM file in a memory store.
NetResult LoadAuthorities(const std::string& file, Store& store) {
    // The path is widened from UTF-8 so names outside the ANSI code page still open.
    std::ifstream in(std::filesystem::path(WideFromUtf8(file)), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed short of its end, as when the file cannot be opened, is an error.
    if (!in && !in.eof()) {
        return "cannot read the authorities in " + file;
    }
    // A fresh memory store replaces whatever `store` held and lives as long as the caller keeps
    // it.
    store.reset(::CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, CERT_STORE_CREATE_NEW_FLAG, nullptr));
    constexpr std::string_view kEnd = "-----END CERTIFICATE-----";
    int count = 0;
    // Each search resumes one past the last BEGIN, so every block is found once; text between
    // blocks is ignored.
    for (std::size_t at = text.find("-----BEGIN CERTIFICATE-----"); at != std::string::npos;
         at = text.find("-----BEGIN CERTIFICATE-----", at + 1)) {
        const std::size_t end = text.find(kEnd, at);
        // A BEGIN with no END after it ends the scan.
        if (end == std::string::npos) break;
        // The block runs from BEGIN through the END line, the form CRYPT_STRING_BASE64HEADER
        // expects.
        const DWORD blockLength = static_cast<DWORD>(end + kEnd.size() - at);
        DWORD length = 0;
        // The first call only measures the DER size; a block that will not decode is skipped.
        if (!::CryptStringToBinaryA(text.data() + at, blockLength, CRYPT_STRING_BASE64HEADER,
                                    nullptr, &length, nullptr, nullptr)) {
            continue;
        }
        std::vector<BYTE> der(length);
        if (::CryptStringToBinaryA(text.data() + at, blockLength, CRYPT_STRING_BASE64HEADER,
                                   der.data(), &length, nullptr, nullptr) &&
            ::CertAddEncodedCertificateToStore(store.get(), X509_ASN_ENCODING, der.data(), length,
                                               CERT_STORE_ADD_ALWAYS, nullptr)) {
            ++count;
        }
    }
    // Zero loaded certificates is an error even when the file was read.
    if (count == 0) {
        return "no certificate found in " + file;
    }
    return Done{};
}

struct CertFreer {
    void operator()(const CERT_CONTEXT* certificate) const {
        ::CertFreeCertificateContext(certificate);
    }
};
using Certificate = std::unique_ptr<const CERT_CONTEXT, CertFreer>;

// The client certificate of a PKCS#12 file without a password, with its
// private key (kept for this process only where the system allows,
// exportable since Wine's Schannel hands the key on).
NetResult LoadClientCertificate(const std::string& file, Store& store, Certificate& certificate) {
    std::ifstream in(std::filesystem::path(WideFromUtf8(file)), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable.
    if (!in.is_open() || bytes.empty()) {
        return "cannot read the client certificate " + file;
    }
    // The blob points into `bytes`, which stays alive until the import is done.
    CRYPT_DATA_BLOB blob{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
    if (!::PFXIsPFXBlob(&blob)) {
        return "the client certificate " + file +
               " is not a PKCS#12 file (.p12 or .pfx, certificate and private key)";
    }
    // Keys that are not persisted are tried first; where the system refuses that flag, the import
    // is retried without it.
    store.reset(::PFXImportCertStore(&blob, L"", CRYPT_EXPORTABLE | PKCS12_NO_PERSIST_KEY));
    if (!store) store.reset(::PFXImportCertStore(&blob, L"", CRYPT_EXPORTABLE));
    if (!store) {
        return "cannot read the client certificate " + file + " (a PKCS#12 file without a " +
               "password): " + Describe(static_cast<long>(::GetLastError()));
    }
    const CERT_CONTEXT* found = nullptr;
    // Keeps the first certificate that has any of the three key properties, so certificates in the
    // file that have no key are passed over; enumeration frees each context as it moves on, so
    // only the duplicate survives.
    for (const CERT_CONTEXT* c = nullptr;
         (c = ::CertEnumCertificatesInStore(store.get(), c)) != nullptr;) {
        DWORD size = 0;
        for (const DWORD property : {static_cast<DWORD>(CERT_KEY_PROV_INFO_PROP_ID),
                                     static_cast<DWORD>(CERT_KEY_CONTEXT_PROP_ID),
                                     static_cast<DWORD>(CERT_NCRYPT_KEY_HANDLE_PROP_ID)}) {
            // `!found` stops further duplicates once one is kept.
            if (!found && ::CertGetCertificateContextProperty(c, property, nullptr, &size)) {
                found = ::CertDuplicateCertificateContext(c);
            }
        }
    }
    if (!found) {
        return "the client certificate " + file + " holds no certificate with its private key";
    }
    certificate.reset(found);
    return Done{};
}

class SchannelEngine final : public TlsEngine {
public:
    // Handles are released only if they were acquired, which the two flags record.
    ~SchannelEngine() override {
        if (haveContext_) ::DeleteSecurityContext(&context_);
        if (haveCredentials_) ::FreeCredentialsHandle(&credentials_);
    }

    NetResult Handshake(TcpConnection& tcp, const std::string& host, const TlsSettings& settings,
                        double deadline) override {
        // target_ keeps the wide name alive for every InitializeSecurityContextW call and for the
        // name check in Check.
        target_ = WideFromUtf8(host);
        SCHANNEL_CRED credentials{};
        // SCH_CRED_NO_DEFAULT_CREDS keeps Schannel from picking a client certificate itself; only
        // the one from settings is offered.
        credentials.dwVersion = SCHANNEL_CRED_VERSION;
        // The system's choice of protocols; the one agreed is checked below.
        credentials.dwFlags =
            SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS | SCH_USE_STRONG_CRYPTO;
        // The array must outlive AcquireCredentialsHandleW, which reads it through paCred.
        const CERT_CONTEXT* clientCertificates[1] = {};
        if (!settings.clientCert.empty()) {
            if (NetResult loaded =
                    LoadClientCertificate(settings.clientCert, clientStore_, clientCertificate_);
                !loaded) {
                return loaded;
            }
            clientCertificates[0] = clientCertificate_.get();
            credentials.cCreds = 1;
            credentials.paCred = clientCertificates;
        }
        SECURITY_STATUS status = ::AcquireCredentialsHandleW(
            nullptr, const_cast<wchar_t*>(UNISP_NAME_W), SECPKG_CRED_OUTBOUND, nullptr,
            &credentials, nullptr, nullptr, &credentials_, nullptr);
        if (status != SEC_E_OK) {
            return "cannot start TLS: " + Describe(status);
        }
        haveCredentials_ = true;

        // Each turn hands Schannel the bytes gathered so far and sends any token it made, then
        // waits for more, keeps the leftover bytes, or leaves on success or failure.
        for (;;) {
            // in[1] comes back as SECBUFFER_EXTRA when Schannel used only part of incoming_,
            // giving the size of the unused tail.
            SecBuffer in[2] = {
                {static_cast<unsigned long>(incoming_.size()), SECBUFFER_TOKEN, incoming_.data()},
                {0, SECBUFFER_EMPTY, nullptr}};
            SecBufferDesc inDesc{SECBUFFER_VERSION, 2, in};
            SecBuffer out[1] = {{0, SECBUFFER_TOKEN, nullptr}};
            SecBufferDesc outDesc{SECBUFFER_VERSION, 1, out};
            ULONG attributes = 0;
            // The first call has no context and no input and creates context_; later calls pass
            // context_ with inDesc.
            status = ::InitializeSecurityContextW(
                &credentials_, haveContext_ ? &context_ : nullptr, target_.data(), kContextFlags, 0,
                0, haveContext_ ? &inDesc : nullptr, 0, haveContext_ ? nullptr : &context_,
                &outDesc, &attributes, nullptr);
            // context_ counts as made once the first call returns any continuing status, so later
            // calls reuse it and the destructor deletes it.
            if (!haveContext_ && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED ||
                                  status == SEC_I_INCOMPLETE_CREDENTIALS)) {
                haveContext_ = true;
            }
            if (out[0].cbBuffer > 0 && out[0].pvBuffer) {
                // The token is copied and its buffer freed before the send, so a failed send does
                // not leak it.
                const std::string token(static_cast<const char*>(out[0].pvBuffer), out[0].cbBuffer);
                ::FreeContextBuffer(out[0].pvBuffer);
                if (IoResult sent = tcp.SendAll(token, Remaining(deadline)); !sent) {
                    return sent.Error();
                }
            }
            // The message is cut short: incoming_ is kept as it is and handed to ReceiveHandshake
            // for more.
            if (status == SEC_E_INCOMPLETE_MESSAGE) {
                if (NetResult got = ReceiveHandshake(tcp, host, deadline, incoming_); !got) {
                    return got;
                }
                continue;
            }
            if (in[1].BufferType == SECBUFFER_EXTRA && haveContext_) {
                // Keeps only the unused tail: 300 bytes given with 40 EXTRA leave the last 40, the
                // start of the server's next message.
                incoming_.erase(0, incoming_.size() - in[1].cbBuffer);
            } else {
                incoming_.clear();
            }
            if (status == SEC_E_OK) break;
            if (status == SEC_I_INCOMPLETE_CREDENTIALS) continue;  // no client certificate
            if (status != SEC_I_CONTINUE_NEEDED) {
                return "TLS handshake with " + host + " failed: " + Describe(status) +
                       " (does that port take TLS?)";
            }
            // Leftover bytes are tried first; more is read only when there are none.
            if (incoming_.empty()) {
                if (NetResult got = ReceiveHandshake(tcp, host, deadline, incoming_); !got) {
                    return got;
                }
            }
        }

        SecPkgContext_ConnectionInfo info{};
        // A handshake that settled below TLS 1.2 is refused here, after it finished.
        if (::QueryContextAttributesW(&context_, SECPKG_ATTR_CONNECTION_INFO, &info) != SEC_E_OK ||
            (info.dwProtocol & (SP_PROT_TLS1_2_CLIENT | SP_PROT_TLS1_3_CLIENT)) == 0) {
            return "TLS handshake with " + host + " failed: the server offers no TLS 1.2 or newer";
        }
        // sizes_ gives the header, trailer and largest message that Send lays out; Shutdown takes
        // a zero cbMaximumMessage to mean the handshake never got this far.
        if (::QueryContextAttributesW(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_) != SEC_E_OK) {
            return std::string("cannot start TLS: no stream sizes");
        }
        // The remote certificate comes with its own reference, and its store holds what the server
        // sent; it is freed right after Check.
        const CERT_CONTEXT* certificate = nullptr;
        if (::QueryContextAttributesW(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) !=
                SEC_E_OK ||
            !certificate) {
            return "TLS handshake with " + host + " failed: the server sent no certificate";
        }
        NetResult trusted = Check(certificate, host, settings);
        ::CertFreeCertificateContext(certificate);
        return trusted;
    }

    IoResult Send(TcpConnection& tcp, std::string_view bytes, double timeout) override {
        std::string record;
        while (!bytes.empty()) {
            // Data longer than cbMaximumMessage is split, one record per chunk.
            const std::size_t chunk = std::min<std::size_t>(bytes.size(), sizes_.cbMaximumMessage);
            // The record is laid out as header, data and trailer in one string, which
            // EncryptMessage fills in place.
            record.assign(sizes_.cbHeader + chunk + sizes_.cbTrailer, '\0');
            std::copy_n(bytes.data(), chunk, record.data() + sizes_.cbHeader);
            SecBuffer parts[4] = {{sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
                                  {static_cast<unsigned long>(chunk), SECBUFFER_DATA,
                                   record.data() + sizes_.cbHeader},
                                  {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER,
                                   record.data() + sizes_.cbHeader + chunk},
                                  {0, SECBUFFER_EMPTY, nullptr}};
            SecBufferDesc desc{SECBUFFER_VERSION, 4, parts};
            const SECURITY_STATUS status = ::EncryptMessage(&context_, 0, &desc, 0);
            if (status != SEC_E_OK) return "TLS failed: " + Describe(status);
            // EncryptMessage may use less trailer than the maximum, so the record is cut to the
            // sizes it reports.
            record.resize(parts[0].cbBuffer + parts[1].cbBuffer + parts[2].cbBuffer);
            if (IoResult sent = tcp.SendAll(record, timeout); !sent) return sent;
            bytes.remove_prefix(chunk);
        }
        return Io::Ok;
    }

    IoResult Receive(TcpConnection& tcp, std::string& into, double timeout) override {
        // Bytes already in incoming_ are decrypted first; the socket is read once, and only when
        // that yields nothing and the server has not closed.
        const std::size_t before = into.size();
        if (NetResult decrypted = Decrypt(tcp, into); !decrypted) return decrypted.Error();
        if (into.size() == before && !closed_) {
            std::string raw;
            IoResult io = tcp.Receive(raw, timeout);
            if (!io) return io;
            // The raw bytes join incoming_ behind any partial record left from before.
            incoming_ += raw;
            if (NetResult decrypted = Decrypt(tcp, into); !decrypted) return decrypted.Error();
            // closed_ is set only after the last decrypt, so bytes that came with the close are
            // still handed out.
            if (io == Io::Closed) closed_ = true;
        }
        // Closed waits until a call delivers nothing new.
        return closed_ && into.size() == before ? Io::Closed : Io::Ok;
    }

    void Shutdown(TcpConnection& tcp) override {
        // Skips when the handshake never got as far as the stream sizes.
        if (!haveContext_ || sizes_.cbMaximumMessage == 0) return;
        DWORD type = SCHANNEL_SHUTDOWN;
        SecBuffer control{sizeof type, SECBUFFER_TOKEN, &type};
        SecBufferDesc controlDesc{SECBUFFER_VERSION, 1, &control};
        // The shutdown token makes the next InitializeSecurityContextW produce the close_notify.
        if (::ApplyControlToken(&context_, &controlDesc) != SEC_E_OK) return;
        SecBuffer out{0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &out};
        ULONG attributes = 0;
        ::InitializeSecurityContextW(&credentials_, &context_, target_.data(), kContextFlags, 0, 0,
                                     nullptr, 0, nullptr, &outDesc, &attributes, nullptr);
        if (out.pvBuffer) {
            if (out.cbBuffer > 0) {
                (void)tcp.SendAll(std::string(static_cast<const char*>(out.pvBuffer), out.cbBuffer),
                                  1);
            }
            ::FreeContextBuffer(out.pvBuffer);
        }
    }

private:
    // Keeps a tiny positive wait once the deadline has passed, so a send still gets one try.
    static double Remaining(double deadline) {
        const double left = deadline - MonotonicSeconds();
        return left > 0 ? left : 0.001;
    }

    // The certificate's verdict: the pinned fingerprint, or the chain, the
    // dates and the name as the system's SSL policy judges them.
    NetResult Check(const CERT_CONTEXT* certificate, const std::string& host,
                    const TlsSettings& settings) {
        // With a pin, only the SHA-256 of the leaf's DER encoding counts; the chain, dates and
        // name are not looked at.
        if (!settings.fingerprint.empty()) {
            const auto pin = ParseFingerprint(settings.fingerprint);
            if (!pin) return pin.Error();
            const std::string seen = Sha256(certificate->pbCertEncoded, certificate->cbCertEncoded);
            if (seen.empty()) {
                return std::string("cannot compute the certificate's fingerprint");
            }
            if (seen != pin->digest) {
                return RefusalText(CertProblem::OtherFingerprint, host,
                                   "it has SHA-256 " + FormatFingerprint(seen));
            }
            return Done{};
        }

        // authorities stays empty without caFile; it must stay open while `more` collects it and
        // the chain is built.
        Store authorities;
        if (!settings.caFile.empty()) {
            if (NetResult loaded = LoadAuthorities(settings.caFile, authorities); !loaded) {
                return loaded;
            }
        }
        // The certificates the server sent, and the authorities from the file.
        Store more(::CertOpenStore(CERT_STORE_PROV_COLLECTION, 0, 0, 0, nullptr));
        if (more) {
            if (certificate->hCertStore) {
                ::CertAddStoreToCollection(more.get(), certificate->hCertStore, 0, 0);
            }
            if (authorities) ::CertAddStoreToCollection(more.get(), authorities.get(), 0, 0);
        }
        // The chain must allow server authentication; a certificate limited to other uses fails
        // with NOT_VALID_FOR_USAGE.
        char serverAuth[] = szOID_PKIX_KP_SERVER_AUTH;
        char* usages[] = {serverAuth};
        CERT_CHAIN_PARA para{};
        para.cbSize = sizeof para;
        para.RequestedUsage.dwType = USAGE_MATCH_TYPE_AND;
        para.RequestedUsage.Usage.cUsageIdentifier = 1;
        para.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
        const CERT_CHAIN_CONTEXT* built = nullptr;
        // A false return means no chain could be built at all; trust problems come back in the
        // chain's status instead.
        if (!::CertGetCertificateChain(nullptr, certificate, nullptr, more.get(), &para, 0, nullptr,
                                       &built)) {
            return "cannot check the certificate of " + host + ": " +
                   Describe(static_cast<long>(::GetLastError()));
        }
        // `chain` frees the chain context on every return below.
        const Chain chain(built);

        SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
        ssl.cbSize = sizeof ssl;
        ssl.dwAuthType = AUTHTYPE_SERVER;
        // The policy checks the name against target_, the wide form of host.
        ssl.pwszServerName = target_.data();
        CERT_CHAIN_POLICY_PARA policy{};
        policy.cbSize = sizeof policy;
        policy.pvExtraPolicyPara = &ssl;
        CERT_CHAIN_POLICY_STATUS verdict{};
        verdict.cbSize = sizeof verdict;
        // The call returns false only when the policy cannot run; its judgement is in
        // verdict.dwError.
        if (!::CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain.get(), &policy,
                                                &verdict)) {
            return "cannot check the certificate of " + host;
        }
        // A chain that ends in one of the file's authorities is trusted as
        // if the system trusted it; the rest of the policy still holds.
        DWORD errors = chain->TrustStatus.dwErrorStatus;
        // EndsIn compares the chain's last element with the file's certificates.
        if (authorities && EndsIn(chain.get(), authorities.get())) {
            errors &= ~static_cast<DWORD>(CERT_TRUST_IS_UNTRUSTED_ROOT);
            // Only a verdict of untrusted root is rerun, with unknown roots allowed, so the name
            // and dates are still judged by the policy.
            if (verdict.dwError == static_cast<DWORD>(CERT_E_UNTRUSTEDROOT)) {
                ssl.fdwChecks = SECURITY_FLAG_IGNORE_UNKNOWN_CA;
                policy.dwFlags = CERT_CHAIN_POLICY_ALLOW_UNKNOWN_CA_FLAG;
                verdict = {};
                verdict.cbSize = sizeof verdict;
                if (!::CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain.get(), &policy,
                                                        &verdict)) {
                    return "cannot check the certificate of " + host;
                }
            }
        }
        // The chain's own findings first: not every SSL policy treats a
        // chain that reaches no root (or an untrusted one) as a failure.
        constexpr DWORD kUntrusted =
            CERT_TRUST_IS_NOT_SIGNATURE_VALID | CERT_TRUST_IS_REVOKED |
            CERT_TRUST_IS_UNTRUSTED_ROOT | CERT_TRUST_IS_CYCLIC | CERT_TRUST_IS_PARTIAL_CHAIN |
            CERT_TRUST_IS_NOT_VALID_FOR_USAGE | CERT_TRUST_INVALID_EXTENSION |
            CERT_TRUST_INVALID_BASIC_CONSTRAINTS | CERT_TRUST_IS_EXPLICIT_DISTRUST;
        long problem = static_cast<long>(verdict.dwError);
        // The order matters: a date problem wins over any trust problem, and a usage problem is
        // named before the other trust problems, whatever the policy said.
        if (errors & CERT_TRUST_IS_NOT_TIME_VALID) {
            problem = CERT_E_EXPIRED;
        } else if (errors & kUntrusted) {
            problem = (errors & CERT_TRUST_IS_NOT_VALID_FOR_USAGE) ? CERT_E_WRONG_USAGE
                                                                   : CERT_E_UNTRUSTEDROOT;
        }
        // Zero here means neither the chain's status nor the policy found anything.
        if (problem == 0) return Done{};
        switch (problem) {
            case CERT_E_EXPIRED: {
                FILETIME now;
                ::GetSystemTimeAsFileTime(&now);
                // CERT_E_EXPIRED covers both ends of the validity period; comparing the current
                // time with NotBefore tells which.
                const bool early = ::CompareFileTime(&now, &certificate->pCertInfo->NotBefore) < 0;
                return RefusalText(early ? CertProblem::NotYetValid : CertProblem::Expired, host,
                                   "");
            }
            case CERT_E_CN_NO_MATCH:
                return RefusalText(CertProblem::WrongName, host, "");
            case CERT_E_UNTRUSTEDROOT:
            case CERT_E_CHAINING:
                return RefusalText(CertProblem::Untrusted, host, "");
            case CERT_E_WRONG_USAGE:
                return RefusalText(CertProblem::Untrusted, host, "not made for a server");
            default:
                return RefusalText(CertProblem::Untrusted, host, Describe(problem));
        }
    }

    static bool EndsIn(const CERT_CHAIN_CONTEXT* chain, HCERTSTORE store) {
        // The root is the last element of the first simple chain; an empty chain ends in nothing.
        if (chain->cChain == 0 || chain->rgpChain[0]->cElement == 0) return false;
        const CERT_SIMPLE_CHAIN* simple = chain->rgpChain[0];
        const CERT_CONTEXT* root = simple->rgpElement[simple->cElement - 1]->pCertContext;
        const CERT_CONTEXT* found = ::CertFindCertificateInStore(store, X509_ASN_ENCODING, 0,
                                                                 CERT_FIND_EXISTING, root, nullptr);
        // A match only needs to exist, so the found context is freed at once.
        if (!found) return false;
        ::CertFreeCertificateContext(found);
        return true;
    }

    // Decrypts the whole records in `incoming_` into `into`.
    NetResult Decrypt(TcpConnection& tcp, std::string& into) {
        // Stops on closed_, so bytes after close_notify are never decrypted.
        while (!incoming_.empty() && !closed_) {
            // DecryptMessage works in place: parts[0] holds the ciphertext, and the parts come
            // back as header, data, trailer or extra.
            SecBuffer parts[4] = {
                {static_cast<unsigned long>(incoming_.size()), SECBUFFER_DATA, incoming_.data()},
                {0, SECBUFFER_EMPTY, nullptr},
                {0, SECBUFFER_EMPTY, nullptr},
                {0, SECBUFFER_EMPTY, nullptr}};
            SecBufferDesc desc{SECBUFFER_VERSION, 4, parts};
            const SECURITY_STATUS status = ::DecryptMessage(&context_, &desc, 0, nullptr);
            // A partial record stays in incoming_ for a later Receive to complete.
            if (status == SEC_E_INCOMPLETE_MESSAGE) return Done{};
            if (status == SEC_I_CONTEXT_EXPIRED) {  // the server's close_notify
                closed_ = true;
                incoming_.clear();
                return Done{};
            }
            if (status != SEC_E_OK && status != SEC_I_RENEGOTIATE) {
                return "TLS failed: " + Describe(status);
            }
            std::string rest;
            // The plaintext is appended, and an EXTRA part is the start of the next record; it is
            // copied out before incoming_ is replaced, since both point into it.
            for (const SecBuffer& part : parts) {
                if (part.BufferType == SECBUFFER_DATA && part.cbBuffer > 0) {
                    into.append(static_cast<const char*>(part.pvBuffer), part.cbBuffer);
                }
                if (part.BufferType == SECBUFFER_EXTRA && part.cbBuffer > 0) {
                    // The extra bytes are the last cbBuffer bytes of incoming_.
                    rest.assign(incoming_.data() + incoming_.size() - part.cbBuffer, part.cbBuffer);
                }
            }
            incoming_ = std::move(rest);
            // Renegotiation status means the bytes held handshake data; Continue feeds what
            // remains of incoming_ to Schannel before the loop decrypts again.
            if (status == SEC_I_RENEGOTIATE) {
                if (NetResult continued = Continue(tcp); !continued) return continued;
            }
        }
        return Done{};
    }

    // After the handshake the server may send more of it (TLS 1.3 tickets,
    // key updates): Schannel takes it through InitializeSecurityContext.
    NetResult Continue(TcpConnection& tcp) {
        // incoming_ is handed in as a token, as during the handshake, and its unused tail is kept
        // the same way.
        SecBuffer in[2] = {
            {static_cast<unsigned long>(incoming_.size()), SECBUFFER_TOKEN, incoming_.data()},
            {0, SECBUFFER_EMPTY, nullptr}};
        SecBufferDesc inDesc{SECBUFFER_VERSION, 2, in};
        SecBuffer out{0, SECBUFFER_TOKEN, nullptr};
        SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &out};
        ULONG attributes = 0;
        const SECURITY_STATUS status =
            ::InitializeSecurityContextW(&credentials_, &context_, target_.data(), kContextFlags, 0,
                                         0, &inDesc, 0, nullptr, &outDesc, &attributes, nullptr);
        if (out.pvBuffer) {
            const std::string token(static_cast<const char*>(out.pvBuffer), out.cbBuffer);
            ::FreeContextBuffer(out.pvBuffer);
            if (!token.empty()) {
                // A fixed 5-second limit applies, since Decrypt is given no timeout of its own.
                if (IoResult sent = tcp.SendAll(token, 5); !sent) return sent.Error();
            }
        }
        // CONTINUE_NEEDED is accepted, which leaves any further messages to later Decrypt calls.
        if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) {
            return "TLS failed: " + Describe(status);
        }
        if (in[1].BufferType == SECBUFFER_EXTRA) {
            incoming_.erase(0, incoming_.size() - in[1].cbBuffer);
        } else {
            incoming_.clear();
        }
        return Done{};
    }

    CredHandle credentials_{};
    CtxtHandle context_{};
    Store clientStore_;
    Certificate clientCertificate_;
    bool haveCredentials_ = false;
    bool haveContext_ = false;
    std::wstring target_;
    SecPkgContext_StreamSizes sizes_{};
    std::string incoming_;  // encrypted bytes not yet decrypted
    // Set once the server closed, by close_notify or TCP; from then on Receive neither decrypts
    // nor reads.
    bool closed_ = false;
};

}  // namespace

// Each connection gets its own engine, since it holds one handshake's state.
std::unique_ptr<TlsEngine> MakeTlsEngine() {
    return std::make_unique<SchannelEngine>();
}

}  // namespace qv::net
