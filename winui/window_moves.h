// What the program's windows share in how they behave: they are moved by a
// press anywhere on their surface, and they give the keyboard focus back to
// the control that had it when the user comes back to them.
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

// For a window procedure: a press of any mouse button on the window's own
// surface (between its controls) drags the window. True when `message` was
// such a press and has been handled.
bool DragOnPress(HWND window, UINT message);

// The control that had the keyboard focus when its window was deactivated,
// given the focus again when the window is activated or focused.
class FocusKeeper {
public:
    // `fallback` gets the focus when the remembered control has gone.
    void Start(HWND fallback) { fallback_ = last_ = fallback; }

    // WM_ACTIVATE: remembers the focused child on deactivation; gives it
    // the focus back on activation, unless the window is minimized.
    void OnActivate(HWND window, WPARAM wParam);

    // Gives the remembered control the focus (for WM_SETFOCUS).
    void Restore() const;

private:
    HWND fallback_ = nullptr;
    HWND last_ = nullptr;
};

}  // namespace qv
