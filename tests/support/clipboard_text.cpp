/*
 * Opens the clipboard by polling every 100 ms for up to 50 tries, then puts text on it as a
 * movable global block of UTF-16 units followed by a terminating zero.
 */
#include "tests/support/clipboard_text.h"

#include <cstring>

namespace qv::test {

bool OpenClipboardSoon(HWND owner) {
    for (int i = 0; i < 50; ++i) {
        if (::OpenClipboard(owner)) return true;
        ::Sleep(100);
    }
    return false;
}

bool PutUnicodeText(HWND owner, std::wstring_view text) {
    if (!OpenClipboardSoon(owner)) return false;
    ::EmptyClipboard();
    // One unit more than the text makes room for the zero: three characters take 8 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    auto* units = static_cast<wchar_t*>(::GlobalLock(data));
    std::memcpy(units, text.data(), text.size() * sizeof(wchar_t));
    units[text.size()] = L'\0';
    ::GlobalUnlock(data);
    const bool put = ::SetClipboardData(CF_UNICODETEXT, data) != nullptr;
    ::CloseClipboard();
    return put;
}

}  // namespace qv::test
