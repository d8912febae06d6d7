// The fixed chat lines: the font prefix, the scroll header and closing
// lines, and the five banners, each the frame's text (scroll/scroll_frame.h)
// in the chat room's markup. Every text is Windows-1252 bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "scroll/scroll_frame.h"

namespace qv {

// The 49-character font prefix that begins every chat line.
extern const std::string_view kChatFontPrefix;

// The four complete chat lines (prefix included) of a banner.
std::array<std::string, 4> BannerLines(Banner banner);

// The scroll's two header lines and two closing lines, prefix included.
std::array<std::string, 2> ScrollHeaderLines();
std::array<std::string, 2> ScrollClosingLines();

}  // namespace qv
