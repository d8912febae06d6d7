// quillet-scroll: scrolls art into an IRC channel, paced by the server.
//
//   quillet-scroll --server HOST[:PORT] --nick NICK --channel '#CHAN' [options] [FILE]
//
// The art's bytes (Windows-1252) come from FILE or standard input. Exit
// status: 0 when every line was accepted by the server and the tool has
// quit cleanly, 1 with one line on standard error for a network or server
// failure (or lines too long, or an interruption), 2 for a usage error.
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>
#else
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "irc/irc_session.h"
#include "irc/irc_text.h"
#include "net/connection.h"
#include "net/session_runner.h"
#include "quillet_version.h"
#ifdef _WIN32
#include "net/wide_text.h"
#endif

namespace {

constexpr std::string_view kProgram = "quillet-scroll";
constexpr int kFailure = 1;
constexpr int kUsageError = 2;
constexpr const char* kPasswordVariable = "QV_SASL_PASSWORD";

constexpr std::string_view kHelp =
    "usage: quillet-scroll --server HOST[:PORT] --nick NICK --channel '#CHAN'\n"
    "                      [--tls] [--tls-fingerprint SHA256] [--tls-ca FILE]\n"
    "                      [--tls-cert FILE] [--sasl ACCOUNT | --sasl-external]\n"
    "                      [--key KEY] [--encoding utf-8|cp1252] [--min-delay MS]\n"
    "                      [--no-banners] [--send-anyway]\n"
    "                      [--show-controls | --send-controls]\n"
    "                      [--timeout SECONDS] [FILE]\n"
    "\n"
    "Scrolls the art in FILE (or standard input), Windows-1252 bytes, into an IRC\n"
    "channel line by line, as fast as the server lets it and never faster than it\n"
    "works the lines off, so that only a few ever wait on it.\n"
    "\n"
    "  --server HOST[:PORT]  the IRC server (port 6667 if not given, 6697 with --tls)\n"
    "  --tls                 connect over TLS (1.2 or newer); the server's certificate\n"
    "                        must be trusted by the system and name HOST\n"
    "  --tls-fingerprint SHA256\n"
    "                        over TLS, trust exactly the certificate with this SHA-256\n"
    "                        fingerprint (64 hex digits, colons allowed), for a server\n"
    "                        with a self-signed certificate\n"
    "  --tls-ca FILE         over TLS, trust the authorities in this PEM file too\n"
    "  --tls-cert FILE       over TLS, present this client certificate: "
#ifdef _WIN32
    "a PKCS#12\n"
    "                        file (.p12 or .pfx) without a password\n"
#else
    "one PEM file\n"
    "                        holding the certificate and its private key\n"
#endif
    "  --sasl ACCOUNT        log in to ACCOUNT with SASL PLAIN; the password comes\n"
    "                        from the environment variable QV_SASL_PASSWORD, or is\n"
    "                        asked for on the terminal (never on the command line)\n"
    "  --sasl-external       log in with SASL EXTERNAL: by the --tls-cert certificate\n"
    "                        registered to the account with the network's services\n"
    "  --nick NICK           the nickname; a digit is added if it is taken\n"
    "  --channel '#CHAN'     the channel to join and scroll into\n"
    "  --key KEY             the channel's key, if it has one\n"
    "  --encoding ENC        utf-8 (the default) or cp1252 (the art's own bytes)\n"
    "  --min-delay MS        at least this many milliseconds from line to line\n"
    "  --no-banners          only the art, without the two header and closing lines\n"
    "  --send-anyway         send lines longer than the server relays, cut at its\n"
    "                        limit (without it such lines are listed, nothing is sent)\n"
    "  --show-controls       send control bytes in the art (other than IRC's\n"
    "                        formatting codes) as ^A and so on; without it such\n"
    "                        bytes are listed and nothing is sent\n"
    "  --send-controls       send such bytes as they are (01 makes a line a CTCP\n"
    "                        request to every client in the channel)\n"
    "  --timeout SECONDS     give up when the server makes no progress (login,\n"
    "                        welcome, join, a line confirmed) for this long\n"
    "                        (default 60)\n"
    "  --version             print the version\n"
    "\n"
    "A blank art line goes out as one no-break space. The last line break of the\n"
    "art ends its last line. Ctrl+C stops after the line being sent and leaves.\n"
    "\n"
    "Exit status: 0 every line accepted by the server, 1 a network or server\n"
    "failure (one line on standard error), 2 a usage error.\n";

std::atomic<bool> gInterrupted{false};

#ifdef _WIN32
BOOL WINAPI OnConsoleControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) return FALSE;
    gInterrupted = true;
    return TRUE;
}
void CatchInterrupt() {
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}
bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

// The arguments from the wide command line, as UTF-8 like everywhere else:
// the narrow argv has been through the ANSI code page, which turns what it
// cannot hold into '?'.
bool ReadArguments(int, char**, std::vector<std::string>& arguments) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return false;
    for (int i = 0; i < count; ++i) arguments.push_back(qv::net::Utf8FromWide(wide[i]));
    LocalFree(wide);
    return true;
}

// Writes to a console as UTF-16, since a console shows narrow bytes in its
// own code page; a pipe or a file gets the UTF-8 bytes.
void WriteStandardError(const std::string& text) {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
        std::fflush(stderr);
        const std::wstring wide = qv::net::WideFromUtf8(text);
        DWORD written = 0;
        if (WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                          nullptr)) {
            return;
        }
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

// The SASL password from the process's own UTF-16 environment (the C
// runtime's wide copy may be made from the narrow one, through the code
// page); false when unset or empty.
bool PasswordFromEnvironment(const char* name, std::string& password) {
    const std::wstring wideName = qv::net::WideFromUtf8(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size <= 1) return false;
    std::wstring given(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), given.data(), size);
    given.resize(length < size ? length : 0);
    password = qv::net::Utf8FromWide(given);
    SecureZeroMemory(given.data(), given.size() * sizeof(wchar_t));
    return !password.empty();
}

std::ifstream OpenFile(const std::string& file) {
    return std::ifstream(std::filesystem::path(qv::net::WideFromUtf8(file)), std::ios::binary);
}
#else
extern "C" void OnInterrupt(int) {
    gInterrupted = true;
}
void CatchInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait ends at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
bool StandardErrorIsTerminal() {
    return isatty(2) != 0;
}

// The arguments as the system gives them: UTF-8 in any usual locale.
bool ReadArguments(int argc, char** argv, std::vector<std::string>& arguments) {
    arguments.assign(argv, argv + argc);
    return true;
}

void WriteStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool PasswordFromEnvironment(const char* name, std::string& password) {
    const char* given = std::getenv(name);
    if (!given || !*given) return false;
    password = given;
    return true;
}

std::ifstream OpenFile(const std::string& file) {
    return std::ifstream(file, std::ios::binary);
}
#endif

// One line on standard error; whatever came from the server in it has its
// control characters made visible.
void Say(std::string_view message) {
    std::string line;
    line.append(kProgram).append(": ").append(qv::irc::VisibleText(message)).append("\n");
    WriteStandardError(line);
}

int Usage(std::string_view message) {
    Say(message);
    Say("try --help");
    return kUsageError;
}

struct Options {
    std::string host;
    std::uint16_t port = 0;  // 0: the default for plain text or TLS
    std::string nick;
    std::string channel;
    std::string key;
    qv::irc::Encoding encoding = qv::irc::Encoding::Utf8;
    double minDelay = 0;
    double timeout = 60;
    bool banners = true;
    bool sendAnyway = false;
    bool showControls = false;
    bool sendControls = false;
    qv::net::TlsSettings tls;
    std::string saslAccount;  // --sasl
    bool saslExternal = false;
    std::string file;  // empty: standard input
};

bool ParseNumber(std::string_view text, double max, double& value) {
    if (text.empty() || text.size() > 9) return false;
    double n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n > max) return false;
    value = n;
    return true;
}

bool HasSpaceOrControl(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= ' ' || c == ',') return true;
    }
    return false;
}

// HOST, HOST:PORT, a bare IPv6 address (more than one colon) or
// [IPv6]:PORT and [IPv6]; the port stays as it is when none is given.
bool ParseServer(std::string_view text, Options& options) {
    std::string_view host = text;
    std::string_view port;
    if (text.starts_with('[')) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) return false;
        host = text.substr(1, close - 1);
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':')) return false;
            port = rest.substr(1);
            if (port.empty()) return false;
        }
    } else if (const std::size_t colon = text.find(':');
               colon != std::string_view::npos &&
               text.find(':', colon + 1) == std::string_view::npos) {
        host = text.substr(0, colon);
        port = text.substr(colon + 1);
        if (port.empty()) return false;
    }
    if (host.empty() || HasSpaceOrControl(host)) return false;
    if (!port.empty()) {
        double number = 0;
        if (!ParseNumber(port, 65535, number) || number < 1) return false;
        options.port = static_cast<std::uint16_t>(number);
    }
    options.host = std::string(host);
    return true;
}

// Fills `options`; returns -1 when the run goes on, or an exit status.
int ParseArguments(const std::vector<std::string>& argv, Options& options) {
    const std::size_t argc = argv.size();
    bool haveFile = false;
    for (std::size_t i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
            return 0;
        } else if (arg == "--version") {
            std::fputs("quillet-scroll " QV_VERSION "\n", stdout);
            return 0;
        } else if (arg == "--server") {
            if (!value(text) || text.empty()) return Usage("--server needs HOST[:PORT]");
            if (!ParseServer(text, options)) {
                return Usage("--server is HOST, HOST:PORT, an IPv6 address or [IPv6]:PORT, not " +
                             text);
            }
        } else if (arg == "--nick") {
            if (!value(options.nick) || options.nick.empty() || HasSpaceOrControl(options.nick) ||
                options.nick.starts_with('#') || options.nick.starts_with(':')) {
                return Usage("--nick needs a nickname without spaces");
            }
        } else if (arg == "--channel") {
            if (!value(options.channel) || options.channel.size() < 2 ||
                std::string_view("#&+!").find(options.channel[0]) == std::string_view::npos ||
                HasSpaceOrControl(options.channel)) {
                return Usage("--channel needs a channel name such as '#art'");
            }
        } else if (arg == "--key") {
            if (!value(options.key) || options.key.empty() || HasSpaceOrControl(options.key)) {
                return Usage("--key needs a key without spaces");
            }
        } else if (arg == "--encoding") {
            if (!value(text)) return Usage("--encoding needs utf-8 or cp1252");
            if (text == "utf-8" || text == "utf8" || text == "UTF-8") {
                options.encoding = qv::irc::Encoding::Utf8;
            } else if (text == "cp1252" || text == "windows-1252") {
                options.encoding = qv::irc::Encoding::Windows1252;
            } else {
                return Usage("--encoding is utf-8 or cp1252, not " + text);
            }
        } else if (arg == "--min-delay") {
            double ms = 0;
            if (!value(text) || !ParseNumber(text, 600000, ms)) {
                return Usage("--min-delay needs milliseconds (0 to 600000)");
            }
            options.minDelay = ms / 1000;
        } else if (arg == "--timeout") {
            if (!value(text) || !ParseNumber(text, 3600, options.timeout) || options.timeout < 1) {
                return Usage("--timeout needs seconds (1 to 3600)");
            }
        } else if (arg == "--tls") {
            options.tls.enabled = true;
        } else if (arg == "--tls-fingerprint") {
            std::string digest;
            if (!value(options.tls.fingerprint) ||
                !qv::net::ParseFingerprint(options.tls.fingerprint, digest)) {
                return Usage("--tls-fingerprint needs a SHA-256 fingerprint: 64 hex digits");
            }
            options.tls.enabled = true;
        } else if (arg == "--tls-ca") {
            if (!value(options.tls.caFile) || options.tls.caFile.empty()) {
                return Usage("--tls-ca needs a PEM file of certificates");
            }
            options.tls.enabled = true;
        } else if (arg == "--tls-cert") {
            if (!value(options.tls.clientCert) || options.tls.clientCert.empty()) {
                return Usage("--tls-cert needs a file holding a client certificate and its key");
            }
            options.tls.enabled = true;
        } else if (arg == "--sasl") {
            if (!value(options.saslAccount) || options.saslAccount.empty() ||
                HasSpaceOrControl(options.saslAccount)) {
                return Usage("--sasl needs an account name without spaces");
            }
        } else if (arg == "--sasl-external") {
            options.saslExternal = true;
        } else if (arg == "--no-banners") {
            options.banners = false;
        } else if (arg == "--send-anyway") {
            options.sendAnyway = true;
        } else if (arg == "--show-controls") {
            options.showControls = true;
        } else if (arg == "--send-controls") {
            options.sendControls = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return Usage("unknown option " + std::string(arg));
        } else {
            if (haveFile) return Usage("more than one FILE");
            haveFile = true;
            if (arg != "-") options.file = arg;
        }
    }
    if (options.host.empty()) return Usage("--server is required");
    if (options.nick.empty()) return Usage("--nick is required");
    if (options.channel.empty()) return Usage("--channel is required");
    if (options.saslExternal && !options.saslAccount.empty())
        return Usage("--sasl and --sasl-external exclude each other");
    if (options.saslExternal && options.tls.clientCert.empty())
        return Usage("--sasl-external needs the client certificate: --tls-cert FILE");
    if (options.port == 0)
        options.port = options.tls.enabled ? qv::net::kTlsPort : qv::net::kPlainPort;
    return -1;
}

// Asks for the password on the terminal itself, with echo off: standard
// input carries the art. False when there is no terminal (or on Ctrl+C).
#ifdef _WIN32
bool AskPassword(const std::string& account, std::string& password) {
    const HANDLE in =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    const HANDLE out =
        CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    bool ok = GetConsoleMode(in, &mode) != 0;
    if (ok) {
        const auto write = [&](std::string_view text) {
            if (out == INVALID_HANDLE_VALUE) return;
            const std::wstring wide = qv::net::WideFromUtf8(text);
            DWORD written = 0;
            WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        };
        write("Password for " + account + ": ");
        SetConsoleMode(in, (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) &
                               ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        std::wstring typed;
        wchar_t buffer[256];
        DWORD got = 0;
        while (ReadConsoleW(in, buffer, 256, &got, nullptr) && got > 0) {
            typed.append(buffer, got);
            if (typed.find(L'\n') != std::wstring::npos || typed.find(L'\r') != std::wstring::npos)
                break;
        }
        SetConsoleMode(in, mode);
        write("\r\n");
        typed.resize(std::min(typed.find_first_of(L"\r\n"), typed.size()));
        ok = !gInterrupted;
        password = qv::net::Utf8FromWide(typed);
        SecureZeroMemory(typed.data(), typed.size() * sizeof(wchar_t));
    }
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    CloseHandle(in);
    return ok;
}
#else
bool AskPassword(const std::string& account, std::string& password) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return false;
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) {
        close(tty);
        return false;
    }
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON;
    // Echo off and earlier typing dropped before the prompt shows: what is
    // typed once it shows is the password, not discarded with the typeahead.
    tcsetattr(tty, TCSAFLUSH, &quiet);
    const std::string prompt = "Password for " + account + ": ";
    (void)!write(tty, prompt.data(), prompt.size());
    bool ok = true;
    for (;;) {
        char c = 0;
        const ssize_t got = read(tty, &c, 1);
        if (got < 0 && errno == EINTR && !gInterrupted) continue;
        if (got <= 0 || gInterrupted) {
            ok = got == 0 && !gInterrupted;
            break;
        }
        if (c == '\n' || c == '\r') break;
        password += c;
    }
    tcsetattr(tty, TCSAFLUSH, &saved);
    (void)!write(tty, "\n", 1);
    close(tty);
    return ok;
}
#endif

bool ReadArt(const std::string& file, std::string& art, std::string& error) {
    if (!file.empty()) {
        std::ifstream in = OpenFile(file);
        if (!in) {
            error = "cannot open " + file;
            return false;
        }
        art.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            error = "cannot read " + file;
            return false;
        }
        return true;
    }
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) art.append(buffer, got);
    if (std::ferror(stdin)) {
        error = "cannot read standard input";
        return false;
    }
    return true;
}

class Progress {
public:
    explicit Progress(bool shown) : shown_(shown) {}
    void Show(const qv::irc::Session& session) {
        if (!shown_) return;
        // Shown until the last line is accepted, when the session is Ready again.
        const qv::ScrollProgress& p = session.Progress();
        if (p.Lines() == 0 || p.LinesSent() == last_) return;
        last_ = p.LinesSent();
        std::fprintf(stderr, "\r%s: line %zu of %zu", kProgram.data(), p.LinesSent(), p.Lines());
        std::fflush(stderr);
        open_ = true;
    }
    void End() {
        if (open_) std::fputc('\n', stderr);
        open_ = false;
    }

private:
    bool shown_;
    bool open_ = false;
    std::size_t last_ = static_cast<std::size_t>(-1);
};

// Ends the tool for a failure: the reason on standard error, and a QUIT to
// a server that is still there, so it does not keep our nick for a while.
int Fail(qv::net::Connection& connection, std::string_view message) {
    Say(message);
    if (connection.IsOpen()) (void)connection.SendAll("QUIT\r\n", 2);
    return kFailure;
}

// Leaves the server politely; the result does not change the outcome.
void Leave(qv::net::Connection& connection, qv::irc::Session& session) {
    session.Quit(qv::net::MonotonicSeconds(), "scroll done");
    qv::net::RunSession(connection, session, [](const qv::irc::Session&) { return false; }, {});
}

int Run(const Options& options, const std::string& password) {
    std::string art;
    std::string error;
    if (!ReadArt(options.file, art, error)) return Usage(error);
    if (art.find('\0') != std::string::npos) {
        return Usage("the art holds a NUL byte, which IRC cannot carry");
    }
    // A control byte would reach the channel as something else than text
    // (01 as a CTCP request to every client in it).
    if (const auto controls = qv::irc::FindControlBytes(art);
        !controls.empty() && !options.sendControls) {
        if (!options.showControls) {
            Say("the art holds control bytes that IRC does not show as text:");
            for (const qv::irc::ControlByte& found : controls) {
                Say("  " + qv::irc::DescribeControlByte(found));
            }
            Say("nothing sent; remove them, or use --show-controls to send them as ^A and so on "
                "(--send-controls: as they are)");
            return kFailure;
        }
        art = qv::irc::WithControlsVisible(art);
    }
    // The art's last line break ends its last line, as in any text file.
    if (art.ends_with("\r\n")) {
        art.resize(art.size() - 2);
    } else if (art.ends_with('\n') || art.ends_with('\r')) {
        art.pop_back();
    }
    const qv::irc::ScrollFrame frame =
        options.banners ? qv::irc::IrcScrollFrame() : qv::irc::ScrollFrame{};
    const std::vector<std::string> prepared = qv::irc::ScrollMessages(art, options.encoding, frame);

    qv::net::Connection connection;
    if (!connection.Connect(options.host, options.port, options.tls, options.timeout)) {
        Say(connection.Error());
        return kFailure;
    }
    qv::irc::SessionSettings settings;
    settings.nick = options.nick;
    settings.channel = options.channel;
    settings.key = options.key;
    settings.minDelay = options.minDelay;
    settings.timeout = options.timeout;
    if (options.saslExternal) {
        settings.login = qv::irc::Login::External;
    } else if (!options.saslAccount.empty()) {
        settings.login = qv::irc::Login::Plain;
        settings.account = options.saslAccount;
        settings.password = password;
    }
    qv::irc::Session session(settings);
    session.Start(qv::net::MonotonicSeconds());

    const auto interrupted = [] { return gInterrupted.load(); };
    qv::net::RunSession(connection, session,
                        [&](const qv::irc::Session& s) {
                            return s.Phase() == qv::irc::Phase::Ready || interrupted();
                        },
                        {});
    if (session.Phase() == qv::irc::Phase::Failed) return Fail(connection, session.Failure());
    if (!session.NickNote().empty()) Say(session.NickNote());
    if (interrupted()) {
        Leave(connection, session);
        Say("interrupted before the first line; nothing sent");
        return kFailure;
    }

    const std::size_t overhead = session.RelayOverhead();
    const std::vector<qv::irc::LongLine> tooLong = qv::irc::FindLongLines(prepared, overhead);
    std::vector<std::string> messages = prepared;
    if (!tooLong.empty()) {
        Say(std::to_string(tooLong.size()) + " line(s) are longer than the server relays (" +
            std::to_string(qv::irc::kMaxRelayedLine) + " bytes with \"" + session.Nick() +
            "!...@... PRIVMSG " + options.channel + " :\"):");
        for (const qv::irc::LongLine& line : tooLong) {
            Say("  " + qv::irc::DescribeMessage(line.index, prepared.size(), frame) + ": " +
                std::to_string(line.excess) + " bytes too long");
        }
        if (!options.sendAnyway) {
            Leave(connection, session);
            Say("nothing sent; shorten those lines, or use --send-anyway to send them cut");
            return kFailure;
        }
        for (const qv::irc::LongLine& line : tooLong) {
            messages[line.index] =
                qv::irc::CutToFit(messages[line.index], overhead, options.encoding);
        }
    }

    Progress progress(StandardErrorIsTerminal());
    session.Scroll(std::move(messages), qv::net::MonotonicSeconds(),
                   {frame.header.size(), frame.closing.size()});
    qv::net::RunControl control;
    control.stopRequested = interrupted;
    control.quitRequested = interrupted;  // Ctrl+C sends nothing more, not even the closing lines
    control.progress = [&](const qv::irc::Session& s) { progress.Show(s); };
    qv::net::RunSession(
        connection, session,
        [](const qv::irc::Session& s) { return s.Phase() == qv::irc::Phase::Ready; }, control);
    progress.End();
    if (session.Phase() == qv::irc::Phase::Failed) {
        const qv::ScrollProgress& p = session.Progress();
        return Fail(connection, session.Failure() + " (after " + std::to_string(p.LinesSent()) +
                                    " of " + std::to_string(p.Lines()) + " lines)");
    }
    const qv::ScrollProgress done = session.Progress();
    Leave(connection, session);
    if (done.CutShort()) {
        Say("stopped by the user after " + std::to_string(done.LinesSent()) + " of " +
            std::to_string(done.Lines()) + " lines");
        return kFailure;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    if (!ReadArguments(argc, argv, arguments)) return Usage("cannot read the command line");
    Options options;
    const int status = ParseArguments(arguments, options);
    if (status >= 0) return status;
    CatchInterrupt();
    std::string password;
    if (!options.saslAccount.empty() && !PasswordFromEnvironment(kPasswordVariable, password)) {
        if (!AskPassword(options.saslAccount, password)) {
            if (gInterrupted) {
                Say("interrupted; nothing sent");
                return kFailure;
            }
            return Usage("--sasl needs the password: set " + std::string(kPasswordVariable) +
                         ", or run from a terminal to be asked for it");
        } else if (password.empty()) {
            return Usage("--sasl needs a password; none was typed");
        }
    }
    return Run(options, password);
}
