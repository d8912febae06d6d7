// The values of the "Scroll to IRC" dialog, remembered for the next run in a
// small text file of the user's own: %APPDATA%\Quillet Vuvod\irc.txt, one
// "name=value" line each, in UTF-8. It is the only thing the program stores.
#pragma once

#include <string>
#include <string_view>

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

    bool operator==(const IrcDialogValues&) const = default;
};

// The settings file's text for `values`, and `values` read back from it;
// lines that are not ours are skipped, missing ones keep their defaults,
// except that a file without a "tls" line, from before TLS, keeps plain text
// for the plain-text port 6667.
std::string FormatIrcSettings(const IrcDialogValues& values);
IrcDialogValues ParseIrcSettings(std::string_view text);

// Where the file lives; empty when the system names no application-data folder.
std::wstring IrcSettingsPath();

// The remembered values, or the defaults when there are none.
IrcDialogValues LoadIrcSettings();
// Writes the values (creating the folder) with WriteFileSafely.
[[nodiscard]] FileResult<Written> SaveIrcSettings(const IrcDialogValues& values);

}  // namespace qv
