/*
 * Turns the dialog's values into the settings file's text and back, and reads and writes that
 * file. The text fields are mapped through one table of member pointers, so formatting and parsing
 * treat the same seven fields alike. The two flags are copied on their own, and the password goes
 * through DPAPI and base64 onto a line of its own. ReadIrcSettings reads only the bounded start of
 * the file, parses whole lines only, and builds one sentence naming each refused field and whether
 * the file was cut.
 */
#include "app/channel/irc_settings.h"

#include <windows.h>

#include <wincrypt.h>

#include <optional>
#include <utility>

#include "irc/base64.h"
#include "settings/irc_fields.h"
#include "settings/settings_text.h"
#include "winui/art_codec.h"
#include "winui/settings_file.h"

namespace qv {

namespace {

constexpr wchar_t kIrcSettingsName[] = L"irc.txt";

// The password encrypted for the user (DPAPI), in base64; empty when the
// system cannot.
std::string ProtectPassword(std::wstring_view password) {
    // The UTF-8 copy is zeroed before returning, whether or not encryption succeeded, so only the
    // encrypted form leaves the function.
    std::string plain = Utf8FromWide(password);
    DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(plain.data())};
    DATA_BLOB out{};
    std::string text;
    // CRYPTPROTECT_UI_FORBIDDEN makes the call fail rather than prompt; on failure text stays
    // empty, which FormatIrcSettings reads as the password being left out.
    if (::CryptProtectData(&in, L"Quillet Vuvod IRC password", nullptr, nullptr, nullptr,
                           CRYPTPROTECT_UI_FORBIDDEN, &out)) {
        text = irc::Base64Encode(
            std::string_view(reinterpret_cast<const char*>(out.pbData), out.cbData));
        ::LocalFree(out.pbData);
    }
    ::SecureZeroMemory(plain.data(), plain.size());
    return text;
}

// nullopt for text that is not base64, that decodes to nothing, or that this user cannot decrypt;
// the decrypted bytes are zeroed and freed once the wide copy is made.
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

// The words the user knows the file's fields by.
constexpr std::pair<std::string_view, std::wstring_view> kFieldWords[] = {
    {"server", L"the server"},   {"port", L"the port"},
    {"nick", L"the nickname"},   {"channel", L"the channel"},
    {"key", L"the key"},         {"encoding", L"the encoding"},
    {"tls", L"the TLS choice"},  {"fingerprint", L"the fingerprint"},
    {"account", L"the account"},
};

// The user's words for a file field; a name not in the table is shown as its own characters,
// widened byte by byte.
std::wstring FieldWords(std::string_view name) {
    for (const auto& [key, words] : kFieldWords) {
        if (name == key) return std::wstring(words);
    }
    return std::wstring(name.begin(), name.end());
}

// The dialog's text fields and the file's, which hold them in UTF-8.
constexpr std::pair<std::wstring IrcDialogValues::*, std::string IrcFields::*> kTextFields[] = {
    {&IrcDialogValues::server, &IrcFields::server},
    {&IrcDialogValues::port, &IrcFields::port},
    {&IrcDialogValues::nick, &IrcFields::nick},
    {&IrcDialogValues::channel, &IrcFields::channel},
    {&IrcDialogValues::key, &IrcFields::key},
    {&IrcDialogValues::fingerprint, &IrcFields::fingerprint},
    {&IrcDialogValues::account, &IrcFields::account},
};

}  // namespace

// Writes the seven text fields and the two flags through IrcFieldsText, then appends the password
// line only when remembering is asked and a password exists. With rememberPassword set but an
// empty password, nothing is appended and kAsAsked is returned; kPasswordLeftOut comes only from a
// failed encryption.
IrcSettingsText FormatIrcSettings(const IrcDialogValues& values) {
    IrcSettingsKept kept = IrcSettingsKept::kAsAsked;
    IrcFields fields;
    for (const auto& [value, field] : kTextFields) fields.*field = Utf8FromWide(values.*value);
    fields.windows1252 = values.windows1252;
    fields.tls = values.tls;
    std::string text = IrcFieldsText(fields);
    if (values.rememberPassword && !values.password.empty()) {
        const std::string encrypted = ProtectPassword(values.password);
        if (!encrypted.empty()) {
            text += std::string(kPasswordSetting) + "=" + encrypted + "\r\n";
        } else {
            kept = IrcSettingsKept::kPasswordLeftOut;
        }
    }
    return {std::move(text), kept};
}

// A password line turns rememberPassword on even when it cannot be decrypted, so the dialog keeps
// the box checked while the password itself stays empty.
IrcDialogValues ParseIrcSettings(std::string_view text, std::vector<std::wstring>* refused) {
    const IrcFields fields = ReadIrcFields(text);
    IrcDialogValues values;
    for (const auto& [value, field] : kTextFields) values.*value = WideFromUtf8(fields.*field);
    values.windows1252 = fields.windows1252;
    values.tls = fields.tls;
    if (fields.password) {
        values.rememberPassword = true;
        if (std::optional<std::wstring> password = UnprotectPassword(*fields.password))
            values.password = std::move(*password);
    }
    if (refused) {
        // Refused names are added after any already in the list, such as the one ReadIrcSettings
        // adds for a line cut at the end of the read.
        for (const std::string& name : fields.refused) refused->push_back(FieldWords(name));
    }
    return values;
}

std::wstring IrcSettingsPath() {
    return SettingsFilePath(kIrcSettingsName);
}

IrcSettingsRead ReadIrcSettings(const std::wstring& path) {
    const FileResult<FileStart> read = ReadFileStart(path, kMostIrcSettingsBytes);
    // A file that cannot be read, one that does not exist included, gives the default values and
    // no problem.
    if (!read) return {};
    // Only whole lines are parsed; when the read stopped mid-line, that line's name comes back as
    // cutName, and it counts as refused only if it names one of the fields.
    const WholeLines start = WholeLinesOf(read->bytes, read->whole);
    std::vector<std::wstring> refused;
    if (IsIrcField(start.cutName)) refused.push_back(FieldWords(start.cutName));
    IrcDialogValues values = ParseIrcSettings(start.lines, &refused);
    // A problem sentence is built only when a field was refused or the file was longer than the
    // read.
    if (refused.empty() && read->whole) return {std::move(values), {}};
    std::wstring problem = L"Some of the IRC settings in " + path + L" were left out";
    if (!refused.empty()) {
        problem += L": ";
        // Joins the names as a list: three names give "the server, the nickname and the key are
        // longer than ...".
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
        // The limit is shown in KB: 4096 / 1024 gives 4.
        problem += L"the file is larger than the " + std::to_wstring(kMostIrcSettingsBytes / 1024) +
                   L" KB a settings file may have, so only its start was read";
    }
    problem += L". Enter them again in the dialog.";
    return {std::move(values), std::move(problem)};
}

IrcSettingsRead LoadIrcSettings() {
    const std::wstring path = IrcSettingsPath();
    // Without an application-data folder there is no file to read: defaults and no problem.
    if (path.empty()) return {};
    return ReadIrcSettings(path);
}

// A failed write returns its error; otherwise the result says whether the written text holds the
// password.
FileResult<IrcSettingsKept> SaveIrcSettings(const IrcDialogValues& values) {
    const IrcSettingsText file = FormatIrcSettings(values);
    const FileResult<Written> written = WriteSettingsFile(kIrcSettingsName, file.text);
    if (!written) return written.Error();
    return file.kept;
}

}  // namespace qv
