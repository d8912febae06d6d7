// The chat commands of the editor's menus: scrolling the art and the banners.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "chat/chat_lines.h"
#include "chat/send_chat.h"
#include "scroll/scroll_guard.h"

namespace qv {

// Sends every line of `art` behind the font prefix and a space, pausing
// 0.01 s after each line and 1.43 s after every third line and the last.
// With a `run`, it is told the number of lines and each line sent; once it
// is stopping, no further line goes out and no further wait is begun, and a
// wait in progress ends at once. A client that cannot take a line
// (ClientRefuses) ends the scroll at once: the run is abandoned with the
// reason (ChatStopText), and without a run the scroll simply ends.
void ScrollArt(std::string_view art, ScrollRun* run = nullptr);

// The "Scroll AOL 2.5+" command: header, Pause(1.4), ScrollArt of the art
// that `readArt` returns at that moment, Pause(1.2), closing lines.
void ScrollCommand(const std::function<std::string()>& readArt);

// The same command under the control of `run`. Stopped, it sends no further
// art line (stopped before the art was read, it reads none) but still the
// closing lines after their Pause(1.2); abandoned, it sends nothing more.
// A client that cannot take a line abandons it, as in ScrollArt.
void ScrollCommand(const std::function<std::string()>& readArt, ScrollRun& run);

// The number of lines ScrollArt sends for `art`: one more than its
// carriage returns.
std::size_t CountScrollLines(std::string_view art);

// Sends the banner's four lines back to back, with no wait. A client that
// cannot take a line (ClientRefuses) gets none of the rest; the result says
// why.
[[nodiscard]] ChatResult SendBanner(Banner banner);

}  // namespace qv
