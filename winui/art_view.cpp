/*
 * Edits Windows-1252 art in a window class that answers the common edit-control messages
 * (WM_GETTEXT, EM_GETSEL, EM_REPLACESEL and the like), so a dialog can treat it as an edit box.
 * Proc creates an ArtView on WM_NCCREATE, keeps its pointer in the window's extra bytes, routes
 * every later message to Handle and deletes the object on WM_NCDESTROY. Text from the system
 * enters through ArtFromSystem, where characters with no art form become '?', and leaves through
 * the WideOfByte table, one UTF-16 unit per byte. Each edit goes to model_ and then through
 * Changed, which updates the width cache, the scroll bars, the caret, the redraw and the EN_CHANGE
 * notice. Beside the byte selection the view keeps a caret past a line's end or below the last
 * line (beyond_) and a rectangular block (blockShown_, blockAnchor_, blockCaret_). Painting goes
 * through an off-screen bitmap.
 */
#include "winui/art_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "winui/art_codec.h"

namespace qv {
namespace {

// Timer id for a drag held outside the text area. WM_TIMER replays the mouse move every
// kDragScrollMs, so the view keeps scrolling while the mouse stays still. WM_CAPTURECHANGED kills
// the timer.
constexpr UINT_PTR kDragTimer = 1;
constexpr UINT kDragScrollMs = 50;
// Changed compares removed plus inserted bytes with this. Above it, longestStale_ is set and the
// next LongestWidth rescans every line. At or below it, only the touched lines can widen longest_.
constexpr std::size_t kRemeasureBytes = 64 * 1024;  // a change this large measures every line

// Ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu is dismissed,
// and 0 falls to the default case.
enum MenuCommand : UINT {
    kMenuUndo = 1,
    kMenuCut,
    kMenuCopy,
    kMenuPaste,
    kMenuDelete,
    kMenuAll,
    kMenuPasteOver,
    kMenuFill,
    kMenuFlipLeftRight,
    kMenuFlipUpsideDown,
    kMenuTypeOver,
    kMenuTransparentSpaces,
};

// GetKeyState sets the high bit, which makes the SHORT negative, when the key was down as of the
// message now being handled, not as of this instant.
bool Held(int key) {
    return ::GetKeyState(key) < 0;
}

// The UTF-16 character of every art byte, through the art codec once.
const std::array<wchar_t, 256>& WideOfByte() {
    // Built on first use by converting each byte alone through the codec. A byte that converts to
    // nothing becomes '?'. Callers index the table by unsigned byte, so each byte is exactly one
    // UTF-16 unit and a text's wide length equals its byte count.
    static const std::array<wchar_t, 256> table = [] {
        std::array<wchar_t, 256> wide{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const std::wstring one = WideFromArt(std::string_view(&byte, 1));
            wide[static_cast<std::size_t>(b)] = one.empty() ? L'?' : one[0];
        }
        return wide;
    }();
    return table;
}

// Milliseconds from GetTickCount64, handed to every model edit as its time.
std::uint64_t Now() {
    return ::GetTickCount64();
}

// The clipboard's Unicode text, when it holds any.
std::optional<std::wstring> ClipboardText(HWND owner) {
    // Nothing comes back when there is no Unicode text, or when the clipboard cannot be opened,
    // for example while another window holds it.
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !::OpenClipboard(owner))
        return std::nullopt;
    std::optional<std::wstring> text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            // GlobalSize may be larger than the text. The text is taken up to the first NUL, but
            // never past the block's size when no NUL is present.
            const std::size_t most = ::GlobalSize(data) / sizeof(wchar_t);
            text.emplace(chars, std::find(chars, chars + most, L'\0'));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

// Puts a copy of `bytes` (and a NUL) on the clipboard in `format`.
// The clipboard format that marks a copied block, beside its text.
UINT BlockFormat() {
    // Registered once per process. The same name gives the same id in every process, so a block
    // copied in one view is recognised by a paste elsewhere.
    static const UINT format = ::RegisterClipboardFormatW(L"Quillet Art Block");
    return format;
}

// Must run between OpenClipboard and CloseClipboard. GMEM_MOVEABLE memory is what the clipboard
// takes. Once SetClipboardData succeeds the clipboard owns the handle, so the handle is freed here
// only on failure.
bool PutOnClipboard(UINT format, const void* bytes, std::size_t size) {
    HGLOBAL data = ::GlobalAlloc(GMEM_MOVEABLE, size);
    if (!data) return false;
    void* to = ::GlobalLock(data);
    if (!to) {
        ::GlobalFree(data);
        return false;
    }
    std::memcpy(to, bytes, size);
    ::GlobalUnlock(data);
    if (!::SetClipboardData(format, data)) {
        ::GlobalFree(data);
        return false;
    }
    return true;
}

}  // namespace

// Registering twice is harmless: a class already known for this instance returns true. CS_DBLCLKS
// is what makes WM_LBUTTONDBLCLK arrive. cbWndExtra reserves the pointer slot at offset 0 that
// Proc and Of read.
bool RegisterArtView(HINSTANCE instance) {
    WNDCLASSEXW known{};
    known.cbSize = sizeof known;
    if (::GetClassInfoExW(instance, kArtViewClass, &known)) return true;
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.style = CS_DBLCLKS;
    description.lpfnWndProc = &ArtView::Proc;
    description.cbWndExtra = sizeof(ArtView*);
    description.hInstance = instance;
    description.hCursor = ::LoadCursorW(nullptr, IDC_IBEAM);
    description.lpszClassName = kArtViewClass;
    return ::RegisterClassExW(&description) != 0;
}

// The class name is checked before the extra bytes are read, so any other window gives nullptr
// rather than whatever its slot 0 holds. Longer names are cut at 32 characters and then fail the
// comparison.
ArtView* ArtView::Of(HWND box) {
    wchar_t name[32] = {};
    if (!box || !::GetClassNameW(box, name, 32) || std::wcscmp(name, kArtViewClass) != 0)
        return nullptr;
    return reinterpret_cast<ArtView*>(::GetWindowLongPtrW(box, 0));
}

// Measuring the system font here makes lineHeight_, cellWidth_ and widths_ valid before any
// message uses them.
ArtView::ArtView(HWND box) : box_(box) {
    SetFont(nullptr, false);
}

// Messages that arrive before WM_NCCREATE find slot 0 still zero and go to DefWindowProc. On
// WM_NCDESTROY the slot is cleared before the delete, so a later message cannot reach the freed
// object. The back-buffer bitmap that Paint keeps is released here.
LRESULT CALLBACK ArtView::Proc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ArtView*>(::GetWindowLongPtrW(box, 0));
    if (message == WM_NCCREATE) {
        self = new ArtView(box);
        ::SetWindowLongPtrW(box, 0, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return ::DefWindowProcW(box, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(box, 0, 0);
        if (self->back_) ::DeleteObject(self->back_);
        delete self;
        return ::DefWindowProcW(box, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

LRESULT ArtView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The window name passed to CreateWindow becomes the first art. The history is cleared
        // afterward so that this first text cannot be undone. The scroll bars are set even when
        // the text is empty.
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            if (create->lpszName && *create->lpszName) {
                const std::string art = ArtFromSystem(create->lpszName);
                model_.Splice(0, 0, art, {}, EditKind::Command, Now());
                model_.History().Clear();
            }
            UpdateScrollBars();
            return 0;
        }
        case WM_GETTEXT: {
            // wParam is the buffer size in characters, NUL included. At most wParam - 1 bytes are
            // copied, each as one unit from the table. For example, a buffer of 5 and 10 bytes of
            // art copies 4 and returns 4.
            if (wParam == 0 || lParam == 0) return 0;
            const std::string& art = model_.Text();
            const std::size_t count = std::min<std::size_t>(art.size(), wParam - 1);
            auto* out = reinterpret_cast<wchar_t*>(lParam);
            const auto& wide = WideOfByte();
            for (std::size_t i = 0; i < count; ++i)
                out[i] = wide[static_cast<unsigned char>(art[i])];
            out[count] = L'\0';
            return static_cast<LRESULT>(count);
        }
        case WM_GETTEXTLENGTH:
            // The byte count equals the UTF-16 length because each byte is one unit. The NUL is
            // not counted.
            return static_cast<LRESULT>(model_.Size());
        case WM_SETTEXT: {
            const auto* text = reinterpret_cast<const wchar_t*>(lParam);
            // ReplaceAll ends in Changed, which sets modified_, so the reset below has to come
            // after it.
            ReplaceAll(ArtFromSystem(text ? std::wstring_view(text) : std::wstring_view()));
            modified_ = false;  // as an edit control: the text set is the unmodified one
            return TRUE;
        }
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(model_.LineCount());
        case EM_GETSEL: {
            // Both values are byte offsets. The packed return holds only 16 bits each, so -1 is
            // returned once the high end passes 0xFFFF. Callers that need larger values pass
            // pointers in wParam and lParam.
            const auto low = static_cast<DWORD>(model_.SelectionLow());
            const auto high = static_cast<DWORD>(model_.SelectionHigh());
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = low;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = high;
            return high > 0xFFFF ? -1 : MAKELRESULT(low, high);
        }
        case EM_SETSEL: {
            // The block and the virtual caret are dropped first, so the selection is set purely in
            // offsets. A negative start collapses the selection at the caret, and a negative end
            // means the end of the art.
            DropBlock();
            beyond_.reset();
            const auto start = static_cast<int>(wParam), end = static_cast<int>(lParam);
            const Selection before = model_.GetSelection();
            if (start < 0) {
                model_.Select(model_.Caret(), model_.Caret());
            } else {
                const std::size_t to = end < 0 ? model_.Size() : static_cast<std::size_t>(end);
                model_.Select(static_cast<std::size_t>(start), to);
            }
            // -1 makes the next Up or Down take its pixel column from the new caret.
            goalX_ = -1;
            SelectionChanged(before);
            return 0;
        }
        case EM_REPLACESEL: {
            const auto* text = reinterpret_cast<const wchar_t*>(lParam);
            ReplaceSelection(ArtFromSystem(text ? std::wstring_view(text) : std::wstring_view()));
            return 0;
        }
        case EM_SCROLLCARET:
            RevealCaret();
            return TRUE;
        case WM_UNDO:
            // WM_UNDO, which the context menu also sends, checks read-only and tells refusedTold_.
            // EM_UNDO calls Undo without that check.
            if (Refused()) return FALSE;
            return Undo() ? TRUE : FALSE;
        case EM_UNDO:
            return Undo() ? TRUE : FALSE;
        case EM_CANUNDO:
            return model_.History().CanUndo() ? TRUE : FALSE;
        case EM_EMPTYUNDOBUFFER:
            model_.History().Clear();
            return 0;
        case EM_SETREADONLY: {
            // Read-only lives only in the window style. ReadOnly() reads it back each time, so no
            // separate flag needs keeping in step.
            const LONG style = ::GetWindowLongW(box_, GWL_STYLE);
            ::SetWindowLongW(box_, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
            return TRUE;
        }
        case EM_LINEFROMCHAR:
            // A wParam of -1 as an int asks for the line of the selection start. Any other offset
            // is capped at Size before its line is found.
            return static_cast<LRESULT>(model_.LineOf(
                static_cast<int>(wParam) < 0 ? model_.SelectionLow()
                                             : std::min<std::size_t>(wParam, model_.Size())));
        case EM_LINEINDEX: {
            // -1 asks for the caret's line start. A line number at or past LineCount returns -1.
            const std::size_t line =
                static_cast<int>(wParam) < 0 ? model_.LineOf(model_.Caret()) : wParam;
            return line < model_.LineCount() ? static_cast<LRESULT>(model_.LineStart(line)) : -1;
        }
        case EM_LINELENGTH: {
            // wParam is an offset, capped at Size. The result is the byte length of the line that
            // holds it, without the line end.
            const std::size_t line = model_.LineOf(
                std::min<std::size_t>(static_cast<std::size_t>(wParam), model_.Size()));
            return static_cast<LRESULT>(model_.Line(line).size());
        }
        case EM_POSFROMCHAR: {
            const std::size_t at = std::min<std::size_t>(wParam, model_.Size());
            const long long row =
                static_cast<long long>(model_.LineOf(at)) - static_cast<long long>(topLine_);
            const int x = XOf(at) - left_ + static_cast<int>(TextArea().left);
            const auto y =
                static_cast<int>(std::clamp<long long>(row * lineHeight_, -32768, 32767));
            return MAKELRESULT(static_cast<WORD>(static_cast<short>(std::clamp(x, -32768, 32767))),
                               static_cast<WORD>(static_cast<short>(y)));
        }
        case EM_GETFIRSTVISIBLELINE:
            return static_cast<LRESULT>(topLine_);
        case EM_SETLIMITTEXT:
            // No text limit is kept, so the request is accepted and ignored.
            return 0;
        case EM_GETMODIFY:
            return modified_ ? TRUE : FALSE;
        case EM_SETMODIFY:
            modified_ = wParam != 0;
            return 0;
        case WM_CUT:
            Cut();
            return 0;
        case WM_COPY:
            Copy();
            return 0;
        case WM_PASTE:
            Paste();
            return 0;
        case WM_CLEAR:
            Clear();
            return 0;
        case WM_SETFONT:
            SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_GETDLGCODE:
            // Characters and arrows are asked of the dialog manager. DLGC_HASSETSEL lets a dialog
            // send EM_SETSEL to select all when focus arrives.
            return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        case WM_KEYDOWN:
            OnKeyDown(wParam);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+Shift+arrow comes as WM_SYSKEYDOWN because Alt is down. It grows the block by
            // one cell, and keepAltUp_ arms the swallowing of the coming Alt release. Any other
            // system key goes on to DefWindowProc.
            if (Held(VK_SHIFT) &&
                (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN)) {
                OnBlockKey(wParam);
                keepAltUp_ = true;
                return 0;
            }
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // Alt released after selecting a block: kept from the menu bar,
            // which would otherwise take the keys that follow (Wine sends
            // it as either message).
            if (wParam == VK_MENU && keepAltUp_) {
                keepAltUp_ = false;
                return 0;
            }
            break;
        case WM_CHAR:
        case WM_IME_CHAR:
            // IME characters take the same path. Surrogate halves may arrive one per message, and
            // OnChar pairs them.
            OnChar(static_cast<wchar_t>(wParam));
            return 0;
        case WM_SETFOCUS:
            focused_ = true;
            // The caret exists only while the view has focus, since a thread has one caret.
            // focused_ is the gate PlaceCaret and SetFont check.
            MakeCaret();
            Notify(EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            focused_ = false;
            ::DestroyCaret();
            Notify(EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN: {
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // A press with Alt down starts a one-cell block at the clicked cell, which may lie
            // past a line's end or below the art. Capture keeps moves coming from outside the
            // window, and keepAltUp_ keeps the Alt release from opening the menu bar.
            if (Held(VK_MENU)) {  // Alt+drag: a block
                if (::GetFocus() != box_) ::SetFocus(box_);
                const ArtPoint point = PointAt(at);
                ShowBlock(point, point);
                blockDragging_ = keepAltUp_ = true;
                ::SetCapture(box_);
                return 0;
            }
            // A press inside a shown block in an editable view starts moving it. The right and
            // bottom edges are exclusive. moveFrom_ is the grab point the drop is measured from.
            if (blockShown_ && !ReadOnly()) {
                const ArtPoint point = PointAt(at);
                const ArtBlock block = Block();
                if (point.line >= block.top && point.line < block.bottom &&
                    point.column >= block.left && point.column < block.right) {
                    moveFrom_ = point;
                    blockMoving_ = true;
                    ::SetCapture(box_);
                    return 0;
                }
            }
            // Otherwise it is an ordinary click. Shift, taken from either the message flags or the
            // key state, extends the selection from its start.
            DropBlock();
            OnMouseDown(at, (wParam & MK_SHIFT) != 0 || Held(VK_SHIFT));
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            beyond_.reset();
            const Selection before = model_.GetSelection();
            // The word around the clicked offset becomes the selection. beyond_ is cleared so the
            // caret lies in the text.
            const auto [from, to] =
                model_.WordAround(OffsetAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
            model_.Select(from, to);
            SelectionChanged(before);
            RevealCaret();
            return 0;
        }
        case WM_MOUSEMOVE:
            // Only moves during a press act. A block drag re-spans from the fixed blockAnchor_ to
            // the cell under the mouse on each move.
            if (dragging_) OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (blockDragging_)
                ShowBlock(blockAnchor_, PointAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
            return 0;
        case WM_LBUTTONUP:
            // Releasing a move drops the block at the mouse, and Ctrl held copies it instead.
            // ReleaseCapture leads to WM_CAPTURECHANGED, which clears all three drag flags and
            // stops the timer.
            if (blockMoving_)
                OnBlockMoved({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, Held(VK_CONTROL));
            if (dragging_ || blockDragging_ || blockMoving_) ::ReleaseCapture();
            return 0;
        case WM_CAPTURECHANGED:
            // Also reached when another window takes the capture, which ends any drag without a
            // button release.
            dragging_ = blockDragging_ = blockMoving_ = false;
            ::KillTimer(box_, kDragTimer);
            return 0;
        case WM_TIMER:
            // The replayed move uses the cursor's current position converted to client
            // coordinates, so OnMouseMove scrolls one more step each tick.
            if (wParam == kDragTimer && dragging_) {
                POINT at{};
                ::GetCursorPos(&at);
                ::ScreenToClient(box_, &at);
                OnMouseMove(at);
            }
            return 0;
        case WM_MOUSEWHEEL:
            // Shift with the wheel scrolls across. A positive horizontal-wheel delta means a tilt
            // to the right, while OnWheel moves left for positive deltas, hence the negation.
            OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), Held(VK_SHIFT));
            return 0;
        case WM_MOUSEHWHEEL:
            OnWheel(-GET_WHEEL_DELTA_WPARAM(wParam), true);
            return 0;
        case WM_VSCROLL:
            OnScroll(SB_VERT, LOWORD(wParam));
            return 0;
        case WM_HSCROLL:
            OnScroll(SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_CONTEXTMENU:
            OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_SIZE:
            // ScrollTo first clamps the top line and the left edge to the new size, then the bars
            // take the new page sizes.
            ScrollTo(topLine_, left_);
            UpdateScrollBars();
            ::InvalidateRect(box_, nullptr, FALSE);
            return 0;
        case WM_ERASEBKGND:
            // Reports the background as erased. Paint fills the dirty area itself through the back
            // buffer, which avoids a flash of blank background.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = ::BeginPaint(box_, &paint);
            // EndPaint runs even when BeginPaint gave no DC, so the region is still validated.
            if (dc) Paint(dc, paint.rcPaint);
            ::EndPaint(box_, &paint);
            return 0;
        }
        default:
            break;
    }
    return ::DefWindowProcW(box_, message, wParam, lParam);
}

// Characters with no Windows-1252 form become '?' before conversion, so ArtFromWide sees only
// mappable text, and the count goes to foreignTold_ when one is set. Pasting "a" + emoji + "b"
// gives "a?b" and reports 1, since a surrogate pair counts as one.
std::string ArtView::ArtFromSystem(std::wstring_view wide) {
    std::size_t replaced = 0;
    const std::wstring kept = WithArtFormsOnly(wide, replaced);
    if (replaced > 0 && foreignTold_) foreignTold_(replaced);
    return ArtFromWide(kept);
}

bool ArtView::ReadOnly() const {
    return (::GetWindowLongW(box_, GWL_STYLE) & ES_READONLY) != 0;
}

// Every editing entry asks this before touching the model. A refusal also tells refusedTold_, so
// the user can be informed.
bool ArtView::Refused() {
    if (!ReadOnly()) return false;
    if (refusedTold_) refusedTold_();
    return true;
}

void ArtView::ReplaceAll(std::string_view art) {
    DropBlock();
    // The whole view redraws, since any line may have changed.
    Changed(model_.ReplaceAll(art, Now()), true);
}

void ArtView::ReplaceSelection(std::string_view bytes) {
    DropBlock();
    Changed(model_.ReplaceSelection(bytes, EditKind::Command, Now()), false);
}

void ArtView::ReplacePart(std::size_t at, std::size_t length, std::string_view bytes) {
    DropBlock();
    // The new selection covers exactly the inserted bytes, from the start (capped at Size) onward.
    // For example, 3 bytes inserted at 10 select 10..13.
    const std::size_t end = std::min(at, model_.Size()) + bytes.size();
    Changed(model_.Splice(at, length, bytes, {std::min(at, model_.Size()), end}, EditKind::Command,
                          Now()),
            false);
}

bool ArtView::Undo() {
    DropBlock();
    // Nothing is redrawn when there is no step to undo. The return value tells WM_UNDO and EM_UNDO
    // their answer.
    const std::optional<ArtChange> change = model_.Undo();
    if (change) Changed(*change, true);
    return change.has_value();
}

bool ArtView::Redo() {
    DropBlock();
    const std::optional<ArtChange> change = model_.Redo();
    if (change) Changed(*change, true);
    return change.has_value();
}

void ArtView::TypeBytes(std::string_view bytes) {
    if (Refused()) return;
    DropBlock();
    // Enter arrives here as "\r\n", the art's line break, and finding it in the bytes is what
    // sends typing down the insert path.
    const bool lineBreak = bytes.find("\r\n") != std::string_view::npos;
    // Past a line's end or below the last line, the line is padded (and
    // lines added) so that the character lands at the caret. A line break
    // there breaks the line at its end.
    if (beyond_ && !model_.HasSelection() && !lineBreak) {
        Changed(TypeAt(model_, *beyond_, bytes, typeOver_ ? Typing::Over : Typing::Insert, Now()),
                false);
        return;
    }
    // Type-over replaces the bytes under the caret, never a line end; a line
    // break and typing over a selection insert as usual.
    if (typeOver_ && !model_.HasSelection() && !lineBreak) {
        Changed(TypeAt(model_, model_.PointOf(model_.Caret()), bytes, Typing::Over, Now()), false);
        return;
    }
    Changed(model_.ReplaceSelection(bytes, EditKind::Keyboard, Now()), false);
}

void ArtView::OnChar(wchar_t c) {
    // WM_CHAR codes for Ctrl plus a letter (Ctrl+A is 0x01 through Ctrl+Z at 0x1A), and 0x7F for
    // Ctrl+Backspace.
    constexpr wchar_t kCtrlA = 0x01, kCtrlC = 0x03, kCtrlV = 0x16, kCtrlX = 0x18, kCtrlY = 0x19,
                      kCtrlZ = 0x1A, kCtrlBackspace = 0x7F;
    // A high surrogate waits in highSurrogate_ for its low half. exchange takes it out so it is
    // used exactly once. A high half followed by anything else is typed alone and a lone low half
    // is typed alone, each becoming one '?'. A complete pair also gives one '?'.
    const wchar_t pending = std::exchange(highSurrogate_, 0);
    if (IS_HIGH_SURROGATE(c)) {
        if (pending) TypeBytes(ArtFromSystem(std::wstring_view(&pending, 1)));
        highSurrogate_ = c;  // its second half comes next
        return;
    }
    if (IS_LOW_SURROGATE(c)) {
        const wchar_t pair[2] = {pending ? pending : c, c};
        TypeBytes(ArtFromSystem(std::wstring_view(pair, pending ? 2 : 1)));
        return;
    }
    if (pending) TypeBytes(ArtFromSystem(std::wstring_view(&pending, 1)));
    switch (c) {
        case kCtrlA:
            SelectAll();
            return;
        case kCtrlC:
            Copy();
            return;
        case kCtrlV:
            // Ctrl+Shift+V still yields 0x16, so Shift is read from the key state.
            if (Held(VK_SHIFT)) {
                PasteOver();  // Ctrl+Shift+V: the text stamped over the art
            } else {
                Paste();
            }
            return;
        case kCtrlX:
            Cut();
            return;
        case kCtrlZ:
            if (Refused()) return;
            // Ctrl+Shift+Z redoes, and Ctrl+Z undoes. Read-only is checked first for both.
            if (Held(VK_SHIFT)) {
                (void)Redo();
            } else {
                (void)Undo();
            }
            return;
        case kCtrlY:
            if (!Refused()) (void)Redo();
            return;
        case L'\b':
            if (Refused()) return;
            // With a block shown, Backspace clears the block, as Delete does.
            if (blockShown_) {
                Clear();
                return;
            }
            if (beyond_) {  // no byte left of the caret: it only moves
                if (beyond_->column > 0) MoveCaretTo({beyond_->line, beyond_->column - 1});
                return;
            }
            if (typeOver_ && !model_.HasSelection()) {
                // The character left of the caret becomes a space; the tail stays.
                const ArtPoint at = model_.PointOf(model_.Caret());
                // At column 0 in type-over nothing happens, so lines are never joined. When
                // BlankLeft makes no change, the caret still steps one byte left.
                if (at.column == 0) return;
                if (const auto change = BlankLeft(model_, at, Now())) {
                    Changed(*change, false);
                } else {
                    MoveCaret(model_.Caret() - 1, false);
                }
                return;
            }
            if (const auto change = model_.DeleteBackward(Now())) Changed(*change, false);
            return;
        case kCtrlBackspace: {
            if (Refused()) return;
            if (!model_.HasSelection()) {
                // Without a selection, the span from the caret back to the previous word start is
                // selected and deleted as one backward delete.
                const std::size_t caret = model_.Caret();
                model_.Select(caret, model_.WordLeft(caret));
            }
            if (const auto change = model_.DeleteBackward(Now())) Changed(*change, false);
            return;
        }
        case L'\r':
            // Enter types the art's line break "\r\n".
            TypeBytes("\r\n");
            return;
        default:
            break;
    }
    // Tab is typed. Other codes below space, such as 0x02 from Ctrl+B, are dropped. 0x7F was
    // handled above.
    if (c < 0x20 && c != L'\t') return;  // other control keys type nothing
    TypeBytes(ArtFromSystem(std::wstring_view(&c, 1)));
}

void ArtView::OnKeyDown(WPARAM key) {
    const bool shift = Held(VK_SHIFT), control = Held(VK_CONTROL);
    const std::size_t caret = model_.Caret();
    switch (key) {
        case VK_LEFT:
            // In virtual space, Left steps one column toward the text and stays put at column 0.
            // With a selection and no Shift it collapses to the low end. Otherwise the model steps
            // by byte or, with Ctrl, by word.
            if (beyond_ && !shift && !control) {
                if (beyond_->column > 0) MoveCaretTo({beyond_->line, beyond_->column - 1});
            } else if (!shift && model_.HasSelection() && !control)
                MoveCaret(model_.SelectionLow(), false);
            else
                MoveCaret(control ? model_.WordLeft(caret) : model_.StepLeft(caret), shift);
            break;
        case VK_RIGHT:
            // Right collapses a selection to its high end. At a line's end, or already past it,
            // the caret goes one column further into virtual space. Shift and Ctrl move only
            // within the bytes.
            if (!shift && model_.HasSelection() && !control) {
                MoveCaret(model_.SelectionHigh(), false);
            } else if (!shift && !control &&
                       (beyond_ || caret == model_.LineEnd(model_.LineOf(caret)))) {
                // At a line's end the caret goes on past it.
                const ArtPoint at = CaretPoint();
                MoveCaretTo({at.line, at.column + 1});
            } else {
                MoveCaret(control ? model_.WordRight(caret) : model_.StepRight(caret), shift);
            }
            break;
        case VK_UP:
            MoveVertically(-1, shift);
            break;
        case VK_DOWN:
            MoveVertically(1, shift);
            break;
        case VK_PRIOR:
        case VK_NEXT: {
            // A page is one line less than the view shows, at least 1, so one line stays in sight.
            // With 20 visible lines it is 19. The view scrolls first, then the caret moves by the
            // same count.
            const auto page = static_cast<std::ptrdiff_t>(std::max(VisibleLines() - 1, 1));
            const std::ptrdiff_t lines = key == VK_NEXT ? page : -page;
            const auto top = static_cast<std::ptrdiff_t>(topLine_) + lines;
            ScrollTo(static_cast<std::size_t>(std::max<std::ptrdiff_t>(top, 0)), left_);
            MoveVertically(lines, shift);
            break;
        }
        case VK_HOME:
        case VK_END:
            // Home and End in virtual space reach the line's own start or end. Below the last line
            // both give column 0. Ctrl+Home and Ctrl+End reach the start and end of the art.
            if (beyond_ && !shift && !control) {
                // The line's own bytes: its start or end (below the last
                // line, both are its first column).
                const std::size_t line = beyond_->line;
                MoveCaretTo({line, key == VK_END && line < model_.LineCount()
                                       ? model_.Line(line).size()
                                       : 0});
            } else if (key == VK_HOME) {
                MoveCaret(control ? 0 : model_.LineStart(model_.LineOf(caret)), shift);
            } else {
                MoveCaret(control ? model_.Size() : model_.LineEnd(model_.LineOf(caret)), shift);
            }
            break;
        case VK_DELETE:
            // Shift+Delete cuts, and Delete with a block clears it. Past a line's end DeleteAt
            // joins the next line at the caret. Ctrl+Delete with no selection removes up to the
            // next word start.
            if (shift) {
                Cut();
            } else if (blockShown_) {
                Clear();
            } else if (beyond_ && !control) {
                // Past the end the next line joins this one at the caret.
                if (Refused()) break;
                if (const auto change = DeleteAt(model_, *beyond_, Now())) Changed(*change, false);
            } else if (!Refused()) {
                if (control && !model_.HasSelection())
                    model_.Select(caret, model_.WordRight(caret));
                if (const auto change = model_.DeleteForward(Now())) Changed(*change, false);
            }
            break;
        case VK_INSERT:
            // Ctrl+Insert copies, Shift+Insert pastes, and Insert alone toggles type-over and
            // tells optionsTold_. Ctrl+Shift+Insert does nothing.
            if (control && !shift) Copy();
            if (shift && !control) Paste();
            if (!shift && !control) {
                SetTypeOver(!typeOver_);
                OptionsChanged();
            }
            break;
        default:
            break;
    }
}

// Any caret move ends the block and the virtual position. Extending keeps the selection's start
// and moves its end. keepGoal lets repeated vertical moves hold their pixel column across short
// lines.
void ArtView::MoveCaret(std::size_t to, bool extend, bool keepGoal) {
    DropBlock();
    beyond_.reset();
    const Selection before = model_.GetSelection();
    model_.Select(extend ? before.start : to, to);
    if (!keepGoal) goalX_ = -1;
    SelectionChanged(before);
    RevealCaret();
}

// A point is in the text when its line exists and its column is no further than the line's length.
// Equal to the length means the caret sits at the line's end.
bool ArtView::InText(ArtPoint point) const {
    return point.line < model_.LineCount() && point.column <= model_.Line(point.line).size();
}

// Outside the text, the model caret sits at the line's end, or at the end of the art, and beyond_
// records the shown position. MoveCaret resets beyond_, so beyond_ has to be set after it, and the
// caret is revealed again for the new position.
void ArtView::MoveCaretTo(ArtPoint point, bool keepGoal) {
    if (InText(point)) {
        MoveCaret(model_.OffsetOf(point), false, keepGoal);
        return;
    }
    // The model's caret at the end of the line (or of the art), where an
    // edit other than typing would act.
    MoveCaret(point.line < model_.LineCount() ? model_.LineEnd(point.line) : model_.Size(), false,
              keepGoal);
    beyond_ = point;
    model_.History().EndGroup();  // typing there is a step of its own
    RevealCaret();
}

void ArtView::MoveVertically(std::ptrdiff_t lines, bool extend) {
    // An extended move starts from the model caret, because a selection cannot end in virtual
    // space. A plain move starts from the shown caret, virtual or not.
    const ArtPoint from = extend ? model_.PointOf(model_.Caret()) : CaretPoint();
    // The goal survives repeated vertical moves. Going from column 30 down across a 5-byte line to
    // a long line lands back at column 30's x.
    if (goalX_ < 0) goalX_ = XOfPoint(from);
    // A step of one line may go below the last line (a view's height at
    // most); a page stops at the last line.
    const auto last = static_cast<std::ptrdiff_t>(model_.LineCount()) - 1;
    // An extended selection stops at the last line. A single-line step may go up to one view's
    // height below it. A page stops at the last line, or at the current line if that is already
    // lower.
    std::ptrdiff_t lowest = last;
    if (!extend)
        lowest = lines == 1 || lines == -1 ? last + VisibleLines()
                                           : std::max(last, static_cast<std::ptrdiff_t>(from.line));
    const auto target = static_cast<std::size_t>(
        std::clamp(static_cast<std::ptrdiff_t>(from.line) + lines, std::ptrdiff_t{0}, lowest));
    // A plain move may take a column past the line's bytes, counted in space widths. An extended
    // move stays within the line's bytes so that the offset is real.
    const std::size_t column = ColumnAtX(target, goalX_, !extend);
    if (extend) {
        MoveCaret(model_.LineStart(target) + column, true, true);
    } else {
        MoveCaretTo({target, column}, true);
    }
}

void ArtView::SelectAll() {
    DropBlock();
    beyond_.reset();
    const Selection before = model_.GetSelection();
    model_.Select(0, model_.Size());
    SelectionChanged(before);
    RevealCaret();
}

void ArtView::Copy() {
    if (blockShown_) {
        // A block goes out with the block marker so that a paste stamps it. A selection goes out
        // as plain text.
        PutOnClipboardAsArt(CopyBlock(model_, Block()), true);
    } else if (model_.HasSelection()) {
        PutOnClipboardAsArt(model_.SelectedText(), false);
    }
}

// When the clipboard cannot be opened nothing is copied. Otherwise it is emptied and filled with
// UTF-16 text, the raw bytes as CF_TEXT and a locale. A format that fails to go on is skipped and
// the rest still go on.
void ArtView::PutOnClipboardAsArt(std::string_view bytes, bool block) {
    if (!::OpenClipboard(box_)) return;
    ::EmptyClipboard();
    const std::wstring wide = WideFromArt(bytes);
    (void)PutOnClipboard(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(wchar_t));
    // A NUL-terminated copy for CF_TEXT, whose size of size + 1 includes the terminator.
    const std::string withEnd(bytes);
    (void)PutOnClipboard(CF_TEXT, withEnd.c_str(), withEnd.size() + 1);
    // The bytes of CF_TEXT are Windows-1252, whatever this machine's code
    // page: the locale says so to whoever converts them.
    const LCID english = MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
    (void)PutOnClipboard(CF_LOCALE, &english, sizeof english);
    // A block says so, and a paste stamps it over the art.
    if (block) (void)PutOnClipboard(BlockFormat(), "", 1);
    ::CloseClipboard();
}

void ArtView::Cut() {
    // With nothing to cut, or with a read-only view, the function returns before copying. Copy
    // runs before Clear, so the clipboard has the text before it leaves the art.
    if (!(blockShown_ || model_.HasSelection()) || Refused()) return;
    Copy();
    Clear();
}

void ArtView::Paste() {
    if (Refused()) return;
    // Pasting a copied block stamps it over the art instead of inserting its rows.
    if (::IsClipboardFormatAvailable(BlockFormat())) {
        PasteOver();
        return;
    }
    const std::optional<std::wstring> text = ClipboardText(box_);
    if (!text) return;
    DropBlock();
    if (beyond_) {  // padded up to the caret, as typing is, but a step of its own
        model_.History().EndGroup();
        const ArtChange change =
            TypeAt(model_, *beyond_, ArtFromSystem(*text), Typing::Insert, Now());
        model_.History().EndGroup();
        Changed(change, false);
        return;
    }
    // An ordinary paste replaces the selection as one command step.
    Changed(model_.ReplaceSelection(ArtFromSystem(*text), EditKind::Command, Now()), false);
}

void ArtView::PasteOver() {
    if (Refused()) return;
    const std::optional<std::wstring> text = ClipboardText(box_);
    if (!text) return;
    const ArtBlock block = Block();
    // The stamp's top-left corner is the block's when one is shown, otherwise the shown caret,
    // which may lie in virtual space.
    const ArtPoint at = blockShown_ ? ArtPoint{block.top, block.left} : CaretPoint();
    BlockEdited(StampBlock(model_, at, ArtFromSystem(*text), Stamping(), Now()));
}

void ArtView::Clear() {
    if (Refused()) return;
    if (blockShown_) {
        // Block edits pass through BlockEdited so that the resulting block stays shown.
        BlockEdited(ClearBlock(model_, Block(), Now()));
    } else if (model_.HasSelection()) {
        Changed(model_.ReplaceSelection({}, EditKind::Command, Now()), false);
    }
}

void ArtView::Fill() {
    if (Refused()) return;
    if (blockShown_) {
        BlockEdited(FillBlock(model_, Block(), fillCharacter_, Now()));
    } else if (model_.HasSelection()) {
        // The selection is filled with fillCharacter_ and stays a plain edit, redrawn by line.
        Changed(FillSelection(model_, fillCharacter_, Now()), false);
    }
}

void ArtView::FlipBlock(Flip flip) {
    if (blockShown_ && !Refused()) BlockEdited(qv::FlipBlock(model_, Block(), flip, Now()));
}

std::optional<ArtBlock> ArtView::ShownBlock() const {
    if (!blockShown_) return std::nullopt;
    return Block();
}

void ArtView::ReplaceBlockRows(ArtBlock block, std::string_view rows) {
    BlockEdited(ReplaceBlock(model_, block, rows, Now()));
}

// The whole view redraws because a block edit can touch columns on many lines. An empty resulting
// block is dropped. Otherwise it shows with its anchor at the top-left and its caret on the last
// row (bottom is exclusive, hence the -1) at the right edge.
void ArtView::BlockEdited(const BlockEdit& edit) {
    Changed(edit.change, true);
    if (edit.block.Empty()) {
        DropBlock();
        return;
    }
    ShowBlock({edit.block.top, edit.block.left}, {edit.block.bottom - 1, edit.block.right});
}

void ArtView::ShowBlock(ArtPoint anchor, ArtPoint caret) {
    blockShown_ = true;
    beyond_.reset();
    blockAnchor_ = anchor;
    blockCaret_ = caret;
    // The ordinary selection gives way to the block; the caret is where
    // the block's caret is, or at the end of its line.
    const std::size_t offset = model_.OffsetOf(caret);
    model_.Select(offset, offset);
    // The caret is placed without scrolling the view.
    PlaceCaret();
    ::InvalidateRect(box_, nullptr, FALSE);
}

void ArtView::DropBlock() {
    if (!blockShown_) return;
    blockShown_ = false;
    ::InvalidateRect(box_, nullptr, FALSE);
}

void ArtView::OnBlockKey(WPARAM key) {
    // The first Alt+Shift+arrow starts a block at the shown caret. The block caret may go right
    // without limit, stops at column 0 and row 0, and reaches at most one view's height below the
    // last line.
    if (!blockShown_) blockAnchor_ = blockCaret_ = CaretPoint();
    ArtPoint caret = blockCaret_;
    const std::size_t lastLine = model_.LineCount() - 1 + static_cast<std::size_t>(VisibleLines());
    if (key == VK_LEFT && caret.column > 0) --caret.column;
    if (key == VK_RIGHT) ++caret.column;
    if (key == VK_UP && caret.line > 0) --caret.line;
    if (key == VK_DOWN && caret.line < lastLine) ++caret.line;
    ShowBlock(blockAnchor_, caret);
}

void ArtView::OnBlockMoved(POINT at, bool copy) {
    const ArtPoint to = PointAt(at);
    const ArtBlock block = Block();
    const auto shifted = [](std::size_t from, std::size_t a, std::size_t b) {
        return b >= a ? from + (b - a) : from - std::min(from, a - b);
    };
    const ArtPoint corner{shifted(block.top, moveFrom_.line, to.line),
                          shifted(block.left, moveFrom_.column, to.column)};
    // A drop that leaves the corner where it was does nothing, and read-only is asked only for a
    // real move.
    if (corner == ArtPoint{block.top, block.left} || Refused()) return;
    BlockEdited(
        DragBlock(model_, block, corner, copy ? Drag::Copy : Drag::Move, Stamping(), Now()));
}

ArtPoint ArtView::CaretPoint() const {
    // A shown block's caret comes first, then the virtual caret, then the model caret.
    if (blockShown_) return blockCaret_;
    return beyond_ ? *beyond_ : model_.PointOf(model_.Caret());
}

void ArtView::OnContextMenu(POINT at) {
    if (::GetFocus() != box_) ::SetFocus(box_);
    // A menu opened from the keyboard reports -1,-1. The menu then opens just below the caret's
    // row, converted to screen coordinates.
    if (at.x == -1 && at.y == -1) {  // from the keyboard: at the caret
        at = {XOf(model_.Caret()) - left_ + TextArea().left,
              static_cast<int>((model_.LineOf(model_.Caret()) - topLine_ + 1)) * lineHeight_};
        ::ClientToScreen(box_, &at);
    }
    const bool editable = !ReadOnly(), selected = model_.HasSelection() || blockShown_;
    // Both pastes need Unicode text on the clipboard, because PasteOver also reads it.
    const bool canPaste = ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return;
    const auto flags = [](bool enabled) { return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED); };
    ::AppendMenuW(menu, flags(editable && model_.History().CanUndo()), kMenuUndo, L"&Undo");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, flags(editable && selected), kMenuCut, L"Cu&t");
    ::AppendMenuW(menu, flags(selected), kMenuCopy, L"&Copy");
    ::AppendMenuW(menu, flags(editable && canPaste), kMenuPaste, L"&Paste");
    ::AppendMenuW(menu, flags(editable && selected), kMenuDelete, L"&Delete");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, flags(model_.Size() > 0), kMenuAll, L"Select &All");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, flags(editable && canPaste), kMenuPasteOver, L"Paste &Over\tCtrl+Shift+V");
    ::AppendMenuW(menu, flags(editable && selected), kMenuFill, L"&Fill");
    ::AppendMenuW(menu, flags(editable && blockShown_), kMenuFlipLeftRight, L"Flip &Left-Right");
    ::AppendMenuW(menu, flags(editable && blockShown_), kMenuFlipUpsideDown, L"Flip Upside-Do&wn");
    ::AppendMenuW(menu, flags(editable) | (typeOver_ ? MF_CHECKED : MF_UNCHECKED), kMenuTypeOver,
                  L"T&ype-Over\tIns");
    ::AppendMenuW(menu, MF_STRING | (transparentSpaces_ ? MF_CHECKED : MF_UNCHECKED),
                  kMenuTransparentSpaces, L"Transparent &Spaces");
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, and 0 means the menu was
    // dismissed. The menu is destroyed before the chosen command runs.
    const auto chosen = static_cast<UINT>(::TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, box_, nullptr));
    ::DestroyMenu(menu);
    switch (chosen) {
        case kMenuUndo:
            ::SendMessageW(box_, WM_UNDO, 0, 0);
            break;
        case kMenuCut:
            Cut();
            break;
        case kMenuCopy:
            Copy();
            break;
        case kMenuPaste:
            Paste();
            break;
        case kMenuDelete:
            Clear();
            break;
        case kMenuAll:
            SelectAll();
            break;
        case kMenuPasteOver:
            PasteOver();
            break;
        case kMenuFill:
            Fill();
            break;
        case kMenuFlipLeftRight:
            FlipBlock(Flip::LeftRight);
            break;
        case kMenuFlipUpsideDown:
            FlipBlock(Flip::UpsideDown);
            break;
        case kMenuTypeOver:
            SetTypeOver(!typeOver_);
            OptionsChanged();
            break;
        case kMenuTransparentSpaces:
            // Transparent spaces is a view option that changes no text, so it toggles even in a
            // read-only view.
            transparentSpaces_ = !transparentSpaces_;
            OptionsChanged();
            break;
        default:
            break;
    }
}

void ArtView::OptionsChanged() {
    if (optionsTold_) optionsTold_();
}

void ArtView::OnMouseDown(POINT at, bool extend) {
    if (::GetFocus() != box_) ::SetFocus(box_);
    // Shift-click extends to an offset within the text. A plain click may place the caret in
    // virtual space. The capture and dragging_ then let moves extend the selection.
    if (extend)
        MoveCaret(OffsetAt(at), true);
    else
        MoveCaretTo(PointAt(at));
    dragging_ = true;
    ::SetCapture(box_);
}

void ArtView::OnMouseMove(POINT at) {
    const RECT area = TextArea();
    // The area's right and bottom edges are exclusive.
    const bool outside =
        at.y < area.top || at.y >= area.bottom || at.x < area.left || at.x >= area.right;
    if (outside) {
        // Held outside the view: it scrolls toward the mouse as time goes.
        std::size_t top = topLine_;
        // One line or one cell toward the mouse per move or timer tick. ScrollTo clamps the result
        // to the range.
        if (at.y < area.top && top > 0) --top;
        if (at.y >= area.bottom) ++top;
        int left = left_;
        if (at.x < area.left) left -= cellWidth_;
        if (at.x >= area.right) left += cellWidth_;
        ScrollTo(top, std::max(left, 0));
        ::SetTimer(box_, kDragTimer, kDragScrollMs, nullptr);
    } else {
        ::KillTimer(box_, kDragTimer);
    }
    // The mouse is pulled just inside the area so the selection follows the edge: x at area.left -
    // 1 gives column 0. The max keeps the y range valid when the area has no height.
    const POINT inside{std::clamp<int>(at.x, area.left - 1, area.right),
                       std::clamp<int>(at.y, area.top, std::max(area.top, area.bottom - 1))};
    const Selection before = model_.GetSelection();
    const std::size_t to = OffsetAt(inside);
    // An unchanged end redraws nothing. Drag selections stay in the bytes and never enter virtual
    // space.
    if (to == before.end) return;
    beyond_.reset();
    model_.Select(before.start, to);
    goalX_ = -1;
    SelectionChanged(before);
    PlaceCaret();
}

void ArtView::OnWheel(int delta, bool horizontal) {
    UINT perNotch = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    // WHEEL_PAGESCROLL asks for a whole page per notch.
    if (perNotch == WHEEL_PAGESCROLL) perNotch = static_cast<UINT>(std::max(VisibleLines(), 1));
    // wheelRest_ keeps the part of a delta below one notch, so two deltas of 60 from a fine wheel
    // make one notch of 120. Division truncates toward zero, so a negative remainder is kept too.
    wheelRest_ += delta;
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    if (notches == 0) return;
    if (horizontal) {
        // Four cells per notch. Positive notches move the view toward the left.
        ScrollTo(topLine_, std::max(0, left_ - notches * cellWidth_ * 4));
        return;
    }
    // A forward turn gives positive notches, which lower topLine_ and scroll up.
    const auto lines = static_cast<std::ptrdiff_t>(notches) * static_cast<std::ptrdiff_t>(perNotch);
    const auto top = static_cast<std::ptrdiff_t>(topLine_) - lines;
    ScrollTo(static_cast<std::size_t>(std::max<std::ptrdiff_t>(top, 0)), left_);
}

void ArtView::OnScroll(int bar, int request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(box_, bar, &info);
    // Vertical positions count lines and horizontal ones count pixels, 4 cells per step. nTrackPos
    // is the live thumb position during a drag. SB_BOTTOM asks for nMax, which ScrollTo then
    // clamps to the last full page.
    const long long page = std::max<long long>(info.nPage, 1);
    const long long step = bar == SB_VERT ? 1 : cellWidth_ * 4;
    long long pos = bar == SB_VERT ? static_cast<long long>(topLine_) : left_;
    switch (request) {
        case SB_LINEUP:
            pos -= step;
            break;
        case SB_LINEDOWN:
            pos += step;
            break;
        case SB_PAGEUP:
            pos -= page;
            break;
        case SB_PAGEDOWN:
            pos += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            pos = info.nTrackPos;
            break;
        case SB_TOP:
            pos = 0;
            break;
        case SB_BOTTOM:
            pos = info.nMax;
            break;
        default:
            return;
    }
    pos = std::max<long long>(pos, 0);
    if (bar == SB_VERT)
        ScrollTo(static_cast<std::size_t>(pos), left_);
    else
        ScrollTo(topLine_, static_cast<int>(std::min<long long>(pos, INT_MAX)));
}

// With fixed cells every byte takes cellWidth_. The widest line is measured anew, and the view is
// reclamped and redrawn.
void ArtView::SetFixedCells(bool fixed) {
    fixedCells_ = fixed;
    longestStale_ = true;
    UpdateScrollBars();
    ScrollTo(topLine_, left_);
    PlaceCaret();
    ::InvalidateRect(box_, nullptr, FALSE);
}

// The line height and the average character width (the cell) come from the font's metrics. Each
// byte's width comes through the table, and a failed query uses the cell. Negative widths become
// 0. A focused caret is rebuilt at the new size.
void ArtView::SetFont(HFONT font, bool redraw) {
    font_ = font;
    HDC dc = ::GetDC(box_);
    HGDIOBJ old =
        ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    lineHeight_ = std::max<int>(metrics.tmHeight, 1);
    cellWidth_ = std::max<int>(metrics.tmAveCharWidth, 1);
    const auto& wide = WideOfByte();
    for (std::size_t b = 0; b < 256; ++b) {
        INT width = 0;
        if (!::GetCharWidth32W(dc, wide[b], wide[b], &width)) width = cellWidth_;
        widths_[b] = std::max(width, 0);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(box_, dc);
    longestStale_ = true;
    if (focused_) {
        ::DestroyCaret();
        MakeCaret();
    }
    UpdateScrollBars();
    if (redraw) ::InvalidateRect(box_, nullptr, FALSE);
}

int ArtView::WidthOf(std::string_view bytes) const {
    // The fixed-cell count is capped at INT_MAX / 64 before it is multiplied. A proportional sum
    // is built in long long and capped at INT_MAX / 2, leaving room for the cell that
    // ScrolledWidth adds.
    if (fixedCells_)
        return static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX / 64)) * cellWidth_;
    long long width = 0;
    for (char c : bytes) width += widths_[static_cast<unsigned char>(c)];
    return static_cast<int>(std::min<long long>(width, INT_MAX / 2));
}

// Cached widest line in pixels. A stale cache costs a scan of every line.
int ArtView::LongestWidth() {
    if (longestStale_) {
        longest_ = 0;
        for (std::size_t line = 0; line < model_.LineCount(); ++line)
            longest_ = std::max(longest_, WidthOf(model_.Line(line)));
        longestStale_ = false;
    }
    return longest_;
}

int ArtView::XOf(std::size_t offset) const {
    const std::size_t start = model_.LineStart(model_.LineOf(offset));
    // The pixel x of an offset, measured from the start of its line.
    return WidthOf(std::string_view(model_.Text()).substr(start, offset - start));
}

std::size_t ArtView::OffsetAt(POINT at) const {
    const RECT area = TextArea();
    // The row rounds toward minus infinity, so any point above the area gives row -1 or less. For
    // example, a line height of 16 and a point 5 pixels above gives -1 - 4/16 = -1. The line is
    // then clamped to the existing ones.
    const int row = (at.y - area.top) >= 0 ? (at.y - area.top) / lineHeight_
                                           : -1 - (area.top - at.y - 1) / lineHeight_;
    const auto wanted = static_cast<long long>(topLine_) + row;
    const auto line = static_cast<std::size_t>(
        std::clamp<long long>(wanted, 0, static_cast<long long>(model_.LineCount()) - 1));
    const std::string_view bytes = model_.Line(line);
    const long long x = static_cast<long long>(at.x) - area.left + left_;
    std::size_t column = 0;
    long long edge = 0;
    while (column < bytes.size()) {
        const int w = CharWidth(static_cast<unsigned char>(bytes[column]));
        // The boundary nearest the point wins: a character is passed once x reaches its middle.
        // With 8-pixel characters, x = 3 gives column 0 and x = 4 gives column 1.
        if (x < edge + (w + 1) / 2) break;
        edge += w;
        ++column;
    }
    return model_.LineStart(line) + column;
}

ArtPoint ArtView::PointAt(POINT at) const {
    const RECT area = TextArea();
    // Points above the area take row 0, and rows below the last line are kept, so the result may
    // lie in virtual space, with columns past the bytes counted in spaces.
    const int row = std::max<int>((at.y - area.top) / lineHeight_, 0);
    const std::size_t line = topLine_ + static_cast<std::size_t>(row);
    return {line, ColumnAtX(line, static_cast<long long>(at.x) - area.left + left_, true)};
}

std::size_t ArtView::ColumnAtX(std::size_t line, long long x, bool pastEnd) const {
    const std::string_view bytes =
        line < model_.LineCount() ? model_.Line(line) : std::string_view();
    std::size_t column = 0;
    long long edge = 0;
    for (;; ++column) {
        // Past the bytes each column is one space wide. A width of zero or less stops the loop,
        // which otherwise could not end when pastEnd is set.
        if (column >= bytes.size() && !pastEnd) break;
        const int w = column < bytes.size() ? CharWidth(static_cast<unsigned char>(bytes[column]))
                                            : CharWidth(' ');
        if (w <= 0 || x < edge + (w + 1) / 2) break;
        edge += w;
    }
    return column;
}

int ArtView::XOfPoint(ArtPoint point) const {
    const std::string_view bytes =
        point.line < model_.LineCount() ? model_.Line(point.line) : std::string_view();
    const std::size_t inside = std::min(point.column, bytes.size());
    const long long beyond = static_cast<long long>(point.column - inside) * CharWidth(' ');
    return static_cast<int>(
        std::min<long long>(WidthOf(bytes.substr(0, inside)) + beyond, INT_MAX / 2));
}

RECT ArtView::TextArea() const {
    RECT client{};
    ::GetClientRect(box_, &client);
    client.left += 1;  // a pixel of margin, as the stock control has
    return client;
}

int ArtView::VisibleLines() const {
    const RECT area = TextArea();
    // At least 1, so paging and scroll sums never see zero.
    return std::max<int>((area.bottom - area.top) / lineHeight_, 1);
}

std::size_t ArtView::ScrolledLines() const {
    // A virtual caret below the art stretches the scroll range down to its line.
    return std::max(model_.LineCount(), beyond_ ? beyond_->line + 1 : 0);
}

int ArtView::ScrolledWidth() {
    // One extra cell lets the caret at the end of the widest line, or just past it, be scrolled
    // into view.
    return std::max(LongestWidth(), beyond_ ? XOfPoint(*beyond_) : 0) + cellWidth_;
}

void ArtView::ScrollTo(std::size_t topLine, int left) {
    const auto visible = static_cast<std::size_t>(VisibleLines());
    const std::size_t lines = ScrolledLines();
    // The last line may sit at the bottom of the view but no lower. With 100 lines and 30 visible,
    // the top is at most 70. An unchanged position redraws nothing.
    const std::size_t lastTop = lines > visible ? lines - visible : 0;
    topLine = std::min(topLine, lastTop);
    const RECT area = TextArea();
    const int most = std::max(0, ScrolledWidth() - static_cast<int>(area.right - area.left));
    left = std::clamp(left, 0, most);
    if (topLine == topLine_ && left == left_) return;
    topLine_ = topLine;
    left_ = left;
    UpdateScrollBars();
    PlaceCaret();
    ::InvalidateRect(box_, nullptr, FALSE);
}

void ArtView::RevealCaret() {
    const ArtPoint caret = beyond_ ? *beyond_ : model_.PointOf(model_.Caret());
    const std::size_t line = caret.line;
    const auto visible = static_cast<std::size_t>(VisibleLines());
    std::size_t top = topLine_;
    if (line < top) top = line;
    // The view scrolls just enough rows to show the caret's line. Across, a caret off the left
    // lands a quarter of the width in, and one off the right lands at three quarters, so the view
    // jumps rather than creeps.
    if (line >= top + visible) top = line - visible + 1;
    const RECT area = TextArea();
    const int width = area.right - area.left;
    const int x = XOfPoint(caret);
    int left = left_;
    if (x < left) left = std::max(0, x - width / 4);
    if (x >= left + width - 1) left = x - width * 3 / 4;
    ScrollTo(top, left);
    UpdateScrollBars();  // the caret below or past the art widens the range
    PlaceCaret();
}

void ArtView::SetTypeOver(bool typeOver) {
    if (typeOver == typeOver_) return;
    typeOver_ = typeOver;
    if (focused_) {
        ::DestroyCaret();
        MakeCaret();
    }
}

void ArtView::MakeCaret() {
    ::CreateCaret(box_, nullptr, typeOver_ ? std::max(cellWidth_, 2) : 1, lineHeight_);
    PlaceCaret();
    ::ShowCaret(box_);
}

void ArtView::PlaceCaret() {
    // Only a focused view owns the caret.
    if (!focused_) return;
    const ArtPoint caret = CaretPoint();
    const RECT area = TextArea();
    const long long row = static_cast<long long>(caret.line) - static_cast<long long>(topLine_);
    // Far-off positions are clamped to values SetCaretPos accepts while staying out of sight.
    const long long y = std::clamp<long long>(row * lineHeight_, -lineHeight_ * 2, 32000);
    ::SetCaretPos(std::clamp(XOfPoint(caret) - left_ + static_cast<int>(area.left), -10, 32000),
                  static_cast<int>(y));
}

void ArtView::UpdateScrollBars() {
    const RECT area = TextArea();
    // nMax is the last index, lines - 1, with a page of the visible lines, so the thumb reaches
    // the last page. The horizontal range is in pixels.
    const ScrollState wanted{
        static_cast<int>(std::min<std::size_t>(ScrolledLines() - 1, INT_MAX)),
        VisibleLines(),
        static_cast<int>(std::min<std::size_t>(topLine_, INT_MAX)),
        ScrolledWidth(),
        std::max<int>(area.right - area.left, 1),
        left_,
    };
    // Setting a scroll bar draws it at once, which costs more than drawing
    // the lines: each bar is set only when it changes.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_DISABLENOSCROLL greys a bar rather than hiding it when nothing scrolls, so the client
    // area does not change size as the text does.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if (wanted.lines != scrollState_.lines || wanted.page != scrollState_.page ||
        wanted.top != scrollState_.top) {
        info.nMax = wanted.lines;
        info.nPage = static_cast<UINT>(wanted.page);
        info.nPos = wanted.top;
        ::SetScrollInfo(box_, SB_VERT, &info, TRUE);
    }
    if (wanted.width != scrollState_.width || wanted.view != scrollState_.view ||
        wanted.left != scrollState_.left) {
        info.nMax = wanted.width;
        info.nPage = static_cast<UINT>(wanted.view);
        info.nPos = wanted.left;
        ::SetScrollInfo(box_, SB_HORZ, &info, TRUE);
    }
    scrollState_ = wanted;
}

void ArtView::InvalidateLines(std::size_t first, std::size_t last) {
    // Changes above the view and rows below its bottom need no redraw. top is the first dirty
    // row's y.
    if (last < topLine_) return;
    const RECT area = TextArea();
    const long long top =
        (static_cast<long long>(std::max(first, topLine_)) - static_cast<long long>(topLine_)) *
        lineHeight_;
    if (top >= area.bottom) return;
    // `last` may stand for "to the end" (SIZE_MAX / 2): count no more rows
    // than the view shows, so the product cannot overflow.
    const std::size_t shownRows = static_cast<std::size_t>(area.bottom / lineHeight_) + 1;
    const long long bottom =
        (static_cast<long long>(std::min(last - topLine_, shownRows)) + 1) * lineHeight_;
    RECT dirty{0, static_cast<LONG>(top), area.right,
               static_cast<LONG>(std::min<long long>(bottom, area.bottom))};
    ::InvalidateRect(box_, &dirty, FALSE);
}

void ArtView::SelectionChanged(Selection before) {
    const Selection now = model_.GetSelection();
    if (now == before) return;
    // The span covering both the old and the new selection redraws, whole lines at a time.
    const std::size_t low = std::min({before.start, before.end, now.start, now.end});
    const std::size_t high = std::max({before.start, before.end, now.start, now.end});
    InvalidateLines(model_.LineOf(std::min(low, model_.Size())),
                    model_.LineOf(std::min(high, model_.Size())));
}

void ArtView::Changed(const ArtChange& change, bool wholeView) {
    beyond_.reset();  // the model's caret is where the edit left it
    // The lines from the change's start to the end of the inserted bytes.
    const std::size_t first = model_.LineOf(change.at);
    const std::size_t last = model_.LineOf(change.at + change.inserted);
    if (change.removed + change.inserted > kRemeasureBytes) {
        longestStale_ = true;
    } else if (!longestStale_) {
        // Small edits only widen the known extent; a large one measures anew.
        for (std::size_t line = first; line <= last; ++line)
            longest_ = std::max(longest_, WidthOf(model_.Line(line)));
    }
    goalX_ = -1;
    modified_ = true;
    UpdateScrollBars();
    RevealCaret();
    // When the byte count or the line count may have changed, everything from the first line down
    // redraws. A same-size edit within one line, such as typing over one byte, redraws that line
    // only.
    if (wholeView || change.removed != change.inserted || first != last)
        InvalidateLines(first, SIZE_MAX / 2);
    else
        InvalidateLines(first, last);
    if (wholeView) ::InvalidateRect(box_, nullptr, FALSE);
    // EN_CHANGE reaches the parent through WM_COMMAND, as an edit control's does.
    Notify(EN_CHANGE);
}

void ArtView::Notify(WORD code) {
    // The notice carries the control's dialog id and window, and is dropped when there is no
    // parent.
    const HWND parent = ::GetParent(box_);
    if (!parent) return;
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box_), code),
                   reinterpret_cast<LPARAM>(box_));
}

void ArtView::Paint(HDC target, const RECT& dirty) {
    RECT client{};
    ::GetClientRect(box_, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    // The back buffer only grows. It is kept between paints and freed on WM_NCDESTROY.
    if (!back_ || backSize_.cx < client.right || backSize_.cy < client.bottom) {
        if (back_) ::DeleteObject(back_);
        back_ = ::CreateCompatibleBitmap(target, client.right, client.bottom);
        backSize_ = {client.right, client.bottom};
    }
    HDC dc = ::CreateCompatibleDC(target);
    HGDIOBJ oldBitmap = ::SelectObject(dc, back_);
    HGDIOBJ oldFont =
        ::SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : ::GetStockObject(SYSTEM_FONT));
    const COLORREF paper = RGB(0xFF, 0xFF, 0xFF), ink = RGB(0, 0, 0);
    const COLORREF markPaper = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF markInk = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    ::SetBkColor(dc, paper);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &dirty, nullptr, 0, nullptr);

    const RECT area = TextArea();
    const auto& wide = WideOfByte();
    const std::size_t low = model_.SelectionLow(), high = model_.SelectionHigh();
    // Only the rows that the dirty rectangle touches are drawn.
    const std::size_t firstRow = static_cast<std::size_t>(std::max<LONG>(dirty.top, 0)) /
                                 static_cast<std::size_t>(lineHeight_);
    const std::size_t lastRow = static_cast<std::size_t>(std::max<LONG>(dirty.bottom - 1, 0)) /
                                static_cast<std::size_t>(lineHeight_);
    for (std::size_t row = firstRow; row <= lastRow; ++row) {
        const std::size_t line = topLine_ + row;
        if (line >= model_.LineCount()) break;
        const int y = static_cast<int>(row) * lineHeight_;
        const std::size_t start = model_.LineStart(line);
        const std::string_view bytes = model_.Line(line);
        // The bytes in sight: from the first that reaches into the view to
        // the first past its right edge.
        int x = area.left - left_;
        std::size_t from = 0;
        // With fixed cells the first visible byte comes from one division. Proportional widths are
        // walked byte by byte until a byte reaches into the view.
        if (fixedCells_) {
            from =
                std::min<std::size_t>(static_cast<std::size_t>(left_ / cellWidth_), bytes.size());
            x += static_cast<int>(from) * cellWidth_;
        } else {
            while (from < bytes.size() &&
                   x + CharWidth(static_cast<unsigned char>(bytes[from])) <= area.left)
                x += CharWidth(static_cast<unsigned char>(bytes[from++]));
        }
        std::size_t to = from;
        int end = x;
        // Bytes are taken until the run passes the dirty area's right edge.
        while (to < bytes.size() && end < dirty.right)
            end += CharWidth(static_cast<unsigned char>(bytes[to++]));
        // Up to three runs: before, in and after the selection.
        const std::size_t markFrom = std::clamp(low, start + from, start + to) - start;
        // Clamping the selection into the visible bytes gives the run bounds. For example, with a
        // line start of 100, visible bytes 0..10 and a selection of 95..104, the bounds are 0, 0,
        // 4 and 10: an empty first run is skipped, 0..4 is marked and 4..10 is plain.
        const std::size_t markTo = std::clamp(high, start + from, start + to) - start;
        const std::size_t bounds[4] = {from, markFrom, markTo, to};
        int runX = x;
        for (int run = 0; run < 3; ++run) {
            const std::size_t a = bounds[run], b = bounds[run + 1];
            if (a >= b) continue;
            // glyphs_ and advances_ are members reused across runs. Each character is given its
            // advance from widths_, so the drawing matches the widths the hit tests use.
            glyphs_.resize(b - a);
            advances_.resize(b - a);
            int runWidth = 0;
            for (std::size_t i = a; i < b; ++i) {
                const auto byte = static_cast<unsigned char>(bytes[i]);
                glyphs_[i - a] = wide[byte];
                advances_[i - a] = CharWidth(byte);
                runWidth += advances_[i - a];
            }
            const bool marked = run == 1;
            ::SetBkColor(dc, marked ? markPaper : paper);
            ::SetTextColor(dc, marked ? markInk : ink);
            const RECT box{runX, y, runX + runWidth, y + lineHeight_};
            ::ExtTextOutW(dc, runX, y, ETO_OPAQUE | ETO_CLIPPED, &box, glyphs_.data(),
                          static_cast<UINT>(glyphs_.size()), advances_.data());
            runX += runWidth;
        }
        // A selected line end shows as a selected space after the line.
        const std::size_t lineEnd = start + bytes.size();
        // A selection that runs over the line break shows as a marked space after the last byte.
        // It is drawn only when the line's bytes are drawn to their end.
        if (low <= lineEnd && high > lineEnd && to == bytes.size()) {
            ::SetBkColor(dc, markPaper);
            const RECT box{end, y, end + CharWidth(' '), y + lineHeight_};
            ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
        }
    }
    if (blockShown_) {
        // The block, inverted, on every line in sight (past the art's lines too).
        const ArtBlock block = Block();
        // The block is inverted after the text and the selection are drawn. It is at least one
        // pixel wide, so a block of zero width still shows.
        for (std::size_t row = firstRow; row <= lastRow; ++row) {
            const std::size_t line = topLine_ + row;
            if (line < block.top || line >= block.bottom) continue;
            const int y = static_cast<int>(row) * lineHeight_;
            const int from = XOfPoint({line, block.left}) - left_ + static_cast<int>(area.left);
            const int to = XOfPoint({line, block.right}) - left_ + static_cast<int>(area.left);
            const RECT box{from, y, std::max(to, from + 1), y + lineHeight_};
            ::InvertRect(dc, &box);
        }
    }
    ::BitBlt(target, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top, dc,
             dirty.left, dirty.top, SRCCOPY);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBitmap);
    ::DeleteDC(dc);
}

}  // namespace qv
