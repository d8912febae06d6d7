// The timed wait that keeps the program's windows alive, and the event pump.
#pragma once

namespace qv {

// Waits until the time-of-day clock has advanced at least `seconds` from the
// current reading rounded to the nearest whole second (halves to even), so
// Pause(1.1) lasts 0.6 to 1.6 seconds. Every window event of the program is
// processed meanwhile (commands can run nested inside the wait); the
// processor is given up between events. A WM_QUIT seen during the wait is
// posted again for the outer message loop.
void Pause(double seconds);

// Processes all pending window events once, then returns. A WM_QUIT is
// posted again for the outer message loop.
void DoEvents();

}  // namespace qv
