/*
 * Splits one IRC line into tags, prefix, command and parameters, and compares names the way
 * servers fold them. ParseMessage takes words off the front with NextWord: a leading '@' word goes
 * to ParseTags, a ':' word becomes the prefix, the next word is the command, and a parameter that
 * begins with ':' takes the rest of the line, spaces included. Message's accessors return empty or
 * nothing for absent parts instead of failing.
 */
#include "irc/irc_message.h"

namespace qv::irc {

namespace {

// ASCII capitals go to lower case and "[]\~" to "{}|^", so "Nick[1]" and "nick{1}" fold alike.
char FoldName(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c + 32);
    switch (c) {
        case '[':
            return '{';
        case ']':
            return '}';
        case '\\':
            return '|';
        case '~':
            return '^';
        default:
            return c;
    }
}

// Consumes the word and every space after it, so runs of spaces yield no empty words; with no
// space the whole rest is the word.
std::string_view NextWord(std::string_view& rest) {
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return word;
}

// A tag value as sent, its escapes undone.
std::string Unescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size()) break;  // a lone backslash at the end is dropped
        switch (value[i]) {
            case ':':
                out += ';';
                break;
            case 's':
                out += ' ';
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            default:  // the backslash itself, and any other character, as it is
                out += value[i];
                break;
        }
    }
    return out;
}

// Empty entries and entries with an empty key are skipped: "a=1;;=x;b" gives (a, "1") and (b, "").
void ParseTags(std::string_view tags, Message& m) {
    while (!tags.empty()) {
        const std::size_t end = tags.find(';');
        const std::string_view tag = tags.substr(0, end);
        tags.remove_prefix(end == std::string_view::npos ? tags.size() : end + 1);
        if (tag.empty()) continue;
        const std::size_t equals = tag.find('=');
        std::string key(tag.substr(0, equals));
        if (key.empty()) continue;
        m.tags.emplace_back(std::move(key), equals == std::string_view::npos
                                                ? std::string()
                                                : Unescape(tag.substr(equals + 1)));
    }
}

}  // namespace

std::optional<std::string_view> Message::Tag(std::string_view key) const {
    // Searched from the end, so a tag given twice yields its last value.
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
        if (tag->first == key) return std::string_view(tag->second);
    }
    return std::nullopt;
}

std::string_view Message::Nick() const {
    const std::string_view p = prefix;
    // Without '!', find gives npos and substr returns the whole prefix.
    return p.substr(0, p.find('!'));
}

std::string_view Message::Param(std::size_t i) const {
    return i < params.size() ? std::string_view(params[i]) : std::string_view();
}

int Message::Numeric() const {
    // Exactly three digits: "001" gives 1, "PING" and "1234" give -1.
    if (command.size() != 3) return -1;
    int n = 0;
    for (const char c : command) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

Message ParseMessage(std::string_view line) {
    Message m;
    std::string_view rest = line;
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    // The tag word without its '@'.
    if (rest.starts_with('@')) ParseTags(NextWord(rest).substr(1), m);
    if (rest.starts_with(':')) {
        rest.remove_prefix(1);
        m.prefix = NextWord(rest);
    }
    m.command = NextWord(rest);
    while (!rest.empty()) {
        // The trailing parameter keeps its spaces and may be empty: "PRIVMSG #c :" ends with an
        // empty parameter.
        if (rest.front() == ':') {
            m.params.emplace_back(rest.substr(1));
            break;
        }
        m.params.emplace_back(NextWord(rest));
    }
    return m;
}

bool SameName(std::string_view a, std::string_view b) {
    // Folding maps one character to one, so names of different lengths never match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldName(a[i]) != FoldName(b[i])) return false;
    }
    return true;
}

}  // namespace qv::irc
