// What the windows' child controls share: the font the art is shown in,
// moving the focus with Tab, Esc as a command, and reading a list box entry.
#pragma once

#include <windows.h>

#include <string>

namespace qv {

// Arial 9.75 point (13 pixels at 96 dots per inch), regular, character set 0.
// The caller owns the font.
HFONT CreateArtFont();

// Makes Tab and Shift+Tab in `control` move the keyboard focus to the next or
// previous control in its window's tab order (the windows are no dialogs, so
// no dialog manager does it); the Tab is not typed into the control.
void MoveFocusOnTab(HWND control);

// Makes Esc in `control` send the command `command` to its parent window, as
// a key of the keyboard sends a command (WM_COMMAND, notification code 1);
// the Esc is not typed into the control.
void SendEscapeAsCommand(HWND control, UINT command);

// The text of entry `index` of a list box; empty when there is none.
std::wstring ListEntryText(HWND list, LRESULT index);

}  // namespace qv
