#include "chat/chat_commands.h"

#include <string>

#include "winui/pause.h"
#include "chat/send_chat.h"

namespace qv {

void ScrollArt(std::string_view art)
{
    // The art is read once from the front: each line ends at a carriage
    // return, and a line feed right after that return goes with it. The end
    // of the art ends the last line, so art that ends with a line break sends
    // one more, blank, line. A carriage return without a line feed still ends
    // its line, and the character after it begins the next one.
    std::string line;
    int sinceLongWait = 0;
    std::size_t start = 0;
    bool done = false;
    while (!done) {
        std::size_t end = art.find('\r', start);
        done = end == std::string_view::npos;
        if (done) {
            end = art.size();
        }
        line.assign(kChatFontPrefix);
        line += ' ';
        line.append(art.substr(start, end - start));
        SendChat(line);
        Pause(0.01);
        ++sinceLongWait;
        start = end + 1;
        if (start < art.size() && art[start] == '\n') {
            ++start;
        }
        DoEvents();
        if (sinceLongWait == 3) {
            sinceLongWait = 0;
            Pause(1.43);
        }
    }
    Pause(1.43);
}

void ScrollCommand(const std::function<std::string()>& readArt)
{
    for (const std::string& line : ScrollHeaderLines()) {
        SendChat(line);
    }
    Pause(1.4);
    ScrollArt(readArt ? readArt() : std::string());
    Pause(1.2);
    for (const std::string& line : ScrollClosingLines()) {
        SendChat(line);
    }
}

ChatResult SendBanner(Banner banner)
{
    for (const std::string& line : BannerLines(banner)) {
        if (const ChatResult result = SendChat(line); ClientRefuses(result)) {
            return result;  // the rest of the banner is dropped
        }
    }
    return ChatResult::Sent;
}

}  // namespace qv
