#include "winui/text_box.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "winui/art_codec.h"
#include "winui/handles.h"

namespace qv {
namespace {

constexpr UINT_PTR kArtCharactersId = 0x5157;  // one subclass of this kind per box

// What a box that keeps to art characters holds beside its text.
struct ArtCharacters {
    std::function<void(std::size_t)> told;
    bool highSurrogate = false;  // the first half of a character was typed
};

std::wstring WholeText(HWND box) {
    const int length = ::GetWindowTextLengthW(box);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(box, wide.data(), length + 1);
    wide.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return wide;
}

// The clipboard's text, when it holds any.
std::optional<std::wstring> ClipboardText(HWND owner) {
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
    const OpenedClipboard clipboard(owner);
    if (!clipboard) return std::nullopt;
    HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (!data) return std::nullopt;
    const LockedGlobal chars(data);
    if (!chars.get()) return std::nullopt;
    return std::wstring(static_cast<const wchar_t*>(chars.get()));
}

// A paste whose text has characters without an art form goes in with '?'
// for them; true when it was done here.
bool PasteArtForms(HWND box, ArtCharacters& state) {
    if (::GetWindowLongW(box, GWL_STYLE) & ES_READONLY) return false;
    const std::optional<std::wstring> text = ClipboardText(box);
    if (!text) return false;
    std::size_t replaced = 0;
    const std::wstring art = WithArtFormsOnly(*text, replaced);
    if (replaced == 0) return false;  // the box pastes it itself
    ::SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(art.c_str()));
    if (state.told) state.told(replaced);
    return true;
}

// Types a '?' in place of a character without an art form.
LRESULT TypeQuestionMark(HWND box, ArtCharacters& state, LPARAM lParam) {
    if (state.told) state.told(1);
    return ::DefSubclassProc(box, WM_CHAR, L'?', lParam);
}

LRESULT CALLBACK ArtCharactersProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR data) {
    auto* state = reinterpret_cast<ArtCharacters*>(data);
    switch (message) {
        case WM_CHAR:
        case WM_IME_CHAR: {
            const auto c = static_cast<wchar_t>(wParam);
            if (message == WM_CHAR && c == 0x16 && PasteArtForms(box, *state)) return 0;  // Ctrl+V
            const bool pending = std::exchange(state->highSurrogate, false);
            if (IS_HIGH_SURROGATE(c)) {
                if (pending) TypeQuestionMark(box, *state, lParam);  // a lone first half
                state->highSurrogate = true;                         // its second half comes next
                return 0;
            }
            if (IS_LOW_SURROGATE(c)) return TypeQuestionMark(box, *state, lParam);  // one character
            if (pending) TypeQuestionMark(box, *state, lParam);
            if (!HasArtForm(c)) return TypeQuestionMark(box, *state, lParam);
            // An input method's character goes in as typed.
            return ::DefSubclassProc(box, WM_CHAR, wParam, lParam);
        }
        case WM_PASTE:
            if (PasteArtForms(box, *state)) return 0;
            break;
        case WM_KEYDOWN:
            if (wParam == VK_INSERT && ::GetKeyState(VK_SHIFT) < 0 &&
                ::GetKeyState(VK_CONTROL) >= 0 && PasteArtForms(box, *state))
                return 0;
            break;
        case WM_NCDESTROY: {
            std::unique_ptr<ArtCharacters> gone(state);
            ::RemoveWindowSubclass(box, &ArtCharactersProc, kArtCharactersId);
            return ::DefSubclassProc(box, message, wParam, lParam);
        }
        default:
            break;
    }
    return ::DefSubclassProc(box, message, wParam, lParam);
}

}  // namespace

std::string GetBoxText(HWND box) {
    const int length = ::GetWindowTextLengthW(box);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(box, wide.data(), length + 1);
    wide.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return ArtFromWide(wide);
}

void SetBoxText(HWND box, std::string_view art) {
    const std::wstring wide = WideFromArt(art);
    ::SetWindowTextW(box, wide.c_str());
}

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

void KeepToArtCharacters(HWND box, std::function<void(std::size_t)> told) {
    auto state = std::make_unique<ArtCharacters>();
    state->told = std::move(told);
    if (::SetWindowSubclass(box, &ArtCharactersProc, kArtCharactersId,
                            reinterpret_cast<DWORD_PTR>(state.get())))
        state.release();
}

std::size_t ReplaceForeignCharacters(HWND box) {
    const std::wstring wide = WholeText(box);
    const auto foreign = [](wchar_t c) { return !HasArtForm(c); };
    const auto first = std::find_if(wide.begin(), wide.end(), foreign);
    if (first == wide.end()) return 0;
    // One replacement from the first to the last foreign character.
    const auto from = static_cast<std::size_t>(first - wide.begin());
    const auto to = static_cast<std::size_t>(
        std::find_if(wide.rbegin(), wide.rend(), foreign).base() - wide.begin());
    const std::wstring_view span = std::wstring_view(wide).substr(from, to - from);
    std::size_t replaced = 0, ignored = 0;
    const std::wstring art = WithArtFormsOnly(span, replaced);
    // A pair becomes one '?', so places after it move back.
    const auto moved = [&](DWORD at) -> DWORD {
        if (at <= from) return at;
        if (at >= to) return static_cast<DWORD>(at - span.size() + art.size());
        return static_cast<DWORD>(from +
                                  WithArtFormsOnly(span.substr(0, at - from), ignored).size());
    };
    DWORD selStart = 0, selEnd = 0;
    ::SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                   reinterpret_cast<LPARAM>(&selEnd));
    ::SendMessageW(box, EM_SETSEL, from, to);
    ::SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(art.c_str()));
    ::SendMessageW(box, EM_SETSEL, moved(selStart), moved(selEnd));
    return replaced;
}

}  // namespace qv
