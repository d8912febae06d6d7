// The child controls of the program's windows: one description per control,
// created from a table, found back by id, moved through with Tab, and Esc as
// a command.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>

namespace qv {

// One child control, in client coordinates of its parent.
struct ControlSpec {
    const wchar_t* windowClass;  // "EDIT", "LISTBOX", STATUSCLASSNAMEW, ...
    DWORD style;                 // besides WS_CHILD | WS_VISIBLE
    DWORD exStyle;
    RECT box;                    // left, top, right, bottom
    int id;                      // the child window identifier: GetDlgItem(parent, id)
    std::string_view text = {};  // Windows-1252
};

// Creates the controls in table order, which is their tab order. Every
// control that takes the keyboard (WS_TABSTOP) shows its text in `font` (when
// not null) and passes the focus on with Tab; the others keep their own font.
// False when a control could not be created.
[[nodiscard]] bool CreateControls(HWND parent, std::span<const ControlSpec> table, HFONT font);

// Makes Tab and Shift+Tab in `control` move the keyboard focus to the next or
// previous control in its window's tab order (the windows are no dialogs, so
// no dialog manager does it); the Tab is not typed into the control.
void MoveFocusOnTab(HWND control);

// Makes Esc in `control` send the command `command` to its parent window, as
// a key of the keyboard sends a command (WM_COMMAND, notification code 1);
// the Esc is not typed into the control.
void SendEscapeAsCommand(HWND control, UINT command);

// A shortcut: Ctrl and a letter (its virtual key, 'A' to 'Z'), and the
// command it sends.
struct CtrlKeyCommand {
    UINT key;
    UINT command;
};

// Makes each Ctrl+letter of `keys` in `control` send its command to the
// parent window, as a key of the keyboard sends a command (WM_COMMAND,
// notification code 1); the key is not typed into the control. `keys` must
// outlive the control (a constant table).
void SendCtrlKeysAsCommands(HWND control, std::span<const CtrlKeyCommand> keys);

// Makes Ctrl+Z and Ctrl+Y (Shift too) in `control` act on the text box `box`
// as if typed there, so undo and redo work wherever the focus is.
void SendUndoKeysTo(HWND control, HWND box);

// The text of entry `index` of a list box; empty when there is none.
std::wstring ListEntryText(HWND list, LRESULT index);

}  // namespace qv
