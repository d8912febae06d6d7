/*
 * Drags a window by any press on its surface, keeps it on screen afterwards, and gives the focus
 * back to the child that last had it. DragOnPress calls DragForm, which runs the system's
 * title-bar move and then clamps the dropped window with KeepOnScreen; FocusKeeper needs Start
 * before its OnActivate and Restore calls.
 */
#include "winui/window_moves.h"

#include "winui/pause.h"

namespace qv {

ScreenBox KeepOnScreen(ScreenBox w, int screenWidth, int screenHeight) {
    if (w.left < 0)
        w.left = 0;
    else if (w.left > screenWidth - w.width)
        w.left = screenWidth - w.width;
    if (w.top < 0)
        w.top = 0;
    else if (w.top > screenHeight - w.height)
        w.top = screenHeight - w.height;
    return w;
}

void DragForm(HWND window) {
    DoEvents();
    ::ReleaseCapture();
    ::SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    // The window may be destroyed while the move runs.
    if (!::IsWindow(window)) return;
    ::RedrawWindow(window, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    RECT r{};
    if (!::GetWindowRect(window, &r)) return;
    const ScreenBox was{r.left, r.top, r.right - r.left, r.bottom - r.top};
    const ScreenBox now =
        KeepOnScreen(was, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (now.left != was.left || now.top != was.top)
        ::SetWindowPos(window, nullptr, now.left, now.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool DragOnPress(HWND window, UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            DragForm(window);
            return true;
        default:
            return false;
    }
}

void FocusKeeper::OnActivate(HWND window, WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        const HWND focus = ::GetFocus();
        // Only the window's own children are remembered.
        if (focus && ::IsChild(window, focus)) last_ = focus;
        return;
    }
    // A nonzero high word means minimized, so no focus is given then.
    if (!HIWORD(wParam)) Restore();
}

void FocusKeeper::Restore() const {
    ::SetFocus(::IsWindow(last_) ? last_ : fallback_);
}

}  // namespace qv
