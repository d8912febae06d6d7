// How the program's windows look: the art's font, the shared background
// picture and the window icon.
#pragma once

#include <windows.h>

namespace qv {

// The font the art is shown in: that of the place it goes to. Chat rooms
// show it in Arial; IRC clients and terminals in a fixed-pitch font.
enum class ArtFont { Chat, Fixed };

// Chat: Arial 9.75 point (13 pixels at 96 dots per inch), regular,
// character set 0. Fixed: Courier New at the same size, fixed pitch (Wine
// shows Liberation Mono, drawn to the same widths). The caller owns the font.
HFONT CreateArtFont(ArtFont kind = ArtFont::Chat);

// Shows the art in `box` (the editor's art box, the browser's preview) in
// `font`, made by CreateArtFont(kind), and redraws it. The one place where a
// box takes the art's look; the box does not own the font.
void ShowArtInFont(HWND box, HFONT font, ArtFont kind);

// Paints the shared 890 x 480 gradient picture from the client area's
// top-left corner: at natural size while the client area fits in it, and
// stretched to cover it where the window is wider or taller (maximised), so
// that the gradient always fills the window.
void PaintBackground(HWND window, HDC dc);

// The shared 32 x 32 window icon (not to be destroyed by the caller).
HICON AppIcon();

}  // namespace qv
