#include "irc/irc_text.h"

#include <array>
#include <cstdint>

namespace qv::irc {

namespace {

// The usual rendering of IRC colours 0-15.
constexpr std::array<std::uint32_t, 16> kIrcPalette = {
    0xFFFFFF, 0x000000, 0x00007F, 0x009300, 0xFF0000, 0x7F0000, 0x9C009C, 0xFC7F00,
    0xFFFF00, 0x00FC00, 0x009393, 0x00FFFF, 0x0000FC, 0xFF00FF, 0x7F7F7F, 0xD2D2D2,
};

constexpr char kColour = '\x03';
constexpr char kItalic = '\x1D';
constexpr char kReset = '\x0F';

// Unicode code points of Windows-1252 80-9F; the five bytes without a
// character keep their own value, as Windows maps them.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "#rrggbb>" at the front of `rest`; false if it is something else.
bool ReadColour(std::string_view rest, unsigned& rgb) {
    if (rest.size() < 8 || rest[0] != '#' || rest[7] != '>') return false;
    rgb = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const int digit = HexDigit(rest[i]);
        if (digit < 0) return false;
        rgb = rgb * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

}  // namespace

int NearestIrcColour(unsigned rgb) {
    const auto channel = [](std::uint32_t colour, int shift) {
        return static_cast<int>((colour >> shift) & 0xFF);
    };
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        long distance = 0;
        for (int shift : {16, 8, 0}) {
            const long d = channel(rgb, shift) - channel(kIrcPalette[i], shift);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

std::string IrcTextFromChatText(std::string_view chatText) {
    constexpr std::string_view kFont = "<font color=";
    constexpr std::string_view kPrefixColour = "<font color=#H0>";
    std::string text;
    text.reserve(chatText.size());
    std::size_t i = 0;
    while (i < chatText.size()) {
        const std::string_view rest = chatText.substr(i);
        unsigned rgb = 0;
        if (rest.starts_with(kPrefixColour)) {
            text += kReset;
            i += kPrefixColour.size();
        } else if (rest.starts_with(kFont) && ReadColour(rest.substr(kFont.size()), rgb)) {
            // Always two digits, so a digit after the code stays text.
            const int colour = NearestIrcColour(rgb);
            text += kColour;
            text += static_cast<char>('0' + colour / 10);
            text += static_cast<char>('0' + colour % 10);
            i += kFont.size() + 8;
        } else if (rest.starts_with("<i>") || rest.starts_with("</i>")) {
            text += kItalic;
            i += rest[1] == '/' ? 4 : 3;
        } else {
            text += chatText[i];
            ++i;
        }
    }
    return text;
}

std::string Encode(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::Windows1252) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        const unsigned code = c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> ScrollMessages(std::string_view art, Encoding encoding,
                                        const ScrollFrame& frame) {
    std::vector<std::string> messages;
    for (const std::string& line : frame.header) {
        messages.push_back(Encode(IrcTextFromChatText(line), encoding));
    }
    std::size_t start = 0;
    bool done = false;
    while (!done) {
        std::size_t end = art.find_first_of("\r\n", start);
        done = end == std::string_view::npos;
        if (done) end = art.size();
        const std::string_view line = art.substr(start, end - start);
        messages.push_back(Encode(line.empty() ? kBlankLine1252 : line, encoding));
        start = end + 1;
        if (!done && art[end] == '\r' && start < art.size() && art[start] == '\n') ++start;
    }
    for (const std::string& line : frame.closing) {
        messages.push_back(Encode(IrcTextFromChatText(line), encoding));
    }
    return messages;
}

std::size_t RelayPrefixLength(std::string_view nick, std::string_view user, std::string_view host,
                              std::string_view channel) {
    constexpr std::string_view kCommand = " PRIVMSG ";
    // ":" nick "!" user "@" host " PRIVMSG " channel " :" ... "\r\n"
    return 1 + nick.size() + 1 + user.size() + 1 + host.size() + kCommand.size() + channel.size() +
           2 + 2;
}

std::vector<LongLine> FindLongLines(const std::vector<std::string>& messages,
                                    std::size_t relayOverhead) {
    std::vector<LongLine> found;
    const std::size_t room = relayOverhead < kMaxRelayedLine ? kMaxRelayedLine - relayOverhead : 0;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (messages[i].size() > room) found.push_back({i, messages[i].size() - room});
    }
    return found;
}

std::string CutToFit(std::string_view message, std::size_t relayOverhead, Encoding encoding) {
    const std::size_t room = relayOverhead < kMaxRelayedLine ? kMaxRelayedLine - relayOverhead : 0;
    if (message.size() <= room) return std::string(message);
    std::size_t cut = room;
    if (encoding == Encoding::Utf8) {
        // Back up over continuation bytes to the start of the cut character.
        while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80) --cut;
    }
    return std::string(message.substr(0, cut));
}

}  // namespace qv::irc
