// The link between a window and the object of its class: the object is
// passed as the creation parameter and kept in the window's user data, so a
// static window procedure can forward every message to it.
#pragma once

#include <windows.h>

namespace qv {

// The object behind `window`, attaching it on WM_NCCREATE (and setting its
// `window_`); nullptr before that and after it has been detached.
template <typename Window>
Window* WindowObject(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    return reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace qv
