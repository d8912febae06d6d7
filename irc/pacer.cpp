#include "irc/pacer.h"

#include <algorithm>

namespace qv::irc {

namespace {

// The rate is measured over the newest PONGs that span this many seconds,
// long enough to even out servers that work in turns of a second.
constexpr double kLearnSpan = 2;
// A server that works off more commands a second than this never made us
// wait: its PONGs keep setting the pace.
constexpr double kUnmeteredRate = 20;
// Sending a little faster than the rate measured finds out whether the
// server can take more; the PONGs rein it in.
constexpr double kProbe = 1.1;
// How much later than the rate promised a PONG may come (plus two
// commands' time) before the rate is no longer trusted.
constexpr double kLateSlack = 1.5;
constexpr double kSlowRoundTrip = 1.5;

}  // namespace

void Pacer::Begin(double now) {
    pings_.clear();
    commands_ = anchorCommands_ = sentByAnchor_ = 0;
    anchored_ = late_ = fullSince_ = false;
    slot_ = now - 1;
}

void Pacer::TakeTurn(double now) {
    slot_ = std::max(slot_ + 1 / (rate_ * kProbe), now - 1 / (rate_ * kProbe));
}

void Pacer::LineSent(double now, bool paced) {
    ++commands_;
    if (paced) {
        TakeTurn(now);
    } else {
        slot_ = now;
    }
}

std::size_t Pacer::PingSent(double now) {
    pings_.push_back({++commands_, now});
    if (rate_ > 0) TakeTurn(now);
    return commands_;
}

void Pacer::Pong(std::size_t ping, double now) {
    const auto found =
        std::ranges::find_if(pings_, [&](const Ping& p) { return p.commands == ping; });
    if (found == pings_.end()) return;
    lastRoundTrip_ = now - found->sentAt;
    LearnFromPong(*found, now);
    anchored_ = true;
    anchorCommands_ = std::max(anchorCommands_, ping);
    anchorAt_ = now;
    sentByAnchor_ = commands_;
    fullSince_ = rate_ > 0;
    pings_.erase(pings_.begin(), found + 1);
    late_ = Overdue(now);
}

// What a PONG tells of the server's rate: it came the time the commands
// before its PING took the server since the last PONG.
void Pacer::LearnFromPong(const Ping& ping, double now) {
    // The commands since the last PONG were worked off in the time
    // between the two, if the server had them queued all along: the
    // PING went out before the last PONG came, or the lines went out
    // as fast as the learned rate allowed (or faster than the server
    // took them: this PONG is late).
    if (!anchored_ || ping.commands <= anchorCommands_) return;
    const bool late = Overdue(now);
    if (late) samples_.clear();
    const std::size_t commands = ping.commands - anchorCommands_;
    // A server that takes the lines as fast as they come shows nothing of
    // its own rate but that it kept up: it ends its work in whole seconds,
    // say, so the time between PONGs rounds up. Then the rate at which they
    // went is its rate at least, and the next lines go faster still.
    // A PONG that waited longer than a turn of a second and two commands
    // did wait behind a queue, even if not yet late.
    const double roundTrip = now - ping.sentAt;
    const bool keptUp = rate_ > 0 && fullSince_ && !late &&
                        roundTrip < std::min(kLateSlack, 1 + 1 / rate_) + 1 / rate_ &&
                        ping.sentAt > anchorAt_;
    if (ping.sentAt <= anchorAt_ || fullSince_ || late) Learn(commands, now - anchorAt_);
    if (keptUp && rate_ > 0) {
        // Only what went out after the last PONG: the commands sent while
        // it was awaited came at an earlier pace.
        const double sent =
            static_cast<double>(ping.commands - sentByAnchor_) / (ping.sentAt - anchorAt_);
        rate_ = std::max(rate_, sent);
        if (rate_ >= kUnmeteredRate) rate_ = 0;
    }
}

void Pacer::Learn(std::size_t commands, double seconds) {
    if (seconds <= 0) return;
    samples_.push_back({commands, seconds});
    // The newest samples that span kLearnSpan, no more: the rate is the
    // server's as it is now, not as it was during a burst at the start.
    double span = 0;
    for (const Sample& sample : samples_) span += sample.seconds;
    while (samples_.size() > 1 && span - samples_.front().seconds >= kLearnSpan) {
        span -= samples_.front().seconds;
        samples_.pop_front();
    }
    if (span < kLearnSpan) return;
    std::size_t total = 0;
    for (const Sample& sample : samples_) total += sample.commands;
    const double rate = static_cast<double>(total) / span;
    rate_ = rate < kUnmeteredRate ? rate : 0;
}

double Pacer::LineAt() const {
    const double rate = rate_ * kProbe;
    double at = slot_ + 1 / rate;
    // No more than `window` commands that the rate says are still queued,
    // less one for the rate being a little more than measured.
    const std::size_t window = std::max<std::size_t>(1, window_ - 1);
    if (anchored_ && commands_ + 1 > anchorCommands_ + window) {
        at = std::max(
            at, anchorAt_ + static_cast<double>(commands_ + 1 - window - anchorCommands_) / rate);
    }
    return at;
}

bool Pacer::Overdue(double now) const {
    if (rate_ <= 0 || !anchored_ || pings_.empty()) return false;
    const Ping& oldest = pings_.front();
    if (oldest.commands <= anchorCommands_) return false;
    const double due = anchorAt_ + static_cast<double>(oldest.commands - anchorCommands_) / rate_;
    return now > due + kLateSlack + 2 / rate_;
}

bool Pacer::SlowServer() const {
    return lastRoundTrip_ > kSlowRoundTrip;
}

}  // namespace qv::irc
