/*
 * Drives one IRC session in a single loop: each turn sends what the session queued, reports
 * progress, returns once the session has ended or `until` holds, and honours a stop request once.
 * Otherwise it waits for input no longer than the session's next wake-up, feeds what arrived and
 * ticks the session. Every send or receive failure goes to ConnectionLost, so the next turn sees
 * the session ended.
 */
#include "net/session_runner.h"

#include <algorithm>
#include <string>

namespace qv::net {

namespace {

// Caps each wait so a stop request is looked at within 0.2 s, even when the session would wake
// much later.
constexpr double kLongestNap = 0.2;
// A server that takes no bytes for this long is as good as gone.
constexpr double kSendLimit = 30;

bool Ended(const irc::Session& s) {
    return s.Phase() == irc::Phase::Closed || s.Phase() == irc::Phase::Failed;
}

}  // namespace

void RunSession(Stream& connection, irc::Session& session,
                const std::function<bool(const irc::Session&)>& until, const RunControl& control) {
    const auto clock = [&control] { return control.clock ? control.clock() : MonotonicSeconds(); };
    bool stopSent = false;
    for (;;) {
        const std::string out = session.TakeOutput();
        if (!out.empty() && connection.IsOpen()) {
            if (const IoResult sent = connection.SendAll(out, kSendLimit); !sent) {
                session.ConnectionLost(sent.Error());
            }
        }
        if (control.progress) control.progress(session);
        if (Ended(session) || until(session)) return;
        if (!stopSent && control.stopRequested && control.stopRequested()) {
            stopSent = true;
            const bool quitting = control.quitRequested && control.quitRequested();
            session.Stop(clock(), !quitting);
            // Loops back at once so the lines the stop queued go out before any wait.
            continue;
        }
        const double now = clock();
        const double nap = std::clamp(session.NextWake() - now, 0.0, kLongestNap);
        std::string in;
        const IoResult io = connection.Receive(in, nap);
        const double then = clock();
        if (!in.empty()) session.Receive(in, then);
        if (io == Io::Closed) {
            connection.Close();
            session.ConnectionLost("");
        } else if (!io) {
            connection.Close();
            session.ConnectionLost(io.Error());
        }
        session.Tick(then);
    }
}

void QuitAfterFailure(Stream& connection, irc::Session& session) {
    session.Quit(MonotonicSeconds());
    const std::string out = session.TakeOutput();
    if (!out.empty() && connection.IsOpen()) (void)connection.SendAll(out, 2);
}

}  // namespace qv::net
