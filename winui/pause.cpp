/*
 * Implements the timed wait that keeps pumping events: PauseWith holds the logic against the
 * PauseSystem interface, and WindowsPauseSystem supplies the local clock, the performance counter,
 * the message pump and MsgWaitForMultipleObjectsEx. Pause builds one such system per call, while
 * DoEvents and PacedEvents share PumpPendingMessages, which posts a WM_QUIT again.
 */
#include "winui/pause.h"

#include <windows.h>

#include <cmath>

namespace qv {
namespace detail {

// Exact halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.6 gives 3.
double NearestWholeHalfEven(double value) {
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5) {
        return below + 1.0;
    }
    if (fraction < 0.5) {
        return below;
    }
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

void PauseWith(double seconds, PauseSystem& system, const std::function<bool()>& stop) {
    // With a NaN length no comparison in the loop below would ever be true, so only `stop` could
    // end the wait.
    if (std::isnan(seconds)) {
        return;
    }
    // The reference instant is the clock reading rounded to a whole second;
    // from then on the time is measured on the steady clock, so a wait that
    // spans midnight (where the time of day restarts at 0) still ends.
    const double clock = system.TimeOfDay();
    const double start = system.Steady();
    // lead is how far the clock is past its rounded second, negative when it was rounded up: at
    // 10.5 the rounding gives 10 and lead 0.5, so Pause(1.1) waits 0.6 s; at 10.7 it gives 11 and
    // lead -0.3, so it waits 1.4 s.
    const double lead = clock - NearestWholeHalfEven(clock);
    auto remaining = [&] { return seconds - (lead + (system.Steady() - start)); };
    auto stopped = [&] { return stop && stop(); };

    for (;;) {
        if (remaining() <= 0.0 || stopped()) {
            return;
        }
        if (!system.ProcessEvents()) {
            return;
        }
        // Read again after the events ran, since nested commands may have used up the rest of the
        // time.
        const double left = remaining();
        if (left <= 0.0 || stopped()) {
            return;
        }
        system.WaitForEvents(left);
    }
}

}  // namespace detail

namespace {

// Dispatches every pending message; false when a WM_QUIT came up, which is
// posted again so that the outer message loop still sees it.
bool PumpPendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

class WindowsPauseSystem final : public detail::PauseSystem {
public:
    WindowsPauseSystem() {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        ticksPerSecond_ = static_cast<double>(frequency.QuadPart);
    }

    double TimeOfDay() override {
        SYSTEMTIME now;
        GetLocalTime(&now);
        return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
    }

    double Steady() override {
        LARGE_INTEGER ticks;
        QueryPerformanceCounter(&ticks);
        return static_cast<double>(ticks.QuadPart) / ticksPerSecond_;
    }

    bool ProcessEvents() override { return PumpPendingMessages(); }

    void WaitForEvents(double seconds) override {
        constexpr double kLongestWait = 0x7FFFFFF0;  // milliseconds, short of INFINITE
        // Rounded up to whole milliseconds and kept at least 1, so a small remainder such as
        // 0.0004 s still waits 1 ms rather than 0.
        const double milliseconds = std::ceil(seconds * 1000.0);
        const DWORD timeout = milliseconds < 1.0            ? 1
                              : milliseconds > kLongestWait ? static_cast<DWORD>(kLongestWait)
                                                            : static_cast<DWORD>(milliseconds);
        // MWMO_INPUTAVAILABLE also wakes for input already in the queue, so unread messages do not
        // leave it asleep for the full timeout.
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }

private:
    double ticksPerSecond_ = 1.0;
};

}  // namespace

void Pause(double seconds) {
    WindowsPauseSystem system;
    detail::PauseWith(seconds, system);
}

void Pause(double seconds, const std::function<bool()>& stop) {
    WindowsPauseSystem system;
    detail::PauseWith(seconds, system, stop);
}

void DoEvents() {
    PumpPendingMessages();
}

namespace {

long long PerformanceTicks() {
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    return ticks.QuadPart;
}

}  // namespace

PacedEvents::PacedEvents(double interval) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // The interval in counter ticks: 0.01 s at 10,000,000 ticks per second is 100,000.
    interval_ = static_cast<long long>(interval * static_cast<double>(frequency.QuadPart));
    due_ = PerformanceTicks() + interval_;
}

void PacedEvents::operator()() {
    if (PerformanceTicks() < due_) {
        return;
    }
    PumpPendingMessages();
    // The next due time counts from after the pump, so time spent in event handlers is not charged
    // to the work.
    due_ = PerformanceTicks() + interval_;
}

}  // namespace qv
