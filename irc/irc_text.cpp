/*
 * Turns scroll text into IRC messages and checks them before sending. Art and frame lines are
 * Windows-1252 bytes, converted to UTF-8 only by Encode. The scan helpers share one rule,
 * IsArtControl, so that FindControlBytes reports the same bytes that WithControlsVisible rewrites.
 * ScrollMessages, DescribeMessage and FindLongLines agree on one message order: header, art,
 * closing. VisibleText is separate: it handles decoded server text rather than art bytes.
 */
#include "irc/irc_text.h"

#include <array>
#include <cstdint>

#include "filters/text_encoding.h"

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

// The C0 bytes IRC clients read as formatting, which art may hold.
bool IsFormatting(unsigned char c) {
    switch (c) {
        case 0x02:  // bold
        case 0x03:  // colour
        case 0x04:  // hex colour
        case 0x0F:  // reset
        case 0x11:  // monospace
        case 0x16:  // reverse
        case 0x1D:  // italics
        case 0x1E:  // strike-through
        case 0x1F:  // underline
            return true;
        default:
            return false;
    }
}

// CR and LF are left out because they end lines rather than sit inside one, and formatting codes
// are kept as art. Only bytes below 0x20 count, so DEL passes through here.
bool IsArtControl(unsigned char c) {
    return c < 0x20 && c != '\r' && c != '\n' && !IsFormatting(c);
}

// Adding 0x40 gives the caret letter: 0x01 becomes "^A" and 0x1B becomes "^[". DEL has no such
// letter and becomes "^?".
std::string Caret(unsigned char c) {
    return {'^', static_cast<char>(c == 0x7F ? '?' : c + 0x40)};
}

}  // namespace

// Works one decoded character at a time, so a multi-byte character is copied whole or replaced
// whole.
std::string VisibleText(std::string_view text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Character character = DecodeUtf8(text);
        const char32_t code = character.code;
        const std::size_t length = character.length;
        // A length of 0 means DecodeUtf8 could not read a character here. Dropping exactly one
        // byte lets the loop move on, resyncing at the next byte.
        if (length == 0) {
            out += "\xEF\xBF\xBD";  // U+FFFD
            text.remove_prefix(1);
            continue;
        }
        if (code < 0x20 || code == 0x7F) {
            out += Caret(static_cast<unsigned char>(code));
        } else if (code >= 0x80 && code < 0xA0) {
            out += "<U+00";
            out += kDigits[code >> 4];
            out += kDigits[code & 0xF];
            out += '>';
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

std::vector<ControlByte> FindControlBytes(std::string_view art, std::size_t most) {
    std::vector<ControlByte> found;
    std::size_t line = 1;
    std::size_t column = 1;
    // Stops once `most` bytes are found, so a file full of controls costs only a short scan.
    for (std::size_t i = 0; i < art.size() && found.size() < most; ++i) {
        const auto c = static_cast<unsigned char>(art[i]);
        if (c == '\r' || c == '\n') {
            // CR LF is one line end, as ScrollMessages has it.
            if (!(c == '\n' && i > 0 && art[i - 1] == '\r')) ++line;
            column = 1;
            continue;
        }
        if (IsArtControl(c)) found.push_back({line, column, c});
        ++column;
    }
    return found;
}

std::string DescribeControlByte(const ControlByte& found) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text =
        "line " + std::to_string(found.line) + ", column " + std::to_string(found.column) + ": ";
    text += kDigits[found.byte >> 4];
    text += kDigits[found.byte & 0xF];
    return text + " (" + Caret(found.byte) + ")";
}

std::string WithControlsVisible(std::string_view art) {
    std::string out;
    out.reserve(art.size());
    for (const char c : art) {
        if (IsArtControl(static_cast<unsigned char>(c))) {
            out += Caret(static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
    return out;
}

int NearestIrcColour(unsigned rgb) {
    const auto channel = [](std::uint32_t colour, int shift) {
        return static_cast<int>((colour >> shift) & 0xFF);
    };
    int best = 0;
    // -1 marks that no colour has been measured yet. Because the test is strict, a tie keeps the
    // lower palette index.
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        long distance = 0;
        for (int shift : {16, 8, 0}) {
            // Squared distance over the three 8-bit channels, so no square root is needed to
            // compare.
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

std::string IrcTextFromFrame(const FrameLine& line) {
    // The accent index is written as two digits, so 7 goes out as "07".
    const int accent = NearestIrcColour(kAccentColour);
    std::string text;
    bool accented = false;
    for (const FrameRun& run : line) {
        if (run.accent) {
            text += kColour;
            text += static_cast<char>('0' + accent / 10);
            text += static_cast<char>('0' + accent % 10);
            if (run.italic) text += kItalic;
            text.append(run.text);
            if (run.italic) text += kItalic;
        } else {
            // A reset follows only an accented run, so plain text after plain text carries no
            // extra formatting byte.
            if (accented) text += kReset;
            text.append(run.text);
        }
        accented = run.accent;
    }
    return text;
}

ScrollFrame IrcScrollFrame() {
    ScrollFrame frame;
    for (const FrameLine& line : ScrollHeaderText()) frame.header.push_back(IrcTextFromFrame(line));
    for (const FrameLine& line : ScrollClosingText())
        frame.closing.push_back(IrcTextFromFrame(line));
    return frame;
}

std::string DescribeMessage(std::size_t index, std::size_t count, const ScrollFrame& frame) {
    const std::size_t header = frame.header.size();
    const std::size_t closing = frame.closing.size();
    if (index < header) return "header line " + std::to_string(index + 1);
    if (index + closing >= count)
        return "closing line " + std::to_string(index + closing + 1 - count);
    return "art line " + std::to_string(index + 1 - header);
}

std::string Encode(std::string_view text, Encoding encoding) {
    if (encoding == Encoding::Windows1252) return std::string(text);
    return Utf8FromArt(text);
}

std::vector<std::string> ScrollMessages(std::string_view art, Encoding encoding,
                                        const ScrollFrame& frame, FinalBreak finalBreak) {
    std::vector<std::string> messages;
    for (const std::string& line : frame.header) {
        messages.push_back(Encode(line, encoding));
    }
    for (const std::string_view line : ArtLines(art, {LoneLineFeed::EndsLine, finalBreak})) {
        messages.push_back(Encode(line.empty() ? kBlankLine1252 : line, encoding));
    }
    for (const std::string& line : frame.closing) {
        messages.push_back(Encode(line, encoding));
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
    // If the overhead alone reaches the limit, room is 0 rather than wrapping around, so every
    // non-empty message is reported.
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
