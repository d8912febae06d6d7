// The art view's keys and mouse: typing, moving the caret, selecting with
// the mouse and by keys, blocks (Alt+drag, Alt+Shift+arrows, dragging a
// block), the wheel and the scroll bars. The edit commands' keys come from
// their table (edit_commands.h).
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "artview/art_view.h"
#include "artview/view_support.h"

namespace qv {

using view::Held;
using view::Now;

// Key messages are tried first; whatever they leave unanswered goes to the mouse handler, and
// nullopt lets default handling run.
std::optional<LRESULT> ArtView::OnInput(UINT message, WPARAM wParam, LPARAM lParam) {
    if (std::optional<LRESULT> answer = OnKeyMessage(message, wParam)) return answer;
    return OnMouseMessage(message, wParam, lParam);
}

std::optional<LRESULT> ArtView::OnKeyMessage(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Asking for characters and arrows keeps a dialog's navigation from taking them.
            return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
        case WM_KEYDOWN:
            OnKeyDown(wParam);
            return 0;
        // Only Alt+Shift+arrows are handled here. keepAltUp_ makes the following Alt release get
        // swallowed, and any other Alt key goes on to default handling.
        case WM_SYSKEYDOWN:
            if (Held(VK_SHIFT) &&
                (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN)) {
                OnBlockKey(wParam);
                keepAltUp_ = true;
                return 0;
            }
            return std::nullopt;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // Alt released after selecting a block: kept from the menu bar,
            // which would otherwise take the keys that follow (Wine sends
            // it as either message).
            if (wParam == VK_MENU && keepAltUp_) {
                keepAltUp_ = false;
                return 0;
            }
            return std::nullopt;
        case WM_CHAR:
        case WM_IME_CHAR:
            OnChar(static_cast<wchar_t>(wParam));
            return 0;
        default:
            return std::nullopt;
    }
}

std::optional<LRESULT> ArtView::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(at, wParam);
            return 0;
        case WM_LBUTTONDBLCLK:
            OnDoubleClick(at);
            return 0;
        case WM_MOUSEMOVE:
            // A stream-selection drag and an Alt block drag are followed separately; the block
            // drag only moves the block's caret.
            if (dragging_) OnMouseMove(at);
            if (blockDragging_) ShowBlock(blockAnchor_, PointAt(at));
            return 0;
        case WM_LBUTTONUP:
            OnLeftButtonUp(at);
            return 0;
        case WM_CAPTURECHANGED:
            // Losing capture (on button release or otherwise) ends every kind of drag and stops
            // the scroll timer, so no handler is left running.
            dragging_ = blockDragging_ = blockMoving_ = false;
            ::KillTimer(box_, view::kDragTimer);
            return 0;
        case WM_TIMER:
            if (wParam == view::kDragTimer && dragging_) OnDragTimer();
            return 0;
        case WM_MOUSEWHEEL:
            if (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL)
                OnZoomWheel(GET_WHEEL_DELTA_WPARAM(wParam));
            else
                OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), Held(VK_SHIFT));
            return 0;
        case WM_MOUSEHWHEEL:
            // The horizontal wheel's delta is negated because OnWheel subtracts notches from
            // left_, and a positive tilt should scroll right.
            OnWheel(-GET_WHEEL_DELTA_WPARAM(wParam), true);
            return 0;
        case WM_VSCROLL:
            OnScroll(SB_VERT, LOWORD(wParam));
            return 0;
        case WM_HSCROLL:
            OnScroll(SB_HORZ, LOWORD(wParam));
            return 0;
        default:
            return std::nullopt;
    }
}

void ArtView::OnChar(wchar_t c) {
    constexpr wchar_t kCtrlBackspace = 0x7F;
    // A high surrogate is held back until the next character. A low one after it types the pair,
    // while a lone half of either kind is typed on its own.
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
    // Edit command characters come before typing, so their control codes never reach the art.
    if (const EditCommandSpec* command = FindEditChar(c, Held(VK_SHIFT))) {
        command->run(*this);  // Ctrl+Z, Ctrl+C...: the edit commands' keys
        return;
    }
    switch (c) {
        case L'\b':
            OnBackspace();
            return;
        case kCtrlBackspace:
            OnControlBackspace();
            return;
        case L'\r':
            // A new line ends as the art's lines do (CR LF, LF or CR).
            TypeBytes(std::string(model_.NewLineBreak()));
            return;
        default:
            break;
    }
    // Tab is the one control character that is typed.
    if (c < 0x20 && c != L'\t') return;  // other control keys type nothing
    TypeBytes(ArtFromSystem(std::wstring_view(&c, 1)));
}

// The order decides what Backspace means: a shown block is cleared, a caret past the text only
// moves left, type-over blanks a byte, and only otherwise is a byte deleted.
void ArtView::OnBackspace() {
    if (Refused()) return;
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
        if (at.column == 0) return;
        // When BlankLeft finds no byte to blank, the caret still steps one byte left, as a
        // Backspace does.
        if (const auto change = BlankLeft(model_, at, Now())) {
            Changed(*change, false);
        } else {
            MoveCaret(model_.Caret() - 1, false);
        }
        return;
    }
    if (const auto change = model_.DeleteBackward(Now())) Changed(*change, false);
}

void ArtView::OnControlBackspace() {
    if (Refused()) return;
    // Without a selection, the span back to the word's start is selected so that DeleteBackward
    // removes it as one change.
    if (!model_.HasSelection()) {
        const std::size_t caret = model_.Caret();
        model_.Select(caret, model_.WordLeft(caret));
    }
    if (const auto change = model_.DeleteBackward(Now())) Changed(*change, false);
}

void ArtView::OnKeyDown(WPARAM key) {
    const bool shift = Held(VK_SHIFT), control = Held(VK_CONTROL);
    if (const EditCommandSpec* command = FindEditKey(static_cast<UINT>(key), control, shift)) {
        command->run(*this);  // Ins, Ctrl+Ins, Shift+Ins, Shift+Del, the zoom keys
        // A key that ran a command types nothing: the character the system
        // made of it (Ctrl and the keypad's + or -) waits in the queue.
        MSG typed{};
        ::PeekMessageW(&typed, box_, WM_CHAR, WM_CHAR, PM_REMOVE);
        return;
    }
    switch (key) {
        case VK_LEFT:
            OnLeftKey(shift, control);
            break;
        case VK_RIGHT:
            OnRightKey(shift, control);
            break;
        case VK_UP:
            MoveVertically(-1, shift);
            break;
        case VK_DOWN:
            MoveVertically(1, shift);
            break;
        case VK_PRIOR:
        case VK_NEXT:
            OnPageKey(key, shift);
            break;
        case VK_HOME:
        case VK_END:
            OnHomeOrEnd(key, shift, control);
            break;
        case VK_DELETE:
            OnDeleteKey(control);
            break;
        default:
            break;
    }
}

void ArtView::OnLeftKey(bool shift, bool control) {
    const std::size_t caret = model_.Caret();
    // A caret past the text moves by column and stops at column 0. An unextended move with a
    // selection collapses it to its low end, and otherwise the caret steps by byte or word, with
    // Shift extending.
    if (beyond_ && !shift && !control) {
        if (beyond_->column > 0) MoveCaretTo({beyond_->line, beyond_->column - 1});
    } else if (!shift && model_.HasSelection() && !control) {
        MoveCaret(model_.SelectionLow(), false);
    } else {
        MoveCaret(control ? model_.WordLeft(caret) : model_.StepLeft(caret), shift);
    }
}

void ArtView::OnRightKey(bool shift, bool control) {
    const std::size_t caret = model_.Caret();
    if (!shift && model_.HasSelection() && !control) {
        MoveCaret(model_.SelectionHigh(), false);
    } else if (!shift && !control && (beyond_ || caret == model_.LineEnd(model_.LineOf(caret)))) {
        // At a line's end the caret goes on past it.
        const ArtPoint at = CaretPoint();
        MoveCaretTo({at.line, at.column + 1});
    } else {
        MoveCaret(control ? model_.WordRight(caret) : model_.StepRight(caret), shift);
    }
}

void ArtView::OnPageKey(WPARAM key, bool shift) {
    // One line of overlap is kept between pages: with 20 visible lines a page is 19, and it is
    // never less than 1. The caret moves by as many lines as the view scrolls.
    const auto page = static_cast<std::ptrdiff_t>(std::max(VisibleLines() - 1, 1));
    const std::ptrdiff_t lines = key == VK_NEXT ? page : -page;
    const auto top = static_cast<std::ptrdiff_t>(topLine_) + lines;
    ScrollTo(static_cast<std::size_t>(std::max<std::ptrdiff_t>(top, 0)), left_);
    MoveVertically(lines, shift);
}

void ArtView::OnHomeOrEnd(WPARAM key, bool shift, bool control) {
    const std::size_t caret = model_.Caret();
    // A caret past the text jumps to its own line's start or end. Below the last line, Line() is
    // not read and both keys give column 0.
    if (beyond_ && !shift && !control) {
        // The line's own bytes: its start or end (below the last line, both
        // are its first column).
        const std::size_t line = beyond_->line;
        MoveCaretTo(
            {line, key == VK_END && line < model_.LineCount() ? model_.Line(line).size() : 0});
    } else if (key == VK_HOME) {
        MoveCaret(control ? 0 : model_.LineStart(model_.LineOf(caret)), shift);
    } else {
        MoveCaret(control ? model_.Size() : model_.LineEnd(model_.LineOf(caret)), shift);
    }
}

// Del (Shift+Del cuts: an edit command).
void ArtView::OnDeleteKey(bool control) {
    // A shown block takes Del as a clear, as Backspace does.
    if (blockShown_) {
        Clear();
    } else if (beyond_ && !control) {
        // Past the end the next line joins this one at the caret.
        if (Refused()) return;
        if (const auto change = DeleteAt(model_, *beyond_, Now())) Changed(*change, false);
    } else if (!Refused()) {
        const std::size_t caret = model_.Caret();
        // Ctrl+Del without a selection first selects up to the next word, so the whole word goes
        // in one change.
        if (control && !model_.HasSelection()) model_.Select(caret, model_.WordRight(caret));
        if (const auto change = model_.DeleteForward(Now())) Changed(*change, false);
    }
}

void ArtView::OnLeftButtonDown(POINT at, WPARAM buttons) {
    // Alt+press starts a block at that point, and keepAltUp_ keeps the coming Alt release from
    // opening the menu bar.
    if (Held(VK_MENU)) {  // Alt+drag: a block
        if (::GetFocus() != box_) ::SetFocus(box_);
        const ArtPoint point = PointAt(at);
        ShowBlock(point, point);
        blockDragging_ = keepAltUp_ = true;
        ::SetCapture(box_);
        return;
    }
    if (blockShown_ && !ReadOnly()) {
        const ArtPoint point = PointAt(at);
        const ArtBlock block = Block();
        // The press is tested against the block's half-open bounds, so the right column and the
        // bottom line lie outside it.
        if (point.line >= block.top && point.line < block.bottom && point.column >= block.left &&
            point.column < block.right) {
            moveFrom_ = point;
            blockMoving_ = true;
            ::SetCapture(box_);
            return;
        }
    }
    // A press anywhere else drops the block and starts a stream selection, which Shift (from the
    // message or the keyboard) extends.
    DropBlock();
    OnMouseDown(at, (buttons & MK_SHIFT) != 0 || Held(VK_SHIFT));
}

void ArtView::OnDoubleClick(POINT at) {
    beyond_.reset();
    const Selection before = model_.GetSelection();
    const auto [from, to] = model_.WordAround(OffsetAt(at));
    model_.Select(from, to);
    SelectionChanged(before);
    RevealCaret();
}

void ArtView::OnLeftButtonUp(POINT at) {
    // A block move takes effect only on release, and Ctrl held at that moment makes it a copy.
    // Releasing capture then clears the drag flags through WM_CAPTURECHANGED.
    if (blockMoving_) OnBlockMoved(at, Held(VK_CONTROL));
    if (dragging_ || blockDragging_ || blockMoving_) ::ReleaseCapture();
}

void ArtView::OnDragTimer() {
    // While the mouse holds still outside the view, the timer replays the last move at the current
    // cursor position so the scrolling continues.
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(box_, &at);
    OnMouseMove(at);
}

void ArtView::OnMouseDown(POINT at, bool extend) {
    if (::GetFocus() != box_) ::SetFocus(box_);
    if (extend)
        MoveCaret(OffsetAt(at), true);
    else
        MoveCaretTo(PointAt(at));
    dragging_ = true;
    ::SetCapture(box_);
}

void ArtView::OnMouseMove(POINT at) {
    const RECT area = TextArea();
    const bool outside =
        at.y < area.top || at.y >= area.bottom || at.x < area.left || at.x >= area.right;
    if (outside) {
        // Held outside the view: it scrolls toward the mouse as time goes.
        std::size_t top = topLine_;
        if (at.y < area.top && top > 0) --top;
        if (at.y >= area.bottom) ++top;
        int left = left_;
        if (at.x < area.left) left -= layout_.CellWidth();
        if (at.x >= area.right) left += layout_.CellWidth();
        ScrollTo(top, std::max(left, 0));
        ::SetTimer(box_, view::kDragTimer, view::kDragScrollMs, nullptr);
    } else {
        ::KillTimer(box_, view::kDragTimer);
    }
    // The point is clamped to the text area before hit-testing: x may be one pixel left of it or
    // at its right edge, and y is kept within its rows.
    const POINT inside{std::clamp<int>(at.x, area.left - 1, area.right),
                       std::clamp<int>(at.y, area.top, std::max(area.top, area.bottom - 1))};
    const Selection before = model_.GetSelection();
    const std::size_t to = OffsetAt(inside);
    // An unchanged selection end needs no repaint or notification.
    if (to == before.end) return;
    beyond_.reset();
    model_.Select(before.start, to);
    goalColumn_.reset();
    SelectionChanged(before);
    PlaceCaret();
}

void ArtView::OnWheel(int delta, bool horizontal) {
    UINT perNotch = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    if (perNotch == WHEEL_PAGESCROLL) perNotch = static_cast<UINT>(std::max(VisibleLines(), 1));
    // Partial deltas from fine-grained wheels add up in wheelRest_ until they make whole notches.
    // Division truncates toward zero, so -150 gives -1 notch and leaves -30 for the next event.
    wheelRest_ += delta;
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    if (notches == 0) return;
    if (horizontal) {
        // Sideways, each notch moves the view four cells.
        ScrollTo(topLine_, std::max(0, left_ - notches * layout_.CellWidth() * 4));
        return;
    }
    // Lines scrolled per notch follow the system setting (3 if it cannot be read); a page setting
    // means a screenful.
    const auto lines = static_cast<std::ptrdiff_t>(notches) * static_cast<std::ptrdiff_t>(perNotch);
    const auto top = static_cast<std::ptrdiff_t>(topLine_) - lines;
    ScrollTo(static_cast<std::size_t>(std::max<std::ptrdiff_t>(top, 0)), left_);
}

// Ctrl+wheel: a step of zoom for each notch, away from the user in.
void ArtView::OnZoomWheel(int delta) {
    // Each whole notch is one zoom step, and leftover delta waits for the next event; positive
    // deltas zoom in.
    zoomWheelRest_ += delta;
    int zoom = zoom_;
    for (; zoomWheelRest_ >= WHEEL_DELTA; zoomWheelRest_ -= WHEEL_DELTA) zoom = ZoomedIn(zoom);
    for (; zoomWheelRest_ <= -WHEEL_DELTA; zoomWheelRest_ += WHEEL_DELTA) zoom = ZoomedOut(zoom);
    ChangeZoom(zoom);
}

void ArtView::OnScroll(int bar, int request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ::GetScrollInfo(box_, bar, &info);
    const long long page = std::max<long long>(info.nPage, 1);
    // The vertical bar works in lines and the horizontal one in pixels of left_, where a step is
    // four cells and a page is the bar's page size (at least 1).
    const long long step = bar == SB_VERT ? 1 : layout_.CellWidth() * 4;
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
    // Negative positions clamp to 0, and the horizontal one is also kept within int.
    pos = std::max<long long>(pos, 0);
    if (bar == SB_VERT)
        ScrollTo(static_cast<std::size_t>(pos), left_);
    else
        ScrollTo(topLine_, static_cast<int>(std::min<long long>(pos, INT_MAX)));
}

}  // namespace qv
