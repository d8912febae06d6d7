// Drives an IRC session over a stream (TCP, TLS over TCP, or a test's fake):
// writes what the session has to send, hands it what arrives and the time,
// and wakes when it asked to.
#pragma once

#include <functional>

#include "irc/irc_session.h"
#include "net/stream.h"

namespace qv::net {

struct RunControl {
    // Looked at least every 0.2 s; once true, a running scroll is stopped
    // after the line being sent (its closing lines still go, unless
    // `quitRequested` holds too).
    std::function<bool()> stopRequested;
    std::function<bool()> quitRequested;
    // Called whenever the scroll's progress may have changed.
    std::function<void(const irc::Session&)> progress;
    // The time; MonotonicSeconds when empty (a test passes its fake clock).
    std::function<double()> clock;
};

// Runs until `until(session)` holds, or the session is Closed or Failed. A
// broken connection ends the session Failed, with the reason.
void RunSession(Stream& connection, irc::Session& session,
                const std::function<bool(const irc::Session&)>& until, const RunControl& control);

// After the session failed: its QUIT to a server that is still there, so it
// does not keep our nick for a while; not waited for.
void QuitAfterFailure(Stream& connection, irc::Session& session);

}  // namespace qv::net
