#include "chat/send_chat.h"

#include <windows.h>

#include <string>

#include "chat/chat_room.h"

namespace qv {

namespace {

// Text left in the entry box goes out by typing carriage returns; a client
// that never empties its box gets this many before the new line replaces it.
constexpr int kMostLeftoverSends = 10;

void TypeReturn(HWND entry)
{
    SendMessageA(entry, WM_CHAR, 13, 0);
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

    for (int tries = 0; tries < kMostLeftoverSends && !ReadWindowText(entry).empty(); ++tries) {
        TypeReturn(entry);
    }

    const std::string text(line);  // WM_SETTEXT takes a null-terminated string
    SendMessageA(entry, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    TypeReturn(entry);
}

}  // namespace qv
