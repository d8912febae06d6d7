// The stock edit control driven as the program once drove it: replacements
// that Ctrl+Z undoes, and the text limit lifted. The tests use it to check
// that text crosses into and out of edit controls byte for byte.
#pragma once

#include <windows.h>

#include <string_view>

namespace qv::test {

// Replaces the control's whole text so that Ctrl+Z undoes it like typing.
void ReplaceBoxTextUndoable(HWND box, std::string_view art);

// Replaces the selection (or inserts at the caret), undoable, caret after it.
void ReplaceBoxSelection(HWND box, std::string_view text);

// Raises the control's text limit to the maximum.
void LiftBoxLimit(HWND box);

}  // namespace qv::test
