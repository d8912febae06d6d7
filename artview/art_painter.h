// The art view's painter: only the lines in sight, one ExtTextOut per line
// (or per run of a line that is partly selected) into a back buffer, every
// character at the width the layout gives it; then the block inverted, on
// every line in sight, past the art's lines too.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "art/art_layout.h"
#include "art/art_model.h"
#include "art/canvas.h"
#include "winui/handles.h"

namespace qv {

// The UTF-16 character shown for every art byte, through the art codec once.
const std::array<wchar_t, 256>& WideOfByte();

// What one paint shows: the art in its layout and font, scrolled to
// `topLine` and `left` pixels, in the text area `area` of the client.
struct ArtScene {
    const ArtModel& art;
    const ArtLayout& layout;
    HFONT font;  // null: the system font
    RECT area;
    std::size_t topLine;
    int left;
    std::optional<ArtBlock> block;
};

class ArtPainter {
public:
    // Paints the `dirty` part of a client area of `clientSize` into `target`.
    void Paint(HDC target, SIZE clientSize, const RECT& dirty, const ArtScene& scene);

private:
    void PaintLine(HDC dc, const ArtScene& scene, std::size_t row, const RECT& dirty);
    void PaintBlock(HDC dc, const ArtScene& scene, std::size_t firstRow, std::size_t lastRow);

    BitmapHandle back_;  // the back buffer, at least the client's size
    SIZE backSize_{};
    std::vector<wchar_t> glyphs_;  // one line's characters and advances, reused
    std::vector<INT> advances_;
};

}  // namespace qv
