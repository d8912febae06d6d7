/*
 * Gives the windows their shared helpers: keeping a position on the screen, dragging a window by
 * its body, painting the gradient background, and the window icon. DragForm passes the window's
 * rectangle after the drag to KeepOnScreen. PaintBackground and AppIcon each load their resource
 * once into a function-local static.
 */
#include "app/window_helpers.h"

#include "app/pause.h"
#include "app/win_handles.h"
#include "assets/resource_ids.h"

namespace qv {

// Example: on a 1024-pixel screen, a window 300 wide at left 800 moves to 724, and at left -20 to
// 0. Left is tested before the right edge, so a window wider than the screen that is dropped left
// of 0 stays at 0.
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
    // After ReleaseCapture, sending WM_NCLBUTTONDOWN with HTCAPTION makes the system run its move
    // loop, and SendMessageA returns only once the drag ends.
    DoEvents();
    ::ReleaseCapture();
    ::SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    // The window may have been destroyed while the move loop ran, so it is checked before it is
    // redrawn or measured.
    if (!::IsWindow(window)) return;
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);

    RECT r{};
    if (!::GetWindowRect(window, &r)) return;
    const ScreenBox was{r.left, r.top, r.right - r.left, r.bottom - r.top};
    const ScreenBox now = KeepOnScreen(was, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (now.left != was.left || now.top != was.top)
        ::SetWindowPos(window, nullptr, now.left, now.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

HBITMAP GradientBitmap() {
    // Loaded once and kept for the life of the program.
    static const BitmapHandle bitmap(static_cast<HBITMAP>(::LoadImageW(
        ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_GRADIENT), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    return bitmap.get();
}

}  // namespace

void PaintBackground(HWND window, HDC dc) {
    RECT client{};
    ::GetClientRect(window, &client);
    const HBITMAP picture = GradientBitmap();
    BITMAP info{};
    if (picture) ::GetObjectW(picture, sizeof info, &info);

    // Light grey wherever the picture does not reach.
    const BrushHandle grey(::CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0)));
    // Grey fills the client area only when the picture is missing or smaller. A client area of
    // 1000 x 600 against 890 x 480 gets the fill, and the picture is then copied over its top-left
    // part.
    if (!picture || info.bmWidth < client.right || info.bmHeight < client.bottom)
        ::FillRect(dc, &client, grey.get());
    if (!picture) return;

    MemoryDC memory(dc);
    if (!memory) return;
    SelectedObject selected(memory.get(), picture);
    ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, memory.get(), 0, 0, SRCCOPY);
}

HICON AppIcon() {
    // LR_SHARED: the system owns the icon; it is never destroyed by us.
    static const HICON icon = static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_QUILLET), IMAGE_ICON, 32, 32, LR_SHARED));
    return icon;
}

}  // namespace qv
