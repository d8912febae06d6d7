// File, "Recover Unsaved Art...": the list of kept copies (time, file name,
// first line, size), one of which the user picks.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>

#include "app/recovery/recovery_keeper.h"

namespace qv {

// The dialog's title and its list's control id, for tests that drive it.
inline constexpr wchar_t kRecoverDialogTitle[] = L"Recover Unsaved Art";
inline constexpr int kRecoverList = 401;

// One line of the list: "13 Dec 2026 17:02\thouse.txt\t  _\t1.2 KB".
std::wstring KeptCopyLine(const KeptCopy& copy);

// Shows the list over `owner` (disabled meanwhile) and returns the index of
// the copy chosen with Recover (or Enter, or a double click), or nullopt for
// Cancel (or Esc, or the close box). Runs its own message loop.
std::optional<std::size_t> ChooseKeptCopy(HINSTANCE instance, HWND owner,
                                          std::span<const KeptCopy> copies);

}  // namespace qv
