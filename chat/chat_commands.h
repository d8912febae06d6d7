// The chat commands of the editor's menus: scrolling the art and the banners.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "chat/chat_lines.h"
#include "chat/send_chat.h"

namespace qv {

// Sends every line of `art` behind the font prefix and a space, pausing
// 0.01 s after each line and 1.43 s after every third line and the last.
void ScrollArt(std::string_view art);

// The "Scroll AOL 2.5+" command: header, Pause(1.4), ScrollArt of the art
// that `readArt` returns at that moment, Pause(1.2), closing lines.
void ScrollCommand(const std::function<std::string()>& readArt);

// Sends the banner's four lines back to back, with no wait. A client that
// cannot take a line (ClientRefuses) gets none of the rest; the result says
// why.
ChatResult SendBanner(Banner banner);

}  // namespace qv
