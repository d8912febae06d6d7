// Helpers that the windows share: moving a window by its surface, and the
// pictures and icon of the windows.
#pragma once

#include <windows.h>

namespace qv {

struct ScreenBox {
    int left, top, width, height;
};

// Where a window dropped at `window` ends up so it stays on a screen of
// `screenWidth` x `screenHeight` (strict comparisons: a window exactly on
// the edge stays; wider than the screen ends with its right edge on the
// screen's right edge, or at 0 when dropped off the left).
ScreenBox KeepOnScreen(ScreenBox window, int screenWidth, int screenHeight);

// Moves `window` as if its title bar were dragged, then keeps it on screen.
void DragForm(HWND window);

// Paints the shared 890 x 480 gradient picture at natural size from the
// client area's top-left corner.
void PaintBackground(HWND window, HDC dc);

// The shared 32 x 32 window icon (not to be destroyed by the caller).
HICON AppIcon();

}  // namespace qv
