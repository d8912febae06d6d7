// Windows as the tests meet them: the program's own windows found in another
// process, status bar panels read in this process or another, and waiting
// for a window to come.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace qv::test {

// Registers the common controls the editor's status bar needs, once.
void InitBarControls();

// True once `done` holds, asking every 50 ms; false after `seconds`.
[[nodiscard]] bool WaitFor(const std::function<bool()>& done, double seconds);

// Whether a popup menu (a context menu, a menu of the bar) is shown.
bool PopupMenuShown();

// A top-level window of `process` with this class and caption, or null.
HWND FindOwnWindow(const wchar_t* windowClass, const wchar_t* caption, DWORD process);
// The same once it is shown, or null while it is not there or hidden.
HWND ShownOwnWindow(const wchar_t* windowClass, const wchar_t* caption, DWORD process);
// The program's splash window and its editor in `process`, once shown.
HWND ShownSplash(DWORD process);
HWND ShownEditor(DWORD process);
// Clicks the splash window, which opens the editor.
void ClickSplash(HWND splash);

// The text of a status bar panel of this process, as Windows-1252 bytes.
std::string PanelText(HWND bar, int panel);
// The same for a bar of another process: the bar writes it into a buffer
// made in that process's memory.
std::string RemotePanelText(HWND bar, int panel);

}  // namespace qv::test
