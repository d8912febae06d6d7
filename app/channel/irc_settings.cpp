#include "app/channel/irc_settings.h"

#include <windows.h>

#include <wincrypt.h>

#include <optional>
#include <utility>

#include "irc/base64.h"
#include "winui/art_codec.h"
#include "winui/settings_file.h"

namespace qv {

namespace {

constexpr wchar_t kIrcSettingsName[] = L"irc.txt";
constexpr std::string_view kPasswordLine = "password-dpapi";
// The encrypted password is longer than a field: a blob of a few hundred
// bytes, in base64.
constexpr std::size_t kMostPasswordLineBytes = 2048;

// The password encrypted for the user (DPAPI), in base64; empty when the
// system cannot.
std::string ProtectPassword(std::wstring_view password) {
    std::string plain = Utf8FromWide(password);
    DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(plain.data())};
    DATA_BLOB out{};
    std::string text;
    if (::CryptProtectData(&in, L"Quillet Vuvod IRC password", nullptr, nullptr, nullptr,
                           CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        text = irc::Base64Encode(
            std::string_view(reinterpret_cast<const char*>(out.pbData), out.cbData));
        ::LocalFree(out.pbData);
    }
    ::SecureZeroMemory(plain.data(), plain.size());
    return text;
}

std::optional<std::wstring> UnprotectPassword(std::string_view text) {
    std::optional<std::string> blob = irc::Base64Decode(text);
    if (!blob || blob->empty()) return std::nullopt;
    DATA_BLOB in{static_cast<DWORD>(blob->size()), reinterpret_cast<BYTE*>(blob->data())};
    DATA_BLOB out{};
    if (!::CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                              &out)) {
        return std::nullopt;
    }
    std::wstring password =
        WideFromUtf8(std::string_view(reinterpret_cast<const char*>(out.pbData), out.cbData));
    ::SecureZeroMemory(out.pbData, out.cbData);
    ::LocalFree(out.pbData);
    return password;
}

// Line ends would break the file's lines; the dialog's fields hold none.
std::string OneLine(std::wstring_view value) {
    std::string line = Utf8FromWide(value);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return line;
}

// The file's names for the fields, and the words the user knows them by.
constexpr std::pair<std::string_view, std::wstring_view> kFieldWords[] = {
    {"server", L"the server"},   {"port", L"the port"},
    {"nick", L"the nickname"},   {"channel", L"the channel"},
    {"key", L"the key"},         {"encoding", L"the encoding"},
    {"tls", L"the TLS choice"},  {"fingerprint", L"the fingerprint"},
    {"account", L"the account"},
};

}  // namespace

IrcSettingsText FormatIrcSettings(const IrcDialogValues& values) {
    IrcSettingsKept kept = IrcSettingsKept::kAsAsked;
    std::string text;
    text += "server=" + OneLine(values.server) + "\r\n";
    text += "port=" + OneLine(values.port) + "\r\n";
    text += "nick=" + OneLine(values.nick) + "\r\n";
    text += "channel=" + OneLine(values.channel) + "\r\n";
    text += "key=" + OneLine(values.key) + "\r\n";
    text += std::string("encoding=") + (values.windows1252 ? "cp1252" : "utf-8") + "\r\n";
    text += std::string("tls=") + (values.tls ? "on" : "off") + "\r\n";
    text += "fingerprint=" + OneLine(values.fingerprint) + "\r\n";
    text += "account=" + OneLine(values.account) + "\r\n";
    if (values.rememberPassword && !values.password.empty()) {
        const std::string encrypted = ProtectPassword(values.password);
        if (!encrypted.empty()) {
            text += std::string(kPasswordLine) + "=" + encrypted + "\r\n";
        } else {
            kept = IrcSettingsKept::kPasswordLeftOut;
        }
    }
    return {std::move(text), kept};
}

IrcDialogValues ParseIrcSettings(std::string_view text, std::vector<std::wstring>* refused) {
    IrcDialogValues values;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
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
        if (name == kPasswordLine) {
            if (value.size() > kMostPasswordLineBytes) continue;
            values.rememberPassword = true;
            if (std::optional<std::wstring> password = UnprotectPassword(value))
                values.password = std::move(*password);
            continue;
        }
        if (value.size() > kMostIrcFieldBytes) {
            if (refused) {
                for (const auto& [key, words] : kFieldWords) {
                    if (name == key) refused->emplace_back(words);
                }
            }
            continue;
        }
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
        if (name == "account") values.account = WideFromUtf8(value);
    }
    if (!tlsGiven) values.tls = values.port != L"6667";
    return values;
}

std::wstring IrcSettingsPath() {
    return SettingsFilePath(kIrcSettingsName);
}

IrcSettingsRead ReadIrcSettings(const std::wstring& path) {
    const FileResult<FileStart> read = ReadFileStart(path, kMostIrcSettingsBytes);
    if (!read) return {};
    std::string_view text = read->bytes;
    std::vector<std::wstring> refused;
    if (!read->whole) {
        // Only whole lines count; a line the bound cut is a value too long,
        // or else one the file's bulk leaves unread.
        const std::size_t lastLineEnd = text.rfind('\n');
        const std::string_view cut =
            text.substr(lastLineEnd == std::string_view::npos ? 0 : lastLineEnd + 1);
        text = text.substr(0, text.size() - cut.size());
        const std::size_t equals = cut.find('=');
        const std::string_view name = cut.substr(0, equals);
        for (const auto& [key, words] : kFieldWords) {
            if (equals != std::string_view::npos && name == key) refused.emplace_back(words);
        }
    }
    IrcDialogValues values = ParseIrcSettings(text, &refused);
    if (refused.empty() && read->whole) return {std::move(values), {}};
    std::wstring problem = L"Some of the IRC settings in " + path + L" were left out";
    if (!refused.empty()) {
        problem += L": ";
        for (std::size_t i = 0; i < refused.size(); ++i) {
            if (i > 0) problem += i + 1 == refused.size() ? L" and " : L", ";
            problem += refused[i];
        }
        problem += refused.size() == 1 ? L" is" : L" are";
        problem += L" longer than the " + std::to_wstring(kMostIrcFieldBytes) +
                   L" bytes a setting may hold";
    }
    if (!read->whole) {
        problem += refused.empty() ? L": " : L"; and ";
        problem += L"the file is larger than the " + std::to_wstring(kMostIrcSettingsBytes / 1024) +
                   L" KB a settings file may have, so only its start was read";
    }
    problem += L". Enter them again in the dialog.";
    return {std::move(values), std::move(problem)};
}

IrcSettingsRead LoadIrcSettings() {
    const std::wstring path = IrcSettingsPath();
    if (path.empty()) return {};
    return ReadIrcSettings(path);
}

FileResult<IrcSettingsKept> SaveIrcSettings(const IrcDialogValues& values) {
    const IrcSettingsText file = FormatIrcSettings(values);
    const FileResult<Written> written = WriteSettingsFile(kIrcSettingsName, file.text);
    if (!written) return written.Error();
    return file.kept;
}

}  // namespace qv
