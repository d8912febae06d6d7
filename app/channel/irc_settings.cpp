#include "app/channel/irc_settings.h"

#include "winui/art_codec.h"
#include "winui/settings_file.h"

namespace qv {

namespace {

constexpr wchar_t kIrcSettingsName[] = L"irc.txt";

// Line ends would break the file's lines; the dialog's fields hold none.
std::string OneLine(std::wstring_view value) {
    std::string line = Utf8FromWide(value);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return line;
}

}  // namespace

std::string FormatIrcSettings(const IrcDialogValues& values) {
    std::string text;
    text += "server=" + OneLine(values.server) + "\r\n";
    text += "port=" + OneLine(values.port) + "\r\n";
    text += "nick=" + OneLine(values.nick) + "\r\n";
    text += "channel=" + OneLine(values.channel) + "\r\n";
    text += "key=" + OneLine(values.key) + "\r\n";
    text += std::string("encoding=") + (values.windows1252 ? "cp1252" : "utf-8") + "\r\n";
    text += std::string("tls=") + (values.tls ? "on" : "off") + "\r\n";
    text += "fingerprint=" + OneLine(values.fingerprint) + "\r\n";
    return text;
}

IrcDialogValues ParseIrcSettings(std::string_view text) {
    IrcDialogValues values;
    bool tlsGiven = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (name == "server") values.server = WideFromUtf8(value);
        if (name == "port") values.port = WideFromUtf8(value);
        if (name == "nick") values.nick = WideFromUtf8(value);
        if (name == "channel") values.channel = WideFromUtf8(value);
        if (name == "key") values.key = WideFromUtf8(value);
        if (name == "encoding") values.windows1252 = value == "cp1252";
        if (name == "tls") {
            tlsGiven = true;
            values.tls = value != "off";
        }
        if (name == "fingerprint") values.fingerprint = WideFromUtf8(value);
    }
    if (!tlsGiven) values.tls = values.port != L"6667";
    return values;
}

std::wstring IrcSettingsPath() {
    return SettingsFilePath(kIrcSettingsName);
}

IrcDialogValues LoadIrcSettings() {
    const FileResult<std::string> text = ReadSettingsFile(kIrcSettingsName);
    return text ? ParseIrcSettings(*text) : IrcDialogValues{};
}

FileResult<Written> SaveIrcSettings(const IrcDialogValues& values) {
    return WriteSettingsFile(kIrcSettingsName, FormatIrcSettings(values));
}

}  // namespace qv
