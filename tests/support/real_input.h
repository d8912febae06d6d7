// Real mouse and keyboard input, as a hand gives it: through the system's
// input queue, paced, from another thread while the test's thread handles
// its windows' events.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>

namespace qv::test {

// Presses the left button at `press` (screen coordinates), moves the mouse
// halfway and then all the way by `offset`, and releases it. Meanwhile this
// thread handles its window events; should a window's move loop have missed
// the release, an Escape ends it.
void DragWithRealMouse(POINT press, POINT offset);

// What a hand does: `act` runs on another thread while this thread handles
// its window events (menus and drags included), until it is done and a
// moment more. False when this thread was then still held in a modal loop
// (a menu left open), which two Escapes ended.
[[nodiscard]] bool WithRealHand(const std::function<void()>& act);

// For `act`: the mouse moved to `at` (screen coordinates) with the button
// `flags` (MOUSEEVENTF_LEFTDOWN and so on, or 0); a key pressed or
// released; keys pressed in order and released in reverse (a chord).
void RealMouse(POINT at, DWORD flags);
// The mouse moved to `at` and its wheel turned `notches` (away from the
// user when positive).
void RealWheel(POINT at, int notches);
void RealKey(WORD key, bool up);
void RealChord(std::initializer_list<WORD> keys);

}  // namespace qv::test
