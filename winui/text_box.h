// The art crossing into and out of edit controls. Edit controls are Unicode
// windows; the art is converted explicitly with code page 1252 in both
// directions, so it stays byte for byte whatever the machine's code page.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace qv {

// The control's whole text as Windows-1252 bytes.
std::string GetBoxText(HWND box);

// Sets the control's whole text (not undoable; for boxes other than the art).
void SetBoxText(HWND box, std::string_view art);

// Replaces the control's whole text so that Ctrl+Z undoes it like typing.
void ReplaceBoxTextUndoable(HWND box, std::string_view art);

// Replaces the selection (or inserts at the caret), undoable, caret after it.
void ReplaceBoxSelection(HWND box, std::string_view text);

// Raises the control's text limit to the maximum, so no art is ever cut.
void LiftBoxLimit(HWND box);

// Typing and pasting into `box` keep to characters with a Windows-1252 form:
// any other character becomes '?' as it enters, so the box shows what will
// be saved and scrolled, and `told` hears how many, once per keystroke or
// paste (input methods type through WM_IME_CHAR and WM_CHAR). The paste
// stays one undoable change. Text that enters another way is for
// ReplaceForeignCharacters.
void KeepToArtCharacters(HWND box, std::function<void(std::size_t replaced)> told);

// Replaces every character of the box that has no Windows-1252 form by '?',
// in place and keeping the selection; returns how many there were.
std::size_t ReplaceForeignCharacters(HWND box);

}  // namespace qv
