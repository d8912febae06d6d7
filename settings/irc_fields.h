// The fields of the "Scroll to IRC" dialog as its settings file holds them
// (irc.txt, beside view.txt): each "name=value" line in UTF-8, bounded. A
// value longer than a field may hold is refused, never cut; the password
// line holds the password encrypted for the user, which the program's own
// room encrypts and decrypts (it is never in the file as plain text).
//
//   IrcFields fields = ReadIrcFields(text);
//   if (!fields.refused.empty()) ...  // "nick", ...: left out, too long
//   std::string text = IrcFieldsText(fields);  // all but the password line
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The most bytes a field may hold, in UTF-8: more than any server takes for
// a name, a nickname, a channel or a key.
inline constexpr std::size_t kMostIrcFieldBytes = 255;
// The encrypted password is longer than a field: a blob of a few hundred
// bytes, in base64.
inline constexpr std::size_t kMostPasswordLineBytes = 2048;
inline constexpr std::string_view kPasswordSetting = "password-dpapi";

struct IrcFields {
    std::string server;
    std::string port = "6697";
    std::string nick;
    std::string channel;
    std::string key;
    bool windows1252 = false;  // send the art's own bytes instead of UTF-8
    bool tls = true;
    std::string fingerprint;
    std::string account;
    // The encrypted password as the file holds it, when it holds one.
    std::optional<std::string> password;
    // The names of the fields left out for being longer than they may be,
    // in the file's order.
    std::vector<std::string> refused;

    bool operator==(const IrcFields&) const = default;
};

// The fields of a settings file; lines that are not ours are skipped, and
// missing ones keep their defaults, except that a file without a "tls"
// line, from before TLS, keeps plain text for the plain-text port 6667.
IrcFields ReadIrcFields(std::string_view text);

// The file's lines for the fields, but for the password's (which only the
// program's room can encrypt): a line end in a value becomes a space.
std::string IrcFieldsText(const IrcFields& fields);

// Whether `name` is a field of the file (whose length is bounded).
bool IsIrcField(std::string_view name);

}  // namespace qv
