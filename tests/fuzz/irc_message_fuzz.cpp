// libFuzzer target: one IRC server line taken apart (ParseMessage), and the
// base64 of SASL, on arbitrary bytes.
//
//  1. Every part of a message is what the grammar allows: no tag key is
//     empty or holds "=", ";" or a space; the prefix and the command hold no
//     space; every parameter but the last is a word (not empty, no space,
//     not starting with ":").
//  2. The message written back as a line (tag values escaped, the last
//     parameter as the trailing one) reads as the same message.
//  3. Tag(key) is the value of the key's last tag; Numeric() is -1 or the
//     three digits of the command.
//  4. Base64: the input's base64 decodes to the input; whatever decodes
//     decodes again, from its own base64, to the same bytes, and its length
//     is three quarters of the text's less the padding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "irc/base64.h"
#include "irc/irc_message.h"
#include "tests/fuzz/fuzz_check.h"

namespace qv::fuzz {
namespace {

using irc::Message;

std::string EscapeTagValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case ';':
                out += "\\:";
                break;
            case ' ':
                out += "\\s";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string LineOf(const Message& m) {
    std::string line;
    if (!m.tags.empty()) {
        line += '@';
        for (std::size_t i = 0; i < m.tags.size(); ++i) {
            if (i > 0) line += ';';
            line += m.tags[i].first + '=' + EscapeTagValue(m.tags[i].second);
        }
        line += ' ';
    }
    // Always a prefix, so that a command that starts with "@" or ":" stays one.
    line += ':' + m.prefix + ' ' + m.command;
    for (std::size_t i = 0; i < m.params.size(); ++i)
        line += (i + 1 == m.params.size() ? " :" : " ") + m.params[i];
    return line;
}

bool SameMessage(const Message& a, const Message& b) {
    return a.tags == b.tags && a.prefix == b.prefix && a.command == b.command &&
           a.params == b.params;
}

void CheckMessage(std::string_view line) {
    const Message m = irc::ParseMessage(line);
    for (const auto& [key, value] : m.tags)
        Require(!key.empty() && key.find_first_of("=; ") == std::string::npos,
                "a tag key is not empty and holds no '=', ';' or space");
    Require(m.prefix.find(' ') == std::string::npos, "the prefix holds no space");
    Require(m.command.find(' ') == std::string::npos, "the command holds no space");
    Require(!m.command.empty() || m.params.empty(), "no parameters without a command");
    for (std::size_t i = 0; i + 1 < m.params.size(); ++i)
        Require(!m.params[i].empty() && m.params[i].find(' ') == std::string::npos &&
                    m.params[i][0] != ':',
                "a middle parameter is a word");
    Require(SameMessage(irc::ParseMessage(LineOf(m)), m),
            "the message written back reads the same");
    for (std::size_t i = 0; i < m.tags.size(); ++i) {
        const std::optional<std::string_view> value = m.Tag(m.tags[i].first);
        std::size_t last = i;
        for (std::size_t k = i + 1; k < m.tags.size(); ++k)
            if (m.tags[k].first == m.tags[i].first) last = k;
        Require(value && *value == m.tags[last].second, "Tag gives the last value of its key");
    }
    const int numeric = m.Numeric();
    Require(numeric == -1 || (numeric >= 0 && numeric <= 999 && m.command.size() == 3 &&
                              std::to_string(1000 + numeric).substr(1) == m.command),
            "Numeric is -1 or the command's three digits");
    Require(irc::SameName(m.prefix, m.prefix), "a name is the same as itself");
    Require(irc::SameName(m.Nick(), m.command) == irc::SameName(m.command, m.Nick()),
            "SameName is symmetric");
}

void CheckBase64(std::string_view bytes) {
    const std::string encoded = irc::Base64Encode(bytes);
    const std::optional<std::string> back = irc::Base64Decode(encoded);
    Require(back && *back == bytes, "Base64Decode(Base64Encode(b)) == b");
    const std::optional<std::string> decoded = irc::Base64Decode(bytes);
    if (!decoded) return;
    std::size_t padding = 0;
    while (padding < bytes.size() && bytes[bytes.size() - 1 - padding] == '=') ++padding;
    Require(decoded->size() == bytes.size() / 4 * 3 - padding,
            "a decoded text is three quarters of its base64 less the padding");
    Require(irc::Base64Decode(irc::Base64Encode(*decoded)) == decoded,
            "what decodes reads the same from its own base64");
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Each line of the input as the session hands it over: without its CR LF.
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        std::string_view line = input.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        qv::fuzz::CheckMessage(line);
        start = end + 1;
    }
    qv::fuzz::CheckBase64(input);
    return 0;
}
