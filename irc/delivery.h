// Which of a scroll's lines the server has handled, without I/O. Without
// echo-message, a PING follows the lines and its PONG confirms every line
// before it; with echo-message, a line is confirmed when its echo comes back,
// and with labeled-response each line carries a label ("qv<scroll>-<line>")
// that its echo, its ACK or its refusal names.
//
//   Delivery delivery;
//   delivery.Begin(echo, labels);               // at the start of each scroll
//   send(delivery.Label() + "PRIVMSG ...");  delivery.LineSent();
//   send("PING :" + delivery.PingSent(number));
//   if (delivery.Pong(token)) ...              // lines confirmed
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "irc/irc_message.h"

namespace qv::irc {

class Delivery {
public:
    // A new scroll: `echo` when the server echoes our lines, `labels` when
    // they carry labels too.
    void Begin(bool echo, bool labels);

    bool Echo() const { return echo_; }
    // "@label=qv3-7 " for the next line with labels; empty without.
    std::string Label() const;
    void LineSent() { ++sent_; }
    // A PING went after the lines sent; `number` is what the PONG is to be
    // told by elsewhere (the pacer's). Returns the PING's token.
    std::string PingSent(std::size_t number);

    // The PONG with `token`, if it answers one of our PINGs: the lines
    // before the PING are confirmed, and its number comes back.
    std::optional<std::size_t> Pong(std::string_view token);
    // Our own line, echoed; an ACK of a labelled line. True when a line was
    // confirmed that was not before.
    bool Echoed(const Message& m);
    bool Acknowledged(const Message& m);
    // BATCH: a labelled reply of several messages.
    void OnBatch(const Message& m);
    // The line a refusal names by its label, if it does: the lines before it
    // are confirmed, as replies come in order.
    std::optional<std::size_t> Refused(const Message& m);

    std::size_t Sent() const { return sent_; }
    std::size_t Confirmed() const { return confirmed_; }
    std::size_t PingedUpTo() const { return pingedUpTo_; }
    // Lines sent and not yet confirmed; lines sent since the last PING.
    std::size_t Unconfirmed() const { return sent_ - confirmed_; }
    std::size_t SincePing() const { return sent_ - pingedUpTo_; }
    // Whether a confirmation is awaited: an echo, or a PONG.
    bool Awaiting() const { return echo_ ? sent_ > confirmed_ : !pings_.empty(); }
    bool PingAwaited() const { return !pings_.empty(); }

private:
    struct Ping {
        std::string token;
        std::size_t linesBefore;
        std::size_t number;
    };
    std::optional<std::size_t> LabeledLine(const Message& m) const;
    bool Confirm(std::size_t line);

    std::size_t sent_ = 0;        // lines sent
    std::size_t confirmed_ = 0;   // lines handled by the server without a refusal
    std::size_t pingedUpTo_ = 0;  // lines followed by a PING already
    unsigned pingCount_ = 0;
    std::deque<Ping> pings_;
    bool echo_ = false;
    bool labels_ = false;
    unsigned scrolls_ = 0;
    std::vector<std::pair<std::string, std::string>> batches_;  // reference, label
};

}  // namespace qv::irc
