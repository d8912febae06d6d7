// The timed wait that keeps the program's windows alive, and the event pump.
#pragma once

#include <functional>

namespace qv {

// Waits until the time-of-day clock has advanced at least `seconds` from the
// current reading rounded to the nearest whole second (halves to even), so
// Pause(1.1) lasts 0.6 to 1.6 seconds. Every window event of the program is
// processed meanwhile (commands can run nested inside the wait); the
// processor is given up between events. A WM_QUIT seen during the wait is
// posted again for the outer message loop, and the wait ends.
void Pause(double seconds);

// Pause that also ends as soon as `stop` returns true. It is asked before
// each round of event processing and right after it, so a stop requested by
// an event handler (a key, a menu command) ends the wait at once.
void Pause(double seconds, const std::function<bool()>& stop);

// Processes all pending window events once, then returns. A WM_QUIT is
// posted again for the outer message loop.
void DoEvents();

// An event pump for long work on the user-interface thread: each call
// processes the pending events (as DoEvents) only once `interval` seconds of
// work have passed since the pump was made or last processed them, so the
// window stays alive while event processing costs little of the work.
class PacedEvents {
public:
    explicit PacedEvents(double interval = 0.01);
    void operator()();

private:
    long long interval_;  // performance-counter ticks
    long long due_;
};

namespace detail {

// What the wait needs from the system, so that tests can drive it with a
// clock of their own.
class PauseSystem {
public:
    virtual ~PauseSystem() = default;
    // Seconds since midnight, with fractions; restarts at 0 at midnight.
    virtual double TimeOfDay() = 0;
    // Seconds on a clock that never goes back (its origin is arbitrary).
    virtual double Steady() = 0;
    // Processes all pending window events; false once a WM_QUIT was seen.
    virtual bool ProcessEvents() = 0;
    // Sleeps until a window event arrives or `seconds` have passed.
    virtual void WaitForEvents(double seconds) = 0;
};

// `value` rounded to the nearest whole number, halves to the even one.
double NearestWholeHalfEven(double value);

// Pause, on the given system; `stop` as for Pause.
void PauseWith(double seconds, PauseSystem& system, const std::function<bool()>& stop = {});

}  // namespace detail

}  // namespace qv
