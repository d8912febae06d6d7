// How the program's windows look: the art's font, the shared background
// picture and the window icon.
#pragma once

#include <windows.h>

namespace qv {

// Arial 9.75 point (13 pixels at 96 dots per inch), regular, character set 0.
// The caller owns the font.
HFONT CreateArtFont();

// Paints the shared 890 x 480 gradient picture at natural size from the
// client area's top-left corner.
void PaintBackground(HWND window, HDC dc);

// The shared 32 x 32 window icon (not to be destroyed by the caller).
HICON AppIcon();

}  // namespace qv
