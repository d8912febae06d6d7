/*
 * Runs a window modally on the caller's own message loop: the owner is disabled, messages pass
 * through IsDialogMessageW until `done` holds, and the owner is enabled again before return.
 */
#include "winui/modal_loop.h"

namespace qv {

void SetChildrenFont(HWND window, HFONT font) {
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

std::optional<int> RunModalLoop(HWND window, HWND owner, HWND focus,
                                const std::function<bool()>& done) {
    if (owner) ::EnableWindow(owner, FALSE);
    ::ShowWindow(window, SW_SHOW);
    if (focus) ::SetFocus(focus);
    std::optional<int> quit;
    MSG msg;
    while (!done() && ::IsWindow(window)) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW gives 0 for WM_QUIT and -1 on error; both end the loop, but only WM_QUIT
        // records an exit code.
        if (got <= 0) {
            if (got == 0) quit = static_cast<int>(msg.wParam);
            break;
        }
        if (!::IsDialogMessageW(window, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    if (owner) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    return quit;
}

}  // namespace qv
