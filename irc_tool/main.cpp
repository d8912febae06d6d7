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

#include "irc/irc_session.h"
#include "irc/irc_text.h"
#include "irc/scroll_plan.h"
#include "irc_tool/platform.h"
#include "net/connection.h"
#include "net/session_runner.h"
#include "quillet_version.h"

namespace {

using namespace qv::scroll_tool;

// Prefix of every line Say writes and of the progress line, so each message on standard error is
// marked with the tool's name.
constexpr std::string_view kProgram = "quillet-scroll";
// Exit statuses besides 0, which Run and ParseArguments return directly; a failure once the run is
// under way is 1, a bad command line or an unreadable art is 2.
constexpr int kFailure = 1;
constexpr int kUsageError = 2;
// Read by main only when --sasl names an account; the terminal is asked only when this variable
// yields no password.
constexpr const char* kPasswordVariable = "QV_SASL_PASSWORD";

// The help, in two parts around kClientCertHelp (the platform's form of a
// client certificate).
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
    "  --tls-cert FILE       over TLS, present this client certificate: ";
// The three help parts go to standard output in order, kHelp, then kClientCertHelp, then this
// part, so kHelp ends mid-line where the platform's text continues.
constexpr std::string_view kHelpAfterCert =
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

// One line on standard error; whatever came from the server in it has its
// control characters made visible.
void Say(std::string_view message) {
    // The whole line is built first and handed to WriteStandardError in one call; VisibleText
    // covers the tool's own words too, not only the server's.
    std::string line;
    line.append(kProgram).append(": ").append(qv::irc::VisibleText(message)).append("\n");
    WriteStandardError(line);
}

// Returns 2 so callers can end with `return Usage(...)`; the hint goes out as a second line.
int Usage(std::string_view message) {
    Say(message);
    Say("try --help");
    return kUsageError;
}

// Filled by ParseArguments, which also fills in `port` once every argument has been seen; read by
// Run and main.
struct Options {
    std::string host;
    std::uint16_t port = 0;  // 0: the default for plain text or TLS
    std::string nick;
    std::string channel;
    std::string key;
    qv::irc::Encoding encoding = qv::irc::Encoding::Utf8;
    // Seconds, converted from the milliseconds of --min-delay.
    double minDelay = 0;
    // Seconds, 1 to 3600; the same value bounds the connect and each wait for progress.
    double timeout = 60;
    bool banners = true;
    bool sendAnyway = false;
    // With both this and `sendControls` set, `sendControls` decides: Run picks Controls::AsTheyAre
    // and the refusal check needs neither to be unset.
    bool showControls = false;
    bool sendControls = false;
    // Turned on by --tls and also by --tls-fingerprint, --tls-ca and --tls-cert, so any of them
    // alone means TLS.
    qv::net::TlsSettings tls;
    std::string saslAccount;  // --sasl
    bool saslExternal = false;
    std::string file;  // empty: standard input
};

// Only plain decimal digits, at most 9 of them, so `n` stays below 10^9 and is exact in a double;
// no sign, point or spaces. `value` is written only on success: "65536" with max 65535 returns
// false and leaves it as it was.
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

// Every byte from 0x00 up to the space itself counts, tab, CR and LF among them, and so does a
// comma; bytes above 0x7F compare as unsigned and pass.
bool HasSpaceOrControl(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= ' ' || c == ',') return true;
    }
    return false;
}

// HOST, HOST:PORT, a bare IPv6 address (more than one colon) or
// [IPv6]:PORT and [IPv6]; the port stays as it is when none is given.
bool ParseServer(std::string_view text, Options& options) {
    // Without brackets or a single colon, the whole text is the host: "::1" has two colons and is
    // taken as a bare IPv6 address with no port.
    std::string_view host = text;
    std::string_view port;
    // "[::1]:6697" gives host "::1" and port "6697"; "[::1]" gives no port; "[::1]x", "[::1]:" or
    // a missing ']' fail.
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
    // Checked after the brackets are stripped, so "[]" fails here as an empty host.
    if (host.empty() || HasSpaceOrControl(host)) return false;
    if (!port.empty()) {
        double number = 0;
        // Port 0 passes ParseNumber but is refused, since 0 in Options means the default port.
        if (!ParseNumber(port, 65535, number) || number < 1) return false;
        options.port = static_cast<std::uint16_t>(number);
    }
    // `options` changes only when the whole text parses, the port before the host.
    options.host = std::string(host);
    return true;
}

// Fills `options`; returns -1 when the run goes on, or an exit status.
int ParseArguments(const std::vector<std::string>& argv, Options& options) {
    // Index 0 is the program's own name and is skipped.
    const std::size_t argc = argv.size();
    bool haveFile = false;
    for (std::size_t i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Consumes the next argument as the value, whatever it looks like, so "--nick --tls" makes
        // the nick "--tls"; false when the option is the last argument.
        const auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string text;
        // Returns at once with 0, so arguments after --help are never checked; errors before it
        // have already ended the parse.
        if (arg == "--help" || arg == "-h") {
            for (const std::string_view part : {kHelp, kClientCertHelp, kHelpAfterCert})
                std::fwrite(part.data(), 1, part.size(), stdout);
            return 0;
        } else if (arg == "--version") {
            // QV_VERSION is joined into the literal at compile time, so it has to expand to a
            // string literal.
            std::fputs("quillet-scroll " QV_VERSION "\n", stdout);
            return 0;
        } else if (arg == "--server") {
            // A repeated --server overwrites the host; the last one wins.
            if (!value(text) || text.empty()) return Usage("--server needs HOST[:PORT]");
            if (!ParseServer(text, options)) {
                return Usage("--server is HOST, HOST:PORT, an IPv6 address or [IPv6]:PORT, not " +
                             text);
            }
        } else if (arg == "--nick") {
            // A leading '#' or ':' is refused along with spaces, commas and control bytes, since
            // in IRC these begin a channel name or the final parameter of a line.
            if (!value(options.nick) || options.nick.empty() || HasSpaceOrControl(options.nick) ||
                options.nick.starts_with('#') || options.nick.starts_with(':')) {
                return Usage("--nick needs a nickname without spaces");
            }
        } else if (arg == "--channel") {
            // The first character must be one of # & + !, followed by at least one more, so "#"
            // alone is refused.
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
            // "250" becomes 0.25 seconds.
            options.minDelay = ms / 1000;
        } else if (arg == "--timeout") {
            // Parsed straight into `options.timeout`; "0" passes ParseNumber but fails the check
            // that follows.
            if (!value(text) || !ParseNumber(text, 3600, options.timeout) || options.timeout < 1) {
                return Usage("--timeout needs seconds (1 to 3600)");
            }
        } else if (arg == "--tls") {
            options.tls.enabled = true;
        } else if (arg == "--tls-fingerprint") {
            if (!value(options.tls.fingerprint) ||
                !qv::net::ParseFingerprint(options.tls.fingerprint)) {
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
            // Its need for --tls-cert is checked after the loop, so the two may come in any order.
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
            // A second FILE, a second "-" included, is refused.
            if (haveFile) return Usage("more than one FILE");
            haveFile = true;
            // "-" leaves `file` empty, which ReadArt takes as standard input.
            if (arg != "-") options.file = arg;
        }
    }
    // The required options and the conflicts between them are checked only after the loop, so
    // options can come in any order.
    if (options.host.empty()) return Usage("--server is required");
    if (options.nick.empty()) return Usage("--nick is required");
    if (options.channel.empty()) return Usage("--channel is required");
    if (options.saslExternal && !options.saslAccount.empty())
        return Usage("--sasl and --sasl-external exclude each other");
    if (options.saslExternal && options.tls.clientCert.empty())
        return Usage("--sasl-external needs the client certificate: --tls-cert FILE");
    // Chosen last, so "--server HOST --tls" still gets the TLS port; a port written in --server is
    // kept.
    if (options.port == 0)
        options.port = options.tls.enabled ? qv::net::kTlsPort : qv::net::kPlainPort;
    // -1 because 0 is itself an exit status, the one for --help and --version.
    return -1;
}

// Why the art could not be read, in the words of the tool's message.
struct ReadError {
    std::string why;
};

// The art's bytes from the file, or from standard input when none is named;
// or why they cannot be read.
qv::Result<std::string, ReadError> ReadArt(const std::string& file) {
    std::string art;
    if (!file.empty()) {
        // An empty `file` never gets here; standard input is read below instead.
        std::ifstream in = OpenFile(file);
        if (!in) return ReadError{"cannot open " + file};
        // Reads to the end of the file in one go; reaching the end sets failbit, so only bad()
        // marks a real read error.
        art.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return ReadError{"cannot read " + file};
        return art;
    }
    StandardInputAsBytes();
    // 64 KiB chunks until fread returns 0; ferror then tells a read error apart from the end of
    // input.
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) art.append(buffer, got);
    if (std::ferror(stdin)) return ReadError{"cannot read standard input"};
    return art;
}

class Progress {
public:
    // With `shown` false, Show does nothing; Run passes whether standard error is a terminal, so a
    // redirected log gets no carriage returns.
    explicit Progress(bool shown) : shown_(shown) {}
    void Show(const qv::irc::Session& session) {
        if (!shown_) return;
        // Shown until the last line is accepted, when the session is Ready again.
        const qv::ScrollProgress& p = session.Progress();
        if (p.Lines() == 0 || p.LinesSent() == last_) return;
        last_ = p.LinesSent();
        // The carriage return moves back to the start of the line, so each count overwrites the
        // last one on the same line.
        std::fprintf(stderr, "\r%s: line %zu of %zu", kProgram.data(), p.LinesSent(), p.Lines());
        std::fflush(stderr);
        open_ = true;
    }
    void End() {
        // Ends the progress line, if one was drawn, so the next Say starts on a line of its own.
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
int Fail(qv::net::Connection& connection, qv::irc::Session& session, std::string_view message) {
    // The reason goes out before the QUIT is attempted, so it shows even if the connection is
    // already gone.
    Say(message);
    qv::net::QuitAfterFailure(connection, session);
    return kFailure;
}

// Leaves the server politely; the result does not change the outcome.
void Leave(qv::net::Connection& connection, qv::irc::Session& session) {
    // The QUIT only goes into the session; the RunSession call below is what carries it to the
    // server.
    session.Quit(qv::net::MonotonicSeconds(), "scroll done");
    // The predicate never asks to stop, so the run lasts as long as RunSession keeps going on its
    // own; its result is thrown away.
    qv::net::RunSession(connection, session, [](const qv::irc::Session&) { return false; }, {});
}

int Run(const Options& options, const std::string& password) {
    const qv::Result<std::string, ReadError> read = ReadArt(options.file);
    // An art that cannot be read is a usage error (2), not a network failure.
    if (!read) return Usage(read.Error().why);
    const std::string& art = *read;
    // Refused here, so the ^@ that PlanScroll would put in place of a NUL never reaches the server
    // from this tool.
    if (art.find('\0') != std::string::npos) {
        return Usage("the art holds a NUL byte, which IRC cannot carry");
    }
    // With --no-banners an empty ScrollFrame, so the plan holds the art lines only.
    const qv::irc::ScrollFrame frame =
        options.banners ? qv::irc::IrcScrollFrame() : qv::irc::ScrollFrame{};
    qv::irc::ScrollPlan plan = qv::irc::PlanScroll(
        art, options.encoding, frame,
        options.sendControls ? qv::irc::Controls::AsTheyAre : qv::irc::Controls::Visible);
    // A control byte would reach the channel as something else than text
    // (01 as a CTCP request to every client in it).
    if (!plan.controls.empty() && !options.sendControls && !options.showControls) {
        Say("the art holds control bytes that IRC does not show as text:");
        for (const qv::irc::ControlByte& found : plan.controls) {
            Say("  " + qv::irc::DescribeControlByte(found));
        }
        Say("nothing sent; remove them, or use --show-controls to send them as ^A and so on "
            "(--send-controls: as they are)");
        return kFailure;
    }

    qv::net::Connection connection;
    if (const qv::net::NetResult connected =
            connection.Connect(options.host, options.port, options.tls, options.timeout);
        !connected) {
        Say(connected.Error());
        return kFailure;
    }
    // Nick, channel, key, pacing and timeout pass straight through; a login is set only when
    // --sasl or --sasl-external was given.
    qv::irc::SessionSettings settings;
    settings.nick = options.nick;
    settings.channel = options.channel;
    settings.key = options.key;
    settings.minDelay = options.minDelay;
    settings.timeout = options.timeout;
    // External is tested first, though ParseArguments has already refused having both.
    if (options.saslExternal) {
        settings.login = qv::irc::Login::External;
    } else if (!options.saslAccount.empty()) {
        settings.login = qv::irc::Login::Plain;
        settings.account = options.saslAccount;
        settings.password = password;
    }
    qv::irc::Session session(settings);
    session.Start(qv::net::MonotonicSeconds());

    const auto interrupted = [] { return Interrupted(); };
    // First run: registration, login and join, until the session is Ready or Ctrl+C is pressed.
    qv::net::RunSession(connection, session,
                        [&](const qv::irc::Session& s) {
                            return s.Phase() == qv::irc::Phase::Ready || interrupted();
                        },
                        {});
    if (session.Phase() == qv::irc::Phase::Failed)
        return Fail(connection, session, session.Failure());
    // Printed even when all goes well, so the user learns the nick the server actually gave.
    if (!session.NickNote().empty()) Say(session.NickNote());
    // An interruption before the first line still leaves with a QUIT and exits 1.
    if (interrupted()) {
        Leave(connection, session);
        Say("interrupted before the first line; nothing sent");
        return kFailure;
    }

    // Asked for only after joining: the plan's lines are measured against what the server adds
    // when it relays them, which the message below shows as the nick and channel prefix.
    const std::size_t overhead = session.RelayOverhead();
    const std::vector<qv::irc::LongLine> tooLong = plan.LongLines(overhead);
    if (!tooLong.empty()) {
        Say(std::to_string(tooLong.size()) + " line(s) are longer than the server relays (" +
            std::to_string(qv::irc::kMaxRelayedLine) + " bytes with \"" + session.Nick() +
            "!...@... PRIVMSG " + options.channel + " :\"):");
        // DescribeMessage turns each index into words, using the message count and the frame to
        // tell header, art and closing lines apart.
        for (const qv::irc::LongLine& line : tooLong) {
            Say("  " + qv::irc::DescribeMessage(line.index, plan.messages.size(), frame) + ": " +
                std::to_string(line.excess) + " bytes too long");
        }
        if (!options.sendAnyway) {
            Leave(connection, session);
            Say("nothing sent; shorten those lines, or use --send-anyway to send them cut");
            return kFailure;
        }
        // Only with --send-anyway; the cut lines replace the long ones in place, so the count and
        // order of messages stay the same.
        plan.CutLongLines(overhead);
    }

    Progress progress(StandardErrorIsTerminal());
    // The messages move into the session; `plan.messages` is not used after this.
    session.Scroll(std::move(plan.messages), qv::net::MonotonicSeconds(), plan.frame);
    qv::net::RunControl control;
    control.stopRequested = interrupted;
    // Stop and quit share the same check, so Ctrl+C ends the scroll and also skips the closing
    // lines.
    control.quitRequested = interrupted;  // Ctrl+C sends nothing more, not even the closing lines
    control.progress = [&](const qv::irc::Session& s) { progress.Show(s); };
    // Second run: the session is Ready again once the last line has been accepted.
    qv::net::RunSession(
        connection, session,
        [](const qv::irc::Session& s) { return s.Phase() == qv::irc::Phase::Ready; }, control);
    // Ended before any Say below, so a failure or stop message does not land on the progress line.
    progress.End();
    if (session.Phase() == qv::irc::Phase::Failed) {
        const qv::ScrollProgress& p = session.Progress();
        return Fail(connection, session,
                    session.Failure() + " (after " + std::to_string(p.LinesSent()) + " of " +
                        std::to_string(p.Lines()) + " lines)");
    }
    // Copied before Leave, which runs the session once more.
    const qv::ScrollProgress done = session.Progress();
    Leave(connection, session);
    // Cut short by Ctrl+C: a clean QUIT has already gone out, yet the exit status is still 1.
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
    // The arguments are gathered by the platform layer; if that fails, the exit is a usage error.
    if (!ReadArguments(argc, argv, arguments)) return Usage("cannot read the command line");
    Options options;
    const int status = ParseArguments(arguments, options);
    // Any status from parsing (0 for --help or --version, 2 for an error) ends the program before
    // a signal handler or password is involved.
    if (status >= 0) return status;
    // Installed before the password prompt, so a Ctrl+C there is seen by Interrupted below.
    CatchInterrupt();
    std::string password;
    // Only --sasl needs a password; the environment variable is tried first, then the terminal.
    if (!options.saslAccount.empty() && !PasswordFromEnvironment(kPasswordVariable, password)) {
        if (!AskPassword(options.saslAccount, password)) {
            // The prompt failed because of Ctrl+C: that is exit status 1, not a usage error.
            if (Interrupted()) {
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
