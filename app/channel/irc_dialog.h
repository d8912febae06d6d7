// The "Scroll to IRC" dialog: server, port, TLS, nickname, channel, key,
// encoding, a pinned certificate fingerprint and a SASL login (account,
// password, whether to remember it), checked before it closes.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "app/channel/irc_settings.h"

namespace qv {

// Control ids of the dialog's fields, for tests that fill them in.
enum IrcDialogField : int {
    kIrcServerField = 301,
    kIrcPortField,
    kIrcNickField,
    kIrcChannelField,
    kIrcKeyField,
    kIrcEncodingField,  // a drop-down list: UTF-8, Windows-1252
    kIrcTlsField,       // a check box
    kIrcFingerprintField,
    kIrcAccountField,
    kIrcPasswordField,  // masked
    kIrcRememberField,  // a check box: keep the password, encrypted
};

// The window title of the dialog, for tests that look for it.
inline constexpr wchar_t kIrcDialogTitle[] = L"Scroll to IRC";

// What is wrong with the values, in a sentence; empty when they will do.
std::wstring CheckIrcDialogValues(const IrcDialogValues& values);

// Shows the dialog over `owner` (disabled meanwhile), filled with `values`,
// and returns the values the user confirmed with OK (or Enter), or nullopt
// for Cancel (or Esc, or the close box). Runs its own message loop.
std::optional<IrcDialogValues> AskIrcDialogValues(HINSTANCE instance, HWND owner,
                                                  const IrcDialogValues& values);

}  // namespace qv
