#include "irc/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <limits>
#include <utility>

namespace qv::irc {
namespace {

// A server that works off one queue of commands, `rate` a second, and from
// `slowAt` seconds on `slowRate` a second; a PONG comes when its PING is
// worked off.
struct QueueServer {
    double rate;
    double slowAt = std::numeric_limits<double>::max();
    double slowRate = 0;
    double busyUntil = 0;

    double Take(double at) {
        busyUntil = std::max(busyUntil, at);
        busyUntil += 1 / (busyUntil >= slowAt ? slowRate : rate);
        return busyUntil;
    }
    double Queued(double now) const { return std::max(0.0, busyUntil - now) * rate; }
};

struct Drive {
    double rateAtEnd = 0;
    double rateBeforeSlow = 0;
    double end = 0;
    double mostQueuedSeconds = 0;  // the longest the server's queue was, in seconds of work
    bool wentLate = false;
};

// Sends `lines` lines as the session does: while no rate leads, a group of
// `window` lines and a PING, the next group when its PONG came; once the
// rate leads, a line when LineAt says, a PING every Pacer::kGroup lines.
Drive PaceTo(QueueServer server, std::size_t lines, std::size_t window = 4) {
    Pacer pacer(window);
    std::deque<std::pair<double, std::size_t>> pongs;  // when, which PING
    Drive drive;
    double now = 0;
    pacer.Begin(now);
    std::size_t sent = 0;
    std::size_t sincePing = 0;
    bool led = false;
    const auto ping = [&] {
        pongs.emplace_back(server.Take(now), pacer.PingSent(now));
        sincePing = 0;
    };
    while (sent < lines || !pongs.empty()) {
        double sendAt = std::numeric_limits<double>::max();
        if (sent < lines && pacer.Leads()) sendAt = std::max(now, pacer.LineAt());
        if (sent < lines && !pacer.Leads() && pongs.empty()) sendAt = now;
        if (!pongs.empty() && pongs.front().first <= sendAt) {
            now = pongs.front().first;
            pacer.Pong(pongs.front().second, now);
            pongs.pop_front();
            if (now < server.slowAt) drive.rateBeforeSlow = pacer.Rate();
            continue;
        }
        now = sendAt;
        pacer.Check(now);
        led = led || pacer.Leads();
        drive.wentLate = drive.wentLate || (led && pacer.Rate() > 0 && !pacer.Leads());
        if (!pacer.Leads() && !pongs.empty()) continue;
        const bool paced = pacer.Leads();
        for (std::size_t i = 0; i < (paced ? 1 : window) && sent < lines; ++i) {
            server.Take(now);
            pacer.LineSent(now, paced);
            ++sent;
            ++sincePing;
        }
        if (!paced || sincePing >= Pacer::kGroup || sent == lines) ping();
        drive.mostQueuedSeconds = std::max(drive.mostQueuedSeconds, server.busyUntil - now);
    }
    drive.rateAtEnd = pacer.Rate();
    drive.end = now;
    return drive;
}

TEST(IrcPacer, LearnsTheRateOfAServerThatQueuesAndKeepsItsQueueShort) {
    struct Case {
        double rate;
        double learned;  // 0: the PONGs keep setting the pace
    };
    const Case cases[] = {{2, 2}, {5, 5}, {10, 10}, {100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        const Drive drive = PaceTo({.rate = c.rate}, 600);
        EXPECT_NEAR(drive.rateAtEnd, c.learned, c.learned * 0.15);
        // 600 lines and the PINGs among them at the server's own rate, or
        // near it: the learned rate keeps the server busy.
        if (c.learned > 0) {
            EXPECT_LT(drive.end, 1.1 * (600 + 600 / 30 + 1) / c.rate);
        }
        // Probing a little faster than the rate piles up commands until the
        // next PONG reins it in: about half a group of lines at most, however
        // long the scroll.
        EXPECT_LE(drive.mostQueuedSeconds * c.rate, Pacer::kGroup / 2 + 1);
    }
}

TEST(IrcPacer, AServerThatSlowsDownMakesTheRateLateAndIsLearnedAgain) {
    const Drive drive = PaceTo({.rate = 8, .slowAt = 20, .slowRate = 2}, 300);
    EXPECT_NEAR(drive.rateBeforeSlow, 8, 8 * 0.15);
    EXPECT_TRUE(drive.wentLate);
    EXPECT_NEAR(drive.rateAtEnd, 2, 2 * 0.25);
}

TEST(IrcPacer, WithoutARateNothingIsPacedAndTheSlowServerIsTold) {
    Pacer pacer(4);
    pacer.Begin(0);
    EXPECT_FALSE(pacer.Leads());
    EXPECT_EQ(pacer.Rate(), 0);
    pacer.LineSent(0, false);
    const std::size_t first = pacer.PingSent(0);
    const std::size_t second = pacer.PingSent(0.1);
    EXPECT_NE(first, second);
    // The PONG to the second answers the first too; a PONG told by no PING
    // sent is ignored.
    pacer.Pong(second, 2);
    EXPECT_TRUE(pacer.SlowServer());
    pacer.Pong(first, 2.1);
    pacer.Pong(99, 2.2);
    EXPECT_TRUE(pacer.SlowServer());
    const std::size_t third = pacer.PingSent(3);
    pacer.Pong(third, 3.2);
    EXPECT_FALSE(pacer.SlowServer());
}

}  // namespace
}  // namespace qv::irc
