#include "chat/send_chat.h"

#include <windows.h>

#include <string>

#include "chat/chat_room.h"
#include "chat/client_message.h"

namespace qv {

namespace {

// Text left in the entry box goes out by typing carriage returns; a client
// that never empties its box gets this many before the new line replaces it.
constexpr int kMostLeftoverSends = 10;

// False when the client did not take the key.
[[nodiscard]] bool TypeReturn(HWND entry)
{
    return SendToClient(entry, WM_CHAR, 13, 0);
}

}  // namespace

void SendChat(std::string_view line)
{
    const HWND room = FindChatRoom();
    if (room == nullptr) {
        return;  // no client or no room open: the line is dropped
    }
    const HWND first = FindWindowExA(room, nullptr, "RICHCNTL", nullptr);
    const HWND entry = FindWindowExA(room, first, "RICHCNTL", nullptr);
    if (entry == nullptr) {
        return;  // a room with a single rich-text control has no entry box
    }

    // A client that stops answering loses the line: nothing more is sent to
    // it, so the wait for it ends after one message's time.
    for (int tries = 0; tries < kMostLeftoverSends && !ReadWindowText(entry).empty(); ++tries) {
        if (!TypeReturn(entry)) {
            return;
        }
    }

    const std::string text(line);  // WM_SETTEXT takes a null-terminated string
    if (!SendToClient(entry, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()))) {
        return;
    }
    // Should the client not take the key, the line stays in its box, and the
    // next line sends it first.
    static_cast<void>(TypeReturn(entry));
}

}  // namespace qv
