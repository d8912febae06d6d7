// One connection to an IRC server as a state machine without I/O: the caller
// hands in the bytes the server sent and the time, and takes out the bytes to
// send. It registers, joins one channel and scrolls lines into it, paced by
// the server: after every few lines it sends a PING, and the PONG that comes
// back says the server has handled every line before it. No more than
// `window` lines are ever sent and not yet handled, so the server's flood
// control delays the scroll but never has cause to disconnect it.
//
// It is made of three parts, each without I/O and tested alone: Registration
// (capabilities, the login, the nickname; registration.h), the Pacer (the
// server's rate learned from the PONGs; pacer.h) and Delivery (which lines
// the server has handled, by PONG, echo or label; delivery.h).
//
// Many servers charge a PING as much as a line. So once the PONGs have shown
// how fast the server works off a queue of commands (over two seconds at
// least), the session sends at that rate, with a PING only every
// kPacedGroup lines: a line counts as handled when the server's measured rate
// says so, and each PONG sets the count right. A PONG that comes later than
// the rate promised stops the scroll until it comes, and the rate is
// measured again; on a server that never queues, the PONGs themselves set
// the pace as before.
//
// Where the server grants echo-message, a line is handled when its echo
// comes back, and no PING is sent; with labeled-response each line carries
// a label, and a refusal names the line it answers.
//
//   Session s({.nick = "artist", .channel = "#art"});
//   s.Start(now);                    // then, in a loop:
//   write(s.TakeOutput());  s.Receive(read(), now);  s.Tick(now);
//   // once s.Phase() == Phase::Ready: s.Scroll(lines, now) ... s.Quit(now)
//
// Registration asks the server for the capabilities the session can use
// (CAP LS 302, CAP REQ, CAP END) and logs in with SASL when the settings
// hold a login; a server that knows no capabilities registers as before.
//
// Every way the server can refuse (nickname taken for good, cannot join,
// cannot send, closing link) and a server that makes no progress (no
// welcome, no join, no confirmed line) for the timeout while it is waited for
// end in Phase::Failed with a message that names the reason; server text in
// it has its control characters made visible (VisibleText).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "irc/delivery.h"
#include "irc/irc_message.h"
#include "irc/pacer.h"
#include "irc/registration.h"
#include "scroll/scroll_progress.h"

namespace qv::irc {

struct SessionSettings {
    std::string nick;
    std::string channel;
    std::string key;         // empty: join without a key
    double minDelay = 0;     // seconds from one line to the next, at least
    double timeout = 60;     // seconds without progress while waiting on the server
    std::size_t window = 4;  // lines sent and not yet handled by the server, at most
    irc::Login login = irc::Login::None;
    std::string account;   // for Login::Plain (and named in messages)
    std::string password;  // for Login::Plain; never shown in a message

    bool operator==(const SessionSettings&) const = default;
};

enum class Phase {
    Registering,  // capabilities, login, NICK and USER; waiting for the welcome
    Joining,      // JOIN sent, waiting for the server to confirm it
    Ready,        // in the channel, no scroll running
    Scrolling,
    Quitting,  // QUIT sent, waiting for the server to close
    Closed,    // ended cleanly
    Failed,    // ended with failure()
};

// How many of a scroll's messages are its frame: the first `header` and the
// last `closing` ones; the rest are art lines.
struct FrameSize {
    std::size_t header = 0;
    std::size_t closing = 0;
};

class Session {
public:
    explicit Session(SessionSettings settings);

    // Queues the registration.
    void Start(double now);
    // Bytes from the server, in the order they came.
    void Receive(std::string_view bytes, double now);
    // The connection ended from the other side (or broke, with `why`).
    void ConnectionLost(std::string_view why);
    // Time passed: sends paced lines that are due, and checks for silence.
    void Tick(double now);

    // The bytes to send now, handed over once.
    [[nodiscard]] std::string TakeOutput();
    // When Tick has something to do next if nothing arrives before; a huge
    // value when nothing is timed.
    double NextWake() const;

    irc::Phase Phase() const { return phase_; }
    const std::string& Failure() const { return failure_; }
    // The nick the server knows us by (a suffix added if ours was taken).
    const std::string& Nick() const { return registration_.Nick(); }
    // What became of the nickname asked for, when the server knows us by
    // another: "the nickname artist is in use; scrolling as artist2", or
    // that the server shortened it; empty otherwise.
    const std::string& NickNote() const { return registration_.NickNote(); }
    // The nickname asked for was in use (Nick() says which one we got).
    bool NickTaken() const { return registration_.NickTaken(); }
    // Whether the server granted `capability` ("echo-message",
    // "labeled-response", "batch", "sasl"); known once Joining.
    bool Enabled(std::string_view capability) const { return registration_.Enabled(capability); }
    // The account the server logged us in to; empty without a login.
    const std::string& Account() const { return registration_.Account(); }
    // The bytes a server adds when it relays one of our messages; known once Ready.
    std::size_t RelayOverhead() const;

    // Scrolls the messages (already encoded) into the channel. Only when Ready;
    // the phase returns to Ready when the server has handled the last line.
    // The frame's closing messages go out even after Stop.
    void Scroll(std::vector<std::string> messages, double now, FrameSize frame = {});
    // No line after the one being sent but the closing ones (none when
    // `closingToo` is false); the phase returns to Ready once the server has
    // handled the lines sent.
    void Stop(double now, bool closingToo = true);
    // The lines the server has handled, art and frame apart.
    const ScrollProgress& Progress() const { return progress_; }

    // Leaves the server; ends Closed. After a failure, only queues a bare
    // QUIT (once) for a server that may still be there; the phase stays.
    void Quit(double now, std::string_view message = "");

private:
    // The server's commands, each to its handler (kHandlers).
    struct Handler {
        std::string_view command;
        void (Session::*handle)(const Message&, double now);
    };
    static const Handler kHandlers[];
    void Handle(const Message& m, double now);
    void OnPing(const Message& m, double now);
    void OnPong(const Message& m, double now);
    void OnBatch(const Message& m, double now);
    void OnEcho(const Message& m, double now);
    void OnAck(const Message& m, double now);
    void OnAuthenticate(const Message& m, double now);
    void OnError(const Message& m, double now);
    void OnJoin(const Message& m, double now);
    void OnNick(const Message& m, double now);
    void OnChangedHost(const Message& m, double now);
    void OnKick(const Message& m, double now);
    void OnCap(const Message& m, double now);
    bool Follow(Registration::Step step, double now);
    // Numerics: registration, the login, and refusals.
    void HandleNumeric(const Message& m, int numeric, double now);
    void OnWelcome(const Message& m, double now);
    void Refused(const Message& m, int numeric);
    void Fail(std::string message);
    void Send(std::string_view line);
    void SendPing(double now);
    void Pump(double now);
    bool Waiting() const;
    bool MayStartLine() const;
    bool Paced() const;
    bool RateLeads() const;
    void Confirmed(double now);
    std::string LineName(std::size_t line) const;
    void Expect(double now);
    void Count();

    SessionSettings settings_;
    irc::Phase phase_ = irc::Phase::Registering;
    std::string failure_;
    std::string output_;
    std::string input_;

    std::string user_;
    std::string host_;
    // Capabilities, the login and the nickname.
    Registration registration_;

    std::vector<std::string> lines_;
    FrameSize frame_;
    ScrollProgress progress_;
    bool stopping_ = false;
    double nextLineAt_ = 0;
    // The pace learned from the PONGs, kept from one scroll to the next, as
    // it is the server's.
    Pacer pacer_;

    // Which lines the server has handled: by PONG, echo or label.
    Delivery delivery_;

    double progressAt_ = 0;  // last step forward (welcome, join, PONG), or when we began to wait
    bool waitingBefore_ = false;
    double quitDeadline_ = 0;
    bool quitSent_ = false;
};

}  // namespace qv::irc
