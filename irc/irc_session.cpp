#include "irc/irc_session.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <utility>

#include "irc/irc_text.h"

namespace qv::irc {

namespace {

// A server line longer than this without a line end is not IRC.
constexpr std::size_t kMaxServerLine = 64 * 1024;
constexpr double kQuitWait = 10;
constexpr std::size_t kPacedGroup = Pacer::kGroup;

bool IsRefusal(int numeric) {
    return numeric >= 400 && numeric < 600;
}

// What a refusal means, in words, for the numerics a scroll can meet.
std::string_view Reason(int numeric) {
    switch (numeric) {
        case 403:
            return "there is no such channel";
        case 404:
            return "the channel does not let us send (moderated, or banned, or not in it)";
        case 405:
            return "we are in too many channels";
        case 432:
            return "the server does not accept this nickname";
        case 442:
            return "we are not in the channel";
        case 451:
            return "the server says we have not registered";
        case 465:
            return "we are banned from this server";
        case 471:
            return "the channel is full";
        case 473:
            return "the channel is invite-only";
        case 474:
            return "we are banned from the channel";
        case 475:
            return "the channel needs a key, and it was missing or wrong";
        case 476:
            return "the channel name is not valid";
        case 477:
            return "the channel needs a registered nickname";
        case 489:
            return "the channel needs a secure connection";
        default:
            return {};
    }
}

}  // namespace

Session::Session(SessionSettings settings)
    : settings_(std::move(settings)),
      registration_(settings_.nick, settings_.login, settings_.account, settings_.password),
      pacer_(settings_.window) {
    if (settings_.window == 0) settings_.window = 1;
}

void Session::Start(double now) {
    registration_.Start();
    output_.append(registration_.TakeOutput());
    progressAt_ = now;
}

// Sends what registration has to send, and follows where it leads: true
// when the session goes on.
bool Session::Follow(Registration::Step step, double now) {
    output_.append(registration_.TakeOutput());
    if (step.progress) progressAt_ = now;
    if (step.failure.empty()) return true;
    if (step.quit) {
        // A refused login: a server that is still there should not keep
        // our nick for a while.
        if (phase_ == irc::Phase::Failed || phase_ == irc::Phase::Closed) return false;
        Send("QUIT");
        quitSent_ = true;
    }
    Fail(std::move(step.failure));
    return false;
}

void Session::Send(std::string_view line) {
    output_.append(line);
    output_.append("\r\n");
}

std::string Session::TakeOutput() {
    return std::exchange(output_, std::string());
}

void Session::Fail(std::string message) {
    if (phase_ == irc::Phase::Failed || phase_ == irc::Phase::Closed) return;
    phase_ = irc::Phase::Failed;
    failure_ = VisibleText(message);
}

bool Session::Waiting() const {
    switch (phase_) {
        case irc::Phase::Registering:
        case irc::Phase::Joining:
        case irc::Phase::Quitting:
            return true;
        case irc::Phase::Scrolling:
            return delivery_.Awaiting();
        default:
            return false;
    }
}

void Session::Expect(double now) {
    // The silence clock starts when we begin to wait, not at the last word
    // heard before an idle spell.
    if (!Waiting()) progressAt_ = now;
}

void Session::Receive(std::string_view bytes, double now) {
    // Once ended, the session takes nothing more: what arrives is dropped.
    if (phase_ == irc::Phase::Failed || phase_ == irc::Phase::Closed) {
        input_.clear();
        return;
    }
    // Only progress resets the silence clock, not any byte: a server that
    // trickles bytes or chatters without ever welcoming us, confirming the
    // join or answering our PINGs still runs out of time.
    input_.append(bytes);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = input_.find('\n', start);
        if (end == std::string::npos) break;
        std::string_view line(input_.data() + start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty()) Handle(ParseMessage(line), now);
        start = end + 1;
        if (phase_ == irc::Phase::Failed || phase_ == irc::Phase::Closed) break;
    }
    input_.erase(0, start);
    if (phase_ == irc::Phase::Failed || phase_ == irc::Phase::Closed) input_.clear();
    if (input_.size() > kMaxServerLine) Fail("the server sent a line far longer than IRC allows");
    Pump(now);
}

void Session::ConnectionLost(std::string_view why) {
    if (phase_ == irc::Phase::Quitting) {
        phase_ = irc::Phase::Closed;
        return;
    }
    std::string message = "the server closed the connection";
    if (!why.empty()) message.append(": ").append(why);
    Fail(std::move(message));
}

// What the session does with each command from the server; numerics go to
// HandleNumeric.
const Session::Handler Session::kHandlers[] = {
    {"PING", &Session::OnPing},   {"PONG", &Session::OnPong},
    {"BATCH", &Session::OnBatch}, {"PRIVMSG", &Session::OnEcho},
    {"NOTICE", &Session::OnEcho}, {"ACK", &Session::OnAck},
    {"CAP", &Session::OnCap},     {"AUTHENTICATE", &Session::OnAuthenticate},
    {"ERROR", &Session::OnError}, {"JOIN", &Session::OnJoin},
    {"NICK", &Session::OnNick},   {"CHGHOST", &Session::OnChangedHost},
    {"KICK", &Session::OnKick},
};

void Session::Handle(const Message& m, double now) {
    const int numeric = m.Numeric();
    if (numeric >= 0) {
        HandleNumeric(m, numeric, now);
        return;
    }
    for (const Handler& handler : kHandlers) {
        if (m.command == handler.command) {
            (this->*handler.handle)(m, now);
            return;
        }
    }
}

void Session::OnPing(const Message& m, double) {
    // A parameter holds no CR, LF or NUL: the token ends before any, so
    // that nothing the server sent can put a command of its own behind it.
    const std::string_view token = m.Param(m.params.size() - 1);
    Send("PONG :" +
         std::string(token.substr(0, token.find_first_of(std::string_view("\r\n\0", 3)))));
}

void Session::OnPong(const Message& m, double now) {
    if (const std::optional<std::size_t> ping = delivery_.Pong(m.Param(m.params.size() - 1))) {
        Confirmed(now);
        pacer_.Pong(*ping, now);
    }
}

void Session::OnBatch(const Message& m, double) {
    delivery_.OnBatch(m);
}

void Session::OnEcho(const Message& m, double now) {
    if (!SameName(m.Nick(), registration_.Nick()) || phase_ != irc::Phase::Scrolling ||
        !SameName(m.Param(0), settings_.channel))
        return;
    if (delivery_.Echoed(m)) Confirmed(now);
}

void Session::OnAck(const Message& m, double now) {
    // A labelled command the server handled without a word to say.
    if (phase_ == irc::Phase::Scrolling && delivery_.Acknowledged(m)) Confirmed(now);
}

void Session::OnAuthenticate(const Message&, double now) {
    Follow(registration_.OnAuthenticate(), now);
}

void Session::OnCap(const Message& m, double now) {
    Follow(registration_.OnCap(m), now);
}

void Session::OnError(const Message& m, double) {
    if (phase_ == irc::Phase::Quitting) {
        phase_ = irc::Phase::Closed;
    } else {
        Fail("the server closed the connection: " + std::string(m.Param(0)));
    }
}

void Session::OnJoin(const Message& m, double now) {
    if (!SameName(m.Nick(), registration_.Nick()) || !SameName(m.Param(0), settings_.channel))
        return;
    const std::string_view mask = m.prefix;
    const std::size_t bang = mask.find('!');
    const std::size_t at = mask.find('@');
    if (bang != std::string_view::npos && at != std::string_view::npos && bang < at) {
        user_ = mask.substr(bang + 1, at - bang - 1);
        host_ = mask.substr(at + 1);
    }
    if (phase_ == irc::Phase::Joining) {
        phase_ = irc::Phase::Ready;
        progressAt_ = now;
    }
}

void Session::OnNick(const Message& m, double) {
    registration_.OnNick(m);
}

void Session::OnChangedHost(const Message& m, double) {
    if (!SameName(m.Nick(), registration_.Nick())) return;
    user_ = m.Param(0);
    host_ = m.Param(1);
}

void Session::OnKick(const Message& m, double) {
    if (SameName(m.Param(0), settings_.channel) && SameName(m.Param(1), registration_.Nick())) {
        Fail("kicked from " + settings_.channel + " by " + std::string(m.Nick()) + ": " +
             std::string(m.Param(2)));
    }
}

void Session::HandleNumeric(const Message& m, int numeric, double now) {
    if (numeric >= 900 && numeric <= 908) {
        Follow(registration_.OnLoginNumeric(m, numeric), now);
    } else if (numeric == 421 && SameName(m.Param(1), "CAP")) {
        Follow(registration_.OnNoCapabilities(), now);
    } else if (numeric == 410) {  // a CAP subcommand the server does not know
        Follow(registration_.OnUnknownSubcommand(), now);
    } else if (numeric == 1) {
        OnWelcome(m, now);
    } else if (numeric == 5) {
        registration_.OnFeatures(m);
    } else if (numeric == 396) {
        if (SameName(m.Param(0), registration_.Nick())) host_ = m.Param(1);
    } else if (!IsRefusal(numeric) || phase_ == irc::Phase::Quitting) {
        return;
    } else if (phase_ == irc::Phase::Registering && (numeric == 433 || numeric == 437)) {
        Follow(registration_.RetryNick(), now);
    } else {
        Refused(m, numeric);
    }
}

void Session::OnWelcome(const Message& m, double now) {
    if (!Follow(registration_.OnWelcome(m), now) || phase_ != irc::Phase::Registering) return;
    phase_ = irc::Phase::Joining;
    progressAt_ = now;
    // The key goes as the last parameter, behind a colon when it begins
    // with one, so that the colon is part of the key.
    std::string join = "JOIN " + settings_.channel;
    if (!settings_.key.empty())
        join += (settings_.key.starts_with(':') ? " :" : " ") + settings_.key;
    Send(join);
}

void Session::Refused(const Message& m, int numeric) {
    std::string message;
    switch (phase_) {
        case irc::Phase::Registering:
            message = numeric == 432 ? "the nickname " + registration_.Nick() + " is refused"
                                     : std::string("the server refused the connection");
            break;
        case irc::Phase::Joining:
            message = "cannot join " + settings_.channel;
            break;
        default:
            message = numeric == 404 ? "cannot send to " + settings_.channel
                                     : std::string("the server refused a line");
            break;
    }
    const std::string_view reason = Reason(numeric);
    if (!reason.empty()) message.append(": ").append(reason);
    message.append(" (server: ").append(m.command);
    const std::string_view text = m.params.empty() ? std::string_view() : m.params.back();
    if (!text.empty()) message.append(" ").append(text);
    message.append(")");
    if (phase_ == irc::Phase::Scrolling) {
        if (const std::optional<std::size_t> line = delivery_.Refused(m)) {
            // The lines before it were handled: replies come in order.
            Count();
            message.append(", refusing ").append(LineName(*line));
        }
    }
    Fail(std::move(message));
}

void Session::SendPing(double now) {
    Expect(now);
    Send("PING :" + delivery_.PingSent(pacer_.PingSent(now)));
}

bool Session::Paced() const {
    return pacer_.Rate() > 0 && !delivery_.Echo();
}

bool Session::RateLeads() const {
    return pacer_.Leads() && !delivery_.Echo();
}

void Session::Confirmed(double now) {
    progressAt_ = now;
    Count();
}

std::string Session::LineName(std::size_t line) const {
    const std::size_t closingFrom = lines_.size() - frame_.closing;
    if (line < frame_.header) return "header line " + std::to_string(line + 1);
    if (line >= closingFrom) return "closing line " + std::to_string(line - closingFrom + 1);
    return "art line " + std::to_string(line - frame_.header + 1) + " (\"" +
           VisibleText(lines_[line]) + "\")";
}

bool Session::MayStartLine() const {
    if (phase_ != irc::Phase::Scrolling || stopping_ || delivery_.Sent() >= lines_.size())
        return false;
    if (RateLeads()) return delivery_.Unconfirmed() < 2 * kPacedGroup;
    if (delivery_.Unconfirmed() >= settings_.window) return false;
    // On a slow server a new group starts only when the last one is handled.
    return !(pacer_.SlowServer() && delivery_.Sent() == delivery_.PingedUpTo() &&
             delivery_.PingAwaited());
}

void Session::Pump(double now) {
    if (phase_ != irc::Phase::Scrolling) return;
    // A server that answers within a second is kept busy: a PING after every
    // half window, so the next half goes out while the first is acknowledged.
    // A server that holds our commands for seconds charges for each of them,
    // PINGs included, so then only a full window is followed by a PING.
    // Once the server's rate is known, lines go at that rate and a PING
    // only every kPacedGroup lines; a late PONG brings back the rule above
    // until it comes.
    pacer_.Check(now);
    const std::size_t group =
        pacer_.SlowServer() ? settings_.window : std::max<std::size_t>(1, settings_.window / 2);
    while (MayStartLine()) {
        const bool paced = RateLeads();
        if (now < (paced ? std::max(nextLineAt_, pacer_.LineAt()) : nextLineAt_)) break;
        if (delivery_.Echo()) Expect(now);
        Send(delivery_.Label() + "PRIVMSG " + settings_.channel + " :" + lines_[delivery_.Sent()]);
        delivery_.LineSent();
        if (delivery_.Echo()) {
            nextLineAt_ = now + settings_.minDelay;
            continue;
        }
        nextLineAt_ = now + settings_.minDelay;
        pacer_.LineSent(now, paced);
        if (paced) {
            if (delivery_.SincePing() >= kPacedGroup || delivery_.Sent() == lines_.size())
                SendPing(now);
            continue;
        }
        const bool full = delivery_.Unconfirmed() >= settings_.window;
        if (delivery_.SincePing() >= group || full || delivery_.Sent() == lines_.size()) {
            SendPing(now);
        }
    }
    // Lines held back for another reason than the rate: the time until the
    // next PONG tells nothing of the server's.
    if (stopping_ || delivery_.Sent() >= lines_.size() || now < nextLineAt_) pacer_.HeldBack();
    if (!delivery_.Echo() && stopping_ && delivery_.SincePing() > 0) SendPing(now);
    if (!delivery_.Echo() && !RateLeads() && delivery_.SincePing() > 0 &&
        delivery_.Unconfirmed() >= settings_.window) {
        SendPing(now);
    }
    if (delivery_.Confirmed() == delivery_.Sent() &&
        (stopping_ || delivery_.Sent() == lines_.size())) {
        phase_ = irc::Phase::Ready;
        lines_.clear();
    }
}

void Session::Tick(double now) {
    if (Waiting() && now - progressAt_ >= (phase_ == irc::Phase::Quitting
                                               ? std::min(settings_.timeout, kQuitWait)
                                               : settings_.timeout)) {
        if (phase_ == irc::Phase::Quitting) {
            phase_ = irc::Phase::Closed;
            return;
        }
        std::string_view awaited = "no line confirmed";
        if (phase_ == irc::Phase::Registering) awaited = "no welcome";
        if (phase_ == irc::Phase::Joining) awaited = "the join not confirmed";
        Fail("the server stopped answering (" + std::string(awaited) + " for " +
             std::to_string(static_cast<int>(settings_.timeout)) + " seconds)");
        return;
    }
    Pump(now);
}

double Session::NextWake() const {
    double wake = std::numeric_limits<double>::max();
    if (Waiting()) {
        wake =
            progressAt_ + (phase_ == irc::Phase::Quitting ? std::min(settings_.timeout, kQuitWait)
                                                          : settings_.timeout);
    }
    if (MayStartLine()) {
        wake = std::min(wake, RateLeads() ? std::max(nextLineAt_, pacer_.LineAt()) : nextLineAt_);
    }
    return wake;
}

std::size_t Session::RelayOverhead() const {
    return RelayPrefixLength(registration_.Nick(), user_, host_, settings_.channel);
}

void Session::Count() {
    if (lines_.empty()) return;  // the scroll has ended; its count stays
    // Art lines stand between the header and the closing lines; Stop may
    // have dropped some of them from `lines_`.
    const std::size_t closingFrom = lines_.size() - frame_.closing;
    const std::size_t header = std::min(delivery_.Confirmed(), frame_.header);
    const std::size_t closing =
        delivery_.Confirmed() > closingFrom ? delivery_.Confirmed() - closingFrom : 0;
    progress_.frameSent = header + closing;
    progress_.sent = delivery_.Confirmed() - progress_.frameSent;
}

void Session::Scroll(std::vector<std::string> messages, double now, FrameSize frame) {
    if (phase_ != irc::Phase::Ready) return;
    lines_ = std::move(messages);
    frame_.header = std::min(frame.header, lines_.size());
    frame_.closing = std::min(frame.closing, lines_.size() - frame_.header);
    progress_ = ScrollProgress{};
    progress_.artRead = true;
    progress_.frameTotal = frame_.header + frame_.closing;
    progress_.total = lines_.size() - progress_.frameTotal;
    stopping_ = false;
    pacer_.Begin(now);
    delivery_.Begin(Enabled("echo-message"), Enabled("labeled-response"));
    nextLineAt_ = now;
    phase_ = irc::Phase::Scrolling;
    Pump(now);
}

void Session::Stop(double now, bool closingToo) {
    if (phase_ != irc::Phase::Scrolling) return;
    if (progress_.stop == ScrollStop::None || !closingToo)
        progress_.stop = closingToo ? ScrollStop::Finish : ScrollStop::Abandon;
    const std::size_t closingFrom = lines_.size() - frame_.closing;
    if (!closingToo) {
        // Nothing more at all, not even the closing lines not yet sent.
        frame_.closing = delivery_.Sent() > closingFrom ? delivery_.Sent() - closingFrom : 0;
        lines_.resize(delivery_.Sent());
        stopping_ = true;
    } else if (frame_.closing == 0) {
        stopping_ = true;
    } else if (delivery_.Sent() < closingFrom) {
        // The art lines not yet sent go, but the closing ones, so the
        // channel sees the scroll end; once those are going there is
        // nothing left to drop.
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(delivery_.Sent()),
                     lines_.begin() + static_cast<std::ptrdiff_t>(closingFrom));
    }
    Pump(now);
}

void Session::Quit(double now, std::string_view message) {
    if (phase_ == irc::Phase::Closed || phase_ == irc::Phase::Quitting || quitSent_) return;
    quitSent_ = true;
    if (phase_ == irc::Phase::Failed) {
        // A server that is still there should not keep our nick for a while.
        Send("QUIT");
        return;
    }
    progressAt_ = now;
    Send(message.empty() ? std::string("QUIT") : "QUIT :" + std::string(message));
    phase_ = irc::Phase::Quitting;
}

}  // namespace qv::irc
