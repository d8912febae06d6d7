// Messages to the chat client's windows. The client is another program: a
// message to it goes out from a helper thread, and this program waits for
// the answer at most kClientAnswerMilliseconds while its windows keep
// handling their events (menu commands wait until the chat command is done),
// so a client that has stopped answering can neither
// freeze the program nor hold it for long.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qv {

// How long one message waits for the client's answer.
constexpr DWORD kClientAnswerMilliseconds = 1000;

enum class ClientAnswer {
    Answered,
    Gone,    // no window, or it has gone
    Silent,  // the client did not answer in time, or has not yet answered an earlier message
};

// Sends a message that carries no pointer (WM_CHAR, WM_GETTEXTLENGTH, ...)
// and stores the answer in `result` (0 unless Answered). Window events but
// commands (WM_COMMAND, which wait for the program's own loop) are processed
// during the wait; a message sent from a handler that runs in it first
// waits for the one already on its way.
[[nodiscard]] ClientAnswer SendToClient(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT& result);
[[nodiscard]] ClientAnswer SendToClient(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_SETTEXT with `text` as 8-bit characters.
[[nodiscard]] ClientAnswer SetClientText(HWND window, std::string_view text);

// The window's whole text as 8-bit bytes, as the window gives them (not cut
// at a NUL, not trimmed); empty unless Answered.
[[nodiscard]] ClientAnswer ReadClientText(HWND window, std::string& text);

}  // namespace qv
