#include "tests/support/edit_box.h"

#include <string>

#include "winui/art_codec.h"

namespace qv::test {

void ReplaceBoxTextUndoable(HWND box, std::string_view art) {
    const std::wstring wide = WideFromArt(art);
    // Start a fresh undo record, so that undo brings back exactly the text
    // as it was before (the box would otherwise merge this with an earlier
    // adjacent change, as it does with typing).
    ::SendMessageW(box, EM_EMPTYUNDOBUFFER, 0, 0);
    ::SendMessageW(box, EM_SETSEL, 0, -1);
    ::SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
}

void ReplaceBoxSelection(HWND box, std::string_view text) {
    const std::wstring wide = WideFromArt(text);
    ::SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
    ::SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

void LiftBoxLimit(HWND box) {
    ::SendMessageW(box, EM_SETLIMITTEXT, 0, 0);
}

}  // namespace qv::test
