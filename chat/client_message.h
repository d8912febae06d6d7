// Messages to the chat client's windows. The client is another program: a
// message to it waits for its answer, but never for long, so a client that
// has stopped answering cannot hold this program.
#pragma once

#include <windows.h>

namespace qv {

// How long one message waits for the client's answer.
constexpr UINT kClientAnswerMilliseconds = 5000;

// Sends the message (8-bit text for text messages) and stores the answer in
// `result`; false, with `result` 0, when the window has gone or the client
// did not answer in time.
[[nodiscard]] bool SendToClient(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                LRESULT& result);
[[nodiscard]] bool SendToClient(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qv
