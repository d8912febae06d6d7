#include "irc/irc_message.h"

namespace qv::irc {

namespace {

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

std::string_view NextWord(std::string_view& rest) {
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return word;
}

}  // namespace

std::string_view Message::Nick() const {
    const std::string_view p = prefix;
    return p.substr(0, p.find('!'));
}

std::string_view Message::Param(std::size_t i) const {
    return i < params.size() ? std::string_view(params[i]) : std::string_view();
}

int Message::Numeric() const {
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
    if (rest.starts_with('@')) NextWord(rest);
    if (rest.starts_with(':')) {
        rest.remove_prefix(1);
        m.prefix = NextWord(rest);
    }
    m.command = NextWord(rest);
    while (!rest.empty()) {
        if (rest.front() == ':') {
            m.params.emplace_back(rest.substr(1));
            break;
        }
        m.params.emplace_back(NextWord(rest));
    }
    return m;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldName(a[i]) != FoldName(b[i])) return false;
    }
    return true;
}

}  // namespace qv::irc
