// The values of the "Scroll to IRC" dialog, remembered for the next run in a
// small text file of the user's own: %APPDATA%\Quillet Vuvod\irc.txt, one
// "name=value" line each, in UTF-8 (a byte-order mark before the first is
// allowed), beside view.txt, the View menu's choice (app/shared/
// view_settings.h); the recovery copies of unsaved art are kept elsewhere
// (app/recovery/recovery_keeper.h). The login's password is kept only when
// the user asks, and then only encrypted for the user (CryptProtectData:
// "password-dpapi=" and the blob in base64), never as plain text. Every
// field and the file are bounded: a longer value is refused with a word to
// the user, never cut, and the file is read no further than a settings file
// may go.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "settings/irc_fields.h"  // kMostIrcFieldBytes
#include "winui/file_io.h"

namespace qv {

struct IrcDialogValues {
    std::wstring server;
    std::wstring port = L"6697";
    std::wstring nick;
    std::wstring channel;
    std::wstring key;
    bool windows1252 = false;  // send the art's own bytes instead of UTF-8
    bool tls = true;
    // With TLS: the SHA-256 of the one certificate to trust (for a server
    // whose certificate is self-signed); empty: the system's trust decides.
    std::wstring fingerprint{};
    // A SASL login (PLAIN) before the channel is joined; empty: none.
    std::wstring account{};
    std::wstring password{};
    bool rememberPassword = false;  // keep the password, encrypted, in the file

    bool operator==(const IrcDialogValues&) const = default;
};

// The most of the settings file that is read; the file the program writes
// is well within it.
inline constexpr std::size_t kMostIrcSettingsBytes = 4096;

// What of the values a settings file holds: all that were to be kept, or
// all but the password, which the system could not encrypt (and which is
// never written plain).
enum class IrcSettingsKept { kAsAsked, kPasswordLeftOut };

// The text of a settings file, and what of the values it holds.
struct IrcSettingsText {
    std::string text;
    IrcSettingsKept kept;
};

// The settings file's text for `values`, and `values` read back from it;
// lines that are not ours are skipped, missing ones keep their defaults,
// except that a file without a "tls" line, from before TLS, keeps plain text
// for the plain-text port 6667. A value longer than a field may hold is left
// out as well, and when `refused` is given, the words for it ("the
// nickname") are added to it. The password is written (encrypted) only with
// `rememberPassword`, and left out when the system cannot encrypt it. One
// that cannot be decrypted (another user's, or another machine's) is read as
// none.
IrcSettingsText FormatIrcSettings(const IrcDialogValues& values);
IrcDialogValues ParseIrcSettings(std::string_view text,
                                 std::vector<std::wstring>* refused = nullptr);

// Where the file lives; empty when the system names no application-data folder.
std::wstring IrcSettingsPath();

// The values read from a settings file, and what of it was left out. A file
// that cannot be read (there is none before the first scroll) gives the
// defaults and no problem.
struct IrcSettingsRead {
    IrcDialogValues values;
    // A sentence for the user when values were left out; else empty.
    std::wstring problem;
};

// The values in the settings file at `path`.
IrcSettingsRead ReadIrcSettings(const std::wstring& path);

// The remembered values, as ReadIrcSettings reads them from IrcSettingsPath().
IrcSettingsRead LoadIrcSettings();

// Writes the values (creating the folder) with WriteFileSafely; what of them
// the file holds.
[[nodiscard]] FileResult<IrcSettingsKept> SaveIrcSettings(const IrcDialogValues& values);

}  // namespace qv
