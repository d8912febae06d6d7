// Help, "About Quillet Vuvod": the program's version, its licence and the
// licences of the parts built into it.
#pragma once

#include <windows.h>

#include <string>

namespace qv {

// The box's caption and text.
inline constexpr const wchar_t* kAboutTitle = L"About Quillet Vuvod";
std::wstring AboutText();

// Shows the box, modal to `owner`, until it is closed.
void ShowAboutBox(HWND owner);

}  // namespace qv
