// The clipboard as the tests use it from this process or from another
// program (clipboard-peer).
#pragma once

#include <windows.h>

#include <string_view>

namespace qv::test {

// Opens the clipboard for `owner` (may be null), trying for five seconds
// while another program holds it.
[[nodiscard]] bool OpenClipboardSoon(HWND owner);

// Puts `text` on the clipboard as Unicode text, for `owner`.
[[nodiscard]] bool PutUnicodeText(HWND owner, std::wstring_view text);

}  // namespace qv::test
