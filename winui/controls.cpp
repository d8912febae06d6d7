/*
 * Creates a window's child controls from a table of specs and adds keyboard behaviour to single
 * controls by intercepting their messages. Tab handling replaces the control's window procedure
 * and keeps the old one in a window property. Esc, Ctrl+letter and undo keys use comctl32
 * subclasses, which carry their data as reference data. Each hook undoes itself on WM_NCDESTROY.
 * The Ctrl+letter subclass owns a heap copy of its span until then.
 */
#include "winui/controls.h"

#include <memory>

#include <commctrl.h>

#include "winui/art_codec.h"

namespace qv {
namespace {

// Property under which MoveFocusOnTab stores the previous window procedure; TabbingProc reads it
// for every message.
constexpr wchar_t kOriginalProc[] = L"QuilletOriginalProc";

bool Held(int key) {
    // GetKeyState sets the high bit while the key is down, which makes the SHORT negative.
    return ::GetKeyState(key) < 0;
}

LRESULT CALLBACK TabbingProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read before the switch because WM_NCDESTROY removes the property, and the final call still
    // needs the procedure.
    const auto original = reinterpret_cast<WNDPROC>(::GetPropW(control, kOriginalProc));
    switch (message) {
        case WM_KEYDOWN:
            // Ctrl+Tab and Alt+Tab pass through to the control; Shift held makes GetNextDlgTabItem
            // search backward.
            if (wParam == VK_TAB && !Held(VK_CONTROL) && !Held(VK_MENU)) {
                if (HWND next = ::GetNextDlgTabItem(::GetParent(control), control, Held(VK_SHIFT)))
                    ::SetFocus(next);
                // Returns 0 even when no next item exists, so the Tab is swallowed either way.
                return 0;
            }
            break;
        case WM_CHAR:
            // TranslateMessage follows the Tab keydown with a '\t' character, which would
            // otherwise be typed.
            if (wParam == L'\t' && !Held(VK_CONTROL)) return 0;  // the Tab moved the focus
            break;
        // The old procedure and the property are removed before passing on, so this last message
        // goes to the original procedure.
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            ::RemovePropW(control, kOriginalProc);
            break;
        default:
            break;
    }
    return ::CallWindowProcW(original, control, message, wParam, lParam);
}

LRESULT CALLBACK EscapeProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                            DWORD_PTR command) {
    switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) {
                ::SendMessageW(::GetParent(control), WM_COMMAND,
                               MAKEWPARAM(static_cast<UINT>(command), 1), 0);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == 0x1B) return 0;  // the Esc was a command
            break;
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(control, &EscapeProc, id);
            break;
        default:
            break;
    }
    return ::DefSubclassProc(control, message, wParam, lParam);
}

LRESULT CALLBACK UndoKeysProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR box) {
    // Character codes of Ctrl+letter are the letter's place in the alphabet: Y is 25 (0x19), Z is
    // 26 (0x1A).
    constexpr WPARAM kCtrlY = 0x19, kCtrlZ = 0x1A;
    switch (message) {
        case WM_CHAR:
            if (wParam == kCtrlZ || wParam == kCtrlY) {
                ::SendMessageW(reinterpret_cast<HWND>(box), WM_CHAR, wParam, lParam);
                return 0;
            }
            break;
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(control, &UndoKeysProc, id);
            break;
        default:
            break;
    }
    return ::DefSubclassProc(control, message, wParam, lParam);
}

// Whether Ctrl alone (no Alt, no Shift) is held.
bool CtrlAlone() {
    return ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0 &&
           ::GetKeyState(VK_SHIFT) >= 0;
}

const CtrlKeyCommand* FindKey(std::span<const CtrlKeyCommand> keys, UINT key) {
    for (const CtrlKeyCommand& entry : keys)
        if (entry.key == key) return &entry;
    return nullptr;
}

LRESULT CALLBACK CtrlKeysProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR data) {
    // The heap span that SendCtrlKeysAsCommands handed over as reference data.
    const auto* keys = reinterpret_cast<const std::span<const CtrlKeyCommand>*>(data);
    switch (message) {
        case WM_KEYDOWN:
            // Ctrl+Shift or Ctrl+Alt with a listed letter falls through to the control.
            if (const CtrlKeyCommand* entry = FindKey(*keys, static_cast<UINT>(wParam));
                entry && CtrlAlone()) {
                ::SendMessageW(::GetParent(control), WM_COMMAND, MAKEWPARAM(entry->command, 1), 0);
                return 0;
            }
            break;
        case WM_CHAR:  // the control character the key makes, not to be typed
            // Ctrl+S gives character 19, and 'A' + 19 - 1 is 'S', the letter's virtual key.
            if (wParam >= 1 && wParam <= 26 &&
                FindKey(*keys, static_cast<UINT>('A' + wParam - 1)) && CtrlAlone())
                return 0;
            break;
        case WM_NCDESTROY: {
            // Frees only the span object; the table it points at is not freed.
            const std::unique_ptr<const std::span<const CtrlKeyCommand>> gone(keys);
            ::RemoveWindowSubclass(control, &CtrlKeysProc, id);
            break;
        }
        default:
            break;
    }
    return ::DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

bool CreateControls(HWND parent, std::span<const ControlSpec> table, HFONT font) {
    const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    bool created = true;
    for (const ControlSpec& spec : table) {
        const std::wstring text = WideFromArt(spec.text);
        const RECT& box = spec.box;
        const HWND control = ::CreateWindowExW(
            spec.exStyle, spec.windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | spec.style,
            box.left, box.top, box.right - box.left, box.bottom - box.top, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), instance, nullptr);
        if (!control) {
            created = false;
            // The remaining specs are still created; the result only reports that one failed.
            continue;
        }
        if (spec.style & WS_TABSTOP) {
            if (font) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            MoveFocusOnTab(control);
        }
    }
    return created;
}

void MoveFocusOnTab(HWND control) {
    const LONG_PTR original = ::GetWindowLongPtrW(control, GWLP_WNDPROC);
    // TabbingProc has no procedure to call without the property, so the procedure is replaced only
    // after it is stored.
    if (!::SetPropW(control, kOriginalProc, reinterpret_cast<HANDLE>(original))) return;
    ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TabbingProc));
}

void SendEscapeAsCommand(HWND control, UINT command) {
    ::SetWindowSubclass(control, &EscapeProc, 0, command);
}

void SendCtrlKeysAsCommands(HWND control, std::span<const CtrlKeyCommand> keys) {
    auto held = std::make_unique<std::span<const CtrlKeyCommand>>(keys);
    // On failure the unique_ptr still owns the span and frees it on return.
    if (::SetWindowSubclass(control, &CtrlKeysProc, 0, reinterpret_cast<DWORD_PTR>(held.get())))
        static_cast<void>(held.release());  // the subclass owns it until WM_NCDESTROY
}

void SendUndoKeysTo(HWND control, HWND box) {
    ::SetWindowSubclass(control, &UndoKeysProc, 0, reinterpret_cast<DWORD_PTR>(box));
}

std::wstring ListEntryText(HWND list, LRESULT index) {
    // The length excludes the terminating null, hence the extra element below.
    const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(text.data()));
    // Trims the null's slot; a failed copy leaves an empty string.
    text.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    return text;
}

}  // namespace qv
