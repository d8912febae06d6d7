// The pace of a scroll, learned from the server's PONGs, without I/O: it is
// told when a line or a PING goes and when a PONG comes back, and says when
// the next line may go.
//
// Many servers charge a PING as much as a line. So once the PONGs have shown
// how fast the server works off a queue of commands (over two seconds at
// least), lines go at that rate: a line counts as handled when the measured
// rate says so, and each PONG sets the count right. A PONG that comes later
// than the rate promised makes the pacer Late until it comes, and the rate
// is measured again; a server that works off more than a score of commands a
// second has no rate: its PONGs set the pace.
//
//   Pacer pacer(window);
//   pacer.Begin(now);                         // at the start of each scroll
//   if (pacer.Leads() && now >= pacer.LineAt()) pacer.LineSent(now, true);
//   const std::size_t ping = pacer.PingSent(now);  ...  pacer.Pong(ping, now);
#pragma once

#include <cstddef>
#include <deque>

namespace qv::irc {

class Pacer {
public:
    // Lines between PINGs once the rate is known, and at most twice that
    // many sent and not yet confirmed by a PONG.
    static constexpr std::size_t kGroup = 30;

    // `window`: commands the rate says are still queued, at most.
    explicit Pacer(std::size_t window) : window_(window == 0 ? 1 : window) {}

    // A new scroll: the commands are counted from 0; the rate stays, as it
    // is the server's.
    void Begin(double now);
    // A line went at `now`; `paced` when it went at the learned rate.
    void LineSent(double now, bool paced);
    // A PING went at `now`; returns the number its PONG is told by.
    std::size_t PingSent(double now);
    // The PONG to the PING numbered `ping` came at `now` (and so the PONGs
    // to every PING before it).
    void Pong(std::size_t ping, double now);
    // Lines were held back for another reason than the rate: the time until
    // the next PONG tells nothing of the server's.
    void HeldBack() { fullSince_ = false; }
    // Looks whether the oldest PONG awaited is later than the rate promised.
    void Check(double now) { late_ = Overdue(now); }

    // Commands the server works off in a second; 0 while unknown.
    double Rate() const { return rate_; }
    // Whether the learned rate sets the pace now (known, and no PONG late).
    bool Leads() const { return rate_ > 0 && !late_; }
    // When the next line may go at the learned rate.
    double LineAt() const;
    // The last PONG took long: the server holds our commands for seconds.
    bool SlowServer() const;

private:
    struct Ping {
        std::size_t commands;  // commands of the scroll up to and with this PING
        double sentAt;
    };
    struct Sample {
        std::size_t commands;
        double seconds;
    };
    void LearnFromPong(const Ping& ping, double now);
    void Learn(std::size_t commands, double seconds);
    bool Overdue(double now) const;
    void TakeTurn(double now);

    std::size_t window_;
    std::deque<Ping> pings_;  // sent, PONG not yet come
    std::deque<Sample> samples_;
    double rate_ = 0;
    double lastRoundTrip_ = 0;
    std::size_t commands_ = 0;        // the scroll's commands sent, lines and PINGs
    std::size_t anchorCommands_ = 0;  // handled when the last PONG came
    double anchorAt_ = 0;
    std::size_t sentByAnchor_ = 0;  // the scroll's commands sent when the last PONG came
    double slot_ = 0;               // when the last command's turn at the learned rate was
    bool anchored_ = false;
    bool late_ = false;       // a PONG is later than the learned rate promised
    bool fullSince_ = false;  // sent as fast as allowed since the last PONG
};

}  // namespace qv::irc
