// The art crossing into and out of edit controls. Edit controls are Unicode
// windows; the art is converted explicitly with code page 1252 in both
// directions, so it stays byte for byte whatever the machine's code page.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qv {

// The control's whole text as Windows-1252 bytes.
std::string GetBoxText(HWND box);

// Sets the control's whole text (not undoable; for boxes other than the art).
void SetBoxText(HWND box, std::string_view art);

}  // namespace qv
