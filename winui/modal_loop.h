// The program's own windows shown as modal dialogs: their children in one
// font, and the loop that runs while one is open.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace qv {

// Gives every child of `window` the font, labels and buttons included.
void SetChildrenFont(HWND window, HFONT font);

// Shows `window` with the keyboard in `focus` and handles the events of this
// thread until `done` says so or the window is gone; Tab, Enter and Esc work
// as in a dialog. The owner (when not null) takes no input meanwhile, and is
// enabled and activated again before the loop returns, so it gets the focus
// back when the caller then destroys the window. A WM_QUIT that came ends
// the loop too: its exit code is returned, for the caller to post again once
// the window is gone.
[[nodiscard]] std::optional<int> RunModalLoop(HWND window, HWND owner, HWND focus,
                                              const std::function<bool()>& done);

}  // namespace qv
