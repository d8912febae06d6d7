// The art on the clipboard: as Unicode text for every program, as
// Windows-1252 bytes (CF_TEXT, with the locale that says so) and, for a
// copied block, a mark of the program's own that makes a paste stamp it
// over the art.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The clipboard's Unicode text, up to its first NUL, when it holds any.
std::optional<std::wstring> ClipboardText(HWND owner);

// Whether the clipboard holds Unicode text, and whether it holds a block.
bool ClipboardHoldsText();
bool ClipboardHoldsBlock();

// Empties the clipboard and puts the art's `bytes` on it, marked as a block
// when `block` is. Nothing changes when the clipboard cannot be opened.
void PutArtOnClipboard(HWND owner, std::string_view bytes, bool block);

}  // namespace qv
