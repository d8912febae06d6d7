// Real mouse input, as a hand gives it: through the system's input queue,
// paced, from another thread while the test's thread handles its windows'
// events.
#pragma once

#include <windows.h>

namespace qv::test {

// Presses the left button at `press` (screen coordinates), moves the mouse
// halfway and then all the way by `offset`, and releases it. Meanwhile this
// thread handles its window events; should a window's move loop have missed
// the release, an Escape ends it.
void DragWithRealMouse(POINT press, POINT offset);

}  // namespace qv::test
