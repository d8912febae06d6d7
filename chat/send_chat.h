// Typing one line into the chat room's entry box.
#pragma once

#include <string_view>

namespace qv {

// Sends `line` (a complete chat line, prefix included) to the chat room as
// if typed and entered; text left in the entry box goes first as a message
// of its own. Looks the room up afresh; with no room it does nothing.
void SendChat(std::string_view line);

}  // namespace qv
