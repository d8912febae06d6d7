#include "chat/chat_lines.h"

#include <cstddef>

namespace qv {

const std::string_view kChatFontPrefix = "<font color=#H0><font . color=color face=\"Arial\">";

namespace {

// An accent is a font colour tag; the prefix's own colour "#H0" ends it.
constexpr std::string_view kPlainTag = "<font color=#H0>";

std::string AccentTag() {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string tag = "<font color=#";
    for (int shift = 20; shift >= 0; shift -= 4) tag += kDigits[(kAccentColour >> shift) & 0xF];
    return tag + ">";
}

std::string ChatLine(const FrameLine& line) {
    static const std::string kAccentTag = AccentTag();
    std::string chat(kChatFontPrefix);
    bool accented = false;
    for (const FrameRun& run : line) {
        if (run.accent) {
            chat.append(kAccentTag);
            if (run.italic) chat.append("<i>");
            chat.append(run.text);
            if (run.italic) chat.append("</i>");
        } else {
            if (accented) chat.append(kPlainTag);
            chat.append(run.text);
        }
        accented = run.accent;
    }
    return chat;
}

template <std::size_t N>
std::array<std::string, N> ChatLines(const std::array<FrameLine, N>& lines) {
    std::array<std::string, N> chat;
    for (std::size_t i = 0; i < N; ++i) chat[i] = ChatLine(lines[i]);
    return chat;
}

}  // namespace

std::array<std::string, 4> BannerLines(Banner banner) {
    return ChatLines(BannerText(banner));
}

std::array<std::string, 2> ScrollHeaderLines() {
    return ChatLines(ScrollHeaderText());
}

std::array<std::string, 2> ScrollClosingLines() {
    return ChatLines(ScrollClosingText());
}

}  // namespace qv
