// A picture of the art as the editor shows it: the editor's font (in the
// fixed font, every character in a cell of one width), black on
// white, a small margin, exactly as wide as the longest line and as tall as
// the lines (a line ends at CR LF, as in the editor), encoded as PNG by the
// Windows Imaging Component.
#pragma once

#include <string>
#include <string_view>

#include "app/shared/window_look.h"
#include "base/result.h"

namespace qv {

struct ArtPicture {
    std::string png;  // the PNG file's bytes
    int width = 0;
    int height = 0;
};

// The margin around the art, in pixels.
inline constexpr int kPictureMargin = 4;

// The picture, or why it could not be made, as a sentence for the user.
Result<ArtPicture, std::wstring> DrawArtPicture(std::string_view art, ArtFont kind = ArtFont::Chat);

}  // namespace qv
