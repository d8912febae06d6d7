// One line from an IRC server, taken apart:
// "@tag=value;tag :prefix COMMAND params :trailing".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::irc {

struct Message {
    // The message tags in order, their values unescaped (\s a space, \: a
    // semicolon, \\ a backslash...); a tag without "=" has an empty value.
    std::vector<std::pair<std::string, std::string>> tags;
    std::string prefix;  // without the colon; empty when the line has none
    std::string command;
    std::vector<std::string> params;  // the trailing parameter last, without its colon

    // The nick of the prefix "nick!user@host" (the whole prefix if it has no "!").
    std::string_view Nick() const;
    // The value of the tag `key` (its last, if given twice), or nothing when
    // the line has no such tag.
    std::optional<std::string_view> Tag(std::string_view key) const;
    // The parameter at `i`, or "" when there is none.
    std::string_view Param(std::size_t i) const;
    // A numeric reply's number, or -1 for a named command.
    int Numeric() const;
};

// `line` without its line end. A line of tags alone has an empty command.
Message ParseMessage(std::string_view line);

// Nicks and channel names compared as IRC servers do (ASCII letters and
// "[]\~" against "{}|^").
bool SameName(std::string_view a, std::string_view b);

}  // namespace qv::irc
