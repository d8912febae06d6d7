#include "artview/art_clipboard.h"

#include <algorithm>
#include <cstring>

#include "winui/art_codec.h"
#include "winui/handles.h"

namespace qv {
namespace {

// The clipboard format that marks a copied block, beside its text. Its data
// is one NUL byte (PutText of nothing).
UINT BlockFormat() {
    static const UINT format = ::RegisterClipboardFormatW(L"Quillet Art Block");
    return format;
}

// Puts a copy of exactly `size` bytes on the clipboard in `format`.
bool PutBytes(UINT format, const void* bytes, std::size_t size) {
    GlobalMemory data(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!data) return false;
    {
        LockedGlobal to(data.get());
        if (!to.get()) return false;
        std::memcpy(to.get(), bytes, size);
    }
    if (!::SetClipboardData(format, data.get())) return false;
    static_cast<void>(data.release());  // the clipboard owns it now
    return true;
}

// Puts a copy of `text` and a NUL after it on the clipboard in `format`.
template <typename Char>
bool PutText(UINT format, std::basic_string_view<Char> text) {
    std::basic_string<Char> withEnd(text);
    return PutBytes(format, withEnd.c_str(), (withEnd.size() + 1) * sizeof(Char));
}

}  // namespace

std::optional<std::wstring> ClipboardText(HWND owner) {
    if (!ClipboardHoldsText()) return std::nullopt;
    const OpenedClipboard clipboard(owner);
    if (!clipboard) return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        const LockedGlobal locked(data);
        if (const auto* chars = static_cast<const wchar_t*>(locked.get())) {
            const std::size_t most = ::GlobalSize(data) / sizeof(wchar_t);
            text.emplace(chars, std::find(chars, chars + most, L'\0'));
        }
    }
    return text;
}

bool ClipboardHoldsText() {
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
}

bool ClipboardHoldsBlock() {
    return ::IsClipboardFormatAvailable(BlockFormat()) != 0;
}

void PutArtOnClipboard(HWND owner, std::string_view bytes, bool block) {
    const OpenedClipboard clipboard(owner);
    if (!clipboard) return;
    ::EmptyClipboard();
    (void)PutText<wchar_t>(CF_UNICODETEXT, WideFromArt(bytes));
    (void)PutText<char>(CF_TEXT, bytes);
    // The bytes of CF_TEXT are Windows-1252, whatever this machine's code
    // page: the locale says so to whoever converts them.
    const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    (void)PutBytes(CF_LOCALE, &english, sizeof english);
    // A block says so, and a paste stamps it over the art.
    if (block) (void)PutText<char>(BlockFormat(), "");
}

}  // namespace qv
