#include "chat/chat_commands.h"

#include <algorithm>
#include <string>

#include "chat/send_chat.h"
#include "scroll/art_lines.h"
#include "winui/pause.h"

namespace qv {

namespace {

// Sends one line of a scroll. A client that cannot take it ends the scroll
// at once, as a stop that sends nothing further does, saying why; false then.
bool SendScrollLine(const std::string& line, ScrollRun* run) {
    const ChatResult result = SendChat(line);
    if (!ClientRefuses(result)) return true;
    if (run != nullptr) run->Abandon(std::string(ChatStopText(result)));
    return false;
}

}  // namespace

void ScrollArt(std::string_view art, ScrollRun* run) {
    const auto stopping = [run] { return run != nullptr && run->Stopping(); };
    if (run != nullptr) {
        run->ArtRead(CountScrollLines(art));
    }
    // The art's lines as the chat room takes them (scroll/art_lines.h): art
    // that ends with a line break sends one more, blank, line, and a line
    // feed without a carriage return before it stays inside its line.
    std::string line;
    int sinceLongWait = 0;
    for (const std::string_view artLine : ArtLines(art, kChatLines)) {
        if (stopping()) {
            return;
        }
        line.assign(kChatFontPrefix);
        line += ' ';
        line.append(artLine);
        if (!SendScrollLine(line, run)) {
            return;
        }
        if (run != nullptr) {
            run->LineSent();
        }
        Pause(0.01, stopping);
        ++sinceLongWait;
        DoEvents();
        if (sinceLongWait == 3 && !stopping()) {
            sinceLongWait = 0;
            Pause(1.43, stopping);
        }
    }
    if (!stopping()) {
        Pause(1.43, stopping);
    }
}

void ScrollCommand(const std::function<std::string()>& readArt) {
    ScrollGuard alone;
    (void)alone.Run([&readArt](ScrollRun& run) { ScrollCommand(readArt, run); });
}

void ScrollCommand(const std::function<std::string()>& readArt, ScrollRun& run) {
    const auto stopping = [&run] { return run.Stopping(); };
    const auto abandoned = [&run] { return run.Abandoned(); };
    for (const std::string& line : ScrollHeaderLines()) {
        if (abandoned() || !SendScrollLine(line, &run)) {
            return;
        }
    }
    Pause(1.4, stopping);
    if (!stopping()) {
        ScrollArt(readArt ? readArt() : std::string(), &run);
    }
    Pause(1.2, abandoned);
    for (const std::string& line : ScrollClosingLines()) {
        if (abandoned() || !SendScrollLine(line, &run)) {
            return;
        }
    }
}

std::size_t CountScrollLines(std::string_view art) {
    return ArtLines(art, kChatLines).size();
}

ChatResult SendBanner(Banner banner) {
    for (const std::string& line : BannerLines(banner)) {
        if (const ChatResult result = SendChat(line); ClientRefuses(result)) {
            return result;  // the rest of the banner is dropped
        }
    }
    return ChatResult::Sent;
}

}  // namespace qv
