/*
 * Reads and writes the IRC settings as name=value lines. ReadIrcFields takes them from the pairs
 * SettingsOf finds. IrcFieldsText writes the nine fields back with CR LF ends, and never the
 * password. A value over kMostIrcFieldBytes is left out, and its name goes to refused.
 */
#include "settings/irc_fields.h"

#include <algorithm>
#include <array>

#include "settings/settings_text.h"

namespace qv {
namespace {

// Only these names are reported as refused when too long; the long values of other names are
// dropped without a word.
constexpr std::array<std::string_view, 9> kFieldNames{
    "server", "port", "nick", "channel", "key", "encoding", "tls", "fingerprint", "account",
};

// Line ends would break the file's lines; the dialog's fields hold none.
std::string OneLine(std::string_view value) {
    std::string line(value);
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

}  // namespace

bool IsIrcField(std::string_view name) {
    return std::ranges::find(kFieldNames, name) != kFieldNames.end();
}

IrcFields ReadIrcFields(std::string_view text) {
    IrcFields fields;
    bool tlsGiven = false;
    for (const auto& [name, value] : SettingsOf(text)) {
        if (name == kPasswordSetting) {
            // The password is held only to its own limit, not to kMostIrcFieldBytes. An over-long
            // one is dropped and not named in refused.
            if (value.size() <= kMostPasswordLineBytes) fields.password = std::string(value);
            continue;
        }
        if (value.size() > kMostIrcFieldBytes) {
            if (IsIrcField(name)) fields.refused.emplace_back(name);
            continue;
        }
        // A name given twice keeps its last value; unknown names match none of these tests.
        if (name == "server") fields.server = value;
        if (name == "port") fields.port = value;
        if (name == "nick") fields.nick = value;
        if (name == "channel") fields.channel = value;
        if (name == "key") fields.key = value;
        // Any encoding but exactly cp1252, utf-8 included, reads as not Windows-1252.
        if (name == "encoding") fields.windows1252 = value == "cp1252";
        if (name == "tls") {
            tlsGiven = true;
            // Only the exact value off turns TLS off; an empty value or anything else turns it on.
            fields.tls = value != "off";
        }
        if (name == "fingerprint") fields.fingerprint = value;
        if (name == "account") fields.account = value;
    }
    // Without a tls line, TLS is on unless the port text is exactly 6667.
    if (!tlsGiven) fields.tls = fields.port != "6667";
    return fields;
}

std::string IrcFieldsText(const IrcFields& fields) {
    std::string text;
    text += "server=" + OneLine(fields.server) + "\r\n";
    text += "port=" + OneLine(fields.port) + "\r\n";
    text += "nick=" + OneLine(fields.nick) + "\r\n";
    text += "channel=" + OneLine(fields.channel) + "\r\n";
    text += "key=" + OneLine(fields.key) + "\r\n";
    // Encoding and tls are written from flags, so each comes out as one of two values that
    // ReadIrcFields reads back unchanged.
    text += std::string("encoding=") + (fields.windows1252 ? "cp1252" : "utf-8") + "\r\n";
    text += std::string("tls=") + (fields.tls ? "on" : "off") + "\r\n";
    text += "fingerprint=" + OneLine(fields.fingerprint) + "\r\n";
    text += "account=" + OneLine(fields.account) + "\r\n";
    return text;
}

}  // namespace qv
