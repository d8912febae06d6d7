#include "chat/send_chat.h"

#include <windows.h>

#include <string>

#include "chat/chat_room.h"
#include "chat/client_message.h"

namespace qv {

namespace {

ChatResult ResultOf(ClientAnswer answer) {
    return answer == ClientAnswer::Silent ? ChatResult::NotAnswering : ChatResult::NoRoom;
}

}  // namespace

ChatResult SendChat(std::string_view line) {
    const HWND room = FindChatRoom();
    if (room == nullptr) {
        return ChatResult::NoRoom;  // no client or no room open: the line is dropped
    }
    const HWND first = FindWindowExA(room, nullptr, "RICHCNTL", nullptr);
    const HWND entry = FindWindowExA(room, first, "RICHCNTL", nullptr);
    if (entry == nullptr) {
        return ChatResult::NoRoom;  // a room with a single rich-text control has no entry box
    }

    // Text left in the box goes out first, entered once. A box that keeps
    // its text would have it sent again and again: the line is not sent
    // over it.
    std::string left;
    if (const ClientAnswer answer = ReadClientText(entry, left); answer != ClientAnswer::Answered) {
        return ResultOf(answer);
    }
    if (!left.empty()) {
        if (const ClientAnswer answer = SendToClient(entry, WM_CHAR, 13, 0);
            answer != ClientAnswer::Answered) {
            return ResultOf(answer);
        }
        if (const ClientAnswer answer = ReadClientText(entry, left);
            answer != ClientAnswer::Answered) {
            return ResultOf(answer);
        }
        if (!left.empty()) {
            return ChatResult::BoxStuck;
        }
    }

    if (const ClientAnswer answer = SetClientText(entry, line); answer != ClientAnswer::Answered) {
        return ResultOf(answer);
    }
    if (const ClientAnswer answer = SendToClient(entry, WM_CHAR, 13, 0);
        answer != ClientAnswer::Answered) {
        return ResultOf(answer);
    }
    return ChatResult::Sent;
}

std::string_view ChatStopText(ChatResult result) {
    switch (result) {
        case ChatResult::NotAnswering:
            return "stopped: chat client not answering";
        case ChatResult::BoxStuck:
            return "stopped: chat box never empties";
        case ChatResult::Sent:
        case ChatResult::NoRoom:
            break;
    }
    return {};
}

}  // namespace qv
