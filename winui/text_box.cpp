/*
 * Moves edit-control text to and from art bytes through the art codec's wide-string conversions.
 */
#include "winui/text_box.h"

#include "winui/art_codec.h"

namespace qv {

std::string GetBoxText(HWND box) {
    const int length = ::GetWindowTextLengthW(box);
    if (length <= 0) return {};
    // One extra character leaves room for the terminator; the string is then cut to what was
    // copied.
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(box, wide.data(), length + 1);
    wide.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return ArtFromWide(wide);
}

void SetBoxText(HWND box, std::string_view art) {
    const std::wstring wide = WideFromArt(art);
    ::SetWindowTextW(box, wide.c_str());
}

}  // namespace qv
