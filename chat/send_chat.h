// Typing one line into the chat room's entry box.
#pragma once

#include <string_view>

namespace qv {

// What became of a line.
enum class ChatResult {
    Sent,
    NoRoom,        // no client, no room or no entry box: the line was dropped
    NotAnswering,  // the client stopped answering; what it had not taken is lost
    BoxStuck,      // text left in the box did not go when entered; the line was not sent
};

// Sends `line` (a complete chat line, prefix included) to the chat room as
// if typed and entered. Text left in the entry box goes first as a message of
// its own, entered once; if the box still holds text after that, the line is
// not sent. Looks the room up afresh; with no room it does nothing.
// NotAnswering and BoxStuck mean that the client cannot take lines now: a
// command sending several should send no more of them.
[[nodiscard]] ChatResult SendChat(std::string_view line);

// Whether the client can take no more lines for now.
constexpr bool ClientRefuses(ChatResult result) {
    return result == ChatResult::NotAnswering || result == ChatResult::BoxStuck;
}

// Why a chat command stopped, for the status bar: "stopped: chat client not
// answering", "stopped: chat box never empties"; empty for the others.
std::string_view ChatStopText(ChatResult result);

}  // namespace qv
