// A message-only window (no frame, never shown) for an object that is no
// window but needs a window's messages: its timers, and reports other
// threads post to it. Each message goes to the handler given; what it
// leaves goes to the default handling.
//
//   MessageWindow messages(instance, [this](UINT message, WPARAM, LPARAM) {
//       if (message != WM_TIMER) return false;
//       OnTimer();
//       return true;
//   });
//   ::SetTimer(messages.Window(), 1, 1000, nullptr);
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

#include "winui/window_base.h"

namespace qv {

class MessageWindow final : public WindowBase<MessageWindow> {
public:
    // True when the handler took the message (the window answers 0).
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

    // Creates the window; Window() stays nullptr should that fail.
    MessageWindow(HINSTANCE instance, Handler handler) : handler_(std::move(handler)) {
        static_cast<void>(Create(instance, {L"QuilletMessageWindow"},
                                 {L"", 0, 0, {0, 0, 0, 0}, nullptr, HWND_MESSAGE}));
    }
    ~MessageWindow() { DestroyWindowNow(); }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (handler_ && handler_(message, wParam, lParam)) return 0;
        return DefaultHandling(message, wParam, lParam);
    }

    Handler handler_;
};

}  // namespace qv
