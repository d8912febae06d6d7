// The art view to its parent as a multi-line edit control: the text in and
// out as UTF-16, the selection, the lines, undo, read-only, modified, the
// clipboard and the font, in the messages of a stock edit control.
#include <algorithm>

#include "artview/art_view.h"

namespace qv {

// The three handlers are tried in turn. A nullopt from all of them is passed back, meaning the
// message is not one of these edit messages.
std::optional<LRESULT> ArtView::OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (std::optional<LRESULT> answer = OnTextMessage(message, wParam, lParam)) return answer;
    if (std::optional<LRESULT> answer = OnLineMessage(message, wParam, lParam)) return answer;
    return OnStateMessage(message, wParam, lParam);
}

// The text, the selection's text, the clipboard and the font.
std::optional<LRESULT> ArtView::OnTextMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The text of WM_SETTEXT and EM_REPLACESEL (null: none).
    const auto in = [lParam] {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        return text ? std::wstring_view(text) : std::wstring_view();
    };
    switch (message) {
        case WM_GETTEXT:
            // wParam is the buffer's size in wide characters, counting the terminator.
            return CopyTextOut(wParam, reinterpret_cast<wchar_t*>(lParam));
        case WM_GETTEXTLENGTH:
            // The length counts the bytes of the model text; CopyTextOut writes one wide character
            // per byte, so the two agree.
            return static_cast<LRESULT>(model_.Size());
        case WM_SETTEXT:
            ReplaceAll(ArtFromSystem(in()));
            modified_ = false;  // as an edit control: the text set is the unmodified one
            return TRUE;
        case EM_REPLACESEL:
            ReplaceSelection(ArtFromSystem(in()));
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
            // LOWORD(lParam) is the redraw flag.
            SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(givenFont_);
        default:
            return std::nullopt;
    }
}

// The lines and where they are.
std::optional<LRESULT> ArtView::OnLineMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(model_.LineCount());
        case EM_LINEFROMCHAR:
            // A wParam that is negative as an int asks for the line of the selection's low end. An
            // offset past the end is clamped to the text size.
            return static_cast<LRESULT>(model_.LineOf(
                static_cast<int>(wParam) < 0 ? model_.SelectionLow()
                                             : std::min<std::size_t>(wParam, model_.Size())));
        case EM_LINEINDEX: {
            // A negative wParam means the caret's line. A line number past the last one gives -1.
            const std::size_t line =
                static_cast<int>(wParam) < 0 ? model_.LineOf(model_.Caret()) : wParam;
            return line < model_.LineCount() ? static_cast<LRESULT>(model_.LineStart(line)) : -1;
        }
        case EM_LINELENGTH: {
            // wParam is a character offset, and the answer is the length of the line holding it.
            // -1 is not special here: it becomes a huge size_t, clamps to the end, and gives the
            // last line's length.
            const std::size_t line = model_.LineOf(
                std::min<std::size_t>(static_cast<std::size_t>(wParam), model_.Size()));
            return static_cast<LRESULT>(model_.Line(line).size());
        }
        case EM_POSFROMCHAR:
            // Offsets past the end are clamped, giving the position of the end of the text.
            return PositionOf(std::min<std::size_t>(wParam, model_.Size()));
        case EM_GETFIRSTVISIBLELINE:
            return static_cast<LRESULT>(topLine_);
        case EM_SCROLLCARET:
            RevealCaret();
            return TRUE;
        default:
            return std::nullopt;
    }
}

// The selection, undo, read-only and modified.
std::optional<LRESULT> ArtView::OnStateMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case EM_GETSEL: {
            const auto low = static_cast<DWORD>(model_.SelectionLow());
            const auto high = static_cast<DWORD>(model_.SelectionHigh());
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = low;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = high;
            // Both ends are packed into 16-bit halves. When the high end exceeds 0xFFFF they
            // cannot fit, so -1 is returned and only the DWORD pointers carry the true values.
            return high > 0xFFFF ? -1 : MAKELRESULT(low, high);
        }
        case EM_SETSEL:
            // The casts to int let a caller's -1 reach SetSelection's negative checks.
            SetSelection(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_UNDO:
            // Unlike EM_UNDO, WM_UNDO is turned away with FALSE when Refused() is true.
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
            const LONG style = ::GetWindowLongW(box_, GWL_STYLE);
            ::SetWindowLongW(box_, GWL_STYLE, wParam ? style | ES_READONLY : style & ~ES_READONLY);
            return TRUE;
        }
        case EM_SETLIMITTEXT:
            // The limit is accepted and ignored.
            return 0;
        case EM_GETMODIFY:
            return modified_ ? TRUE : FALSE;
        case EM_SETMODIFY:
            modified_ = wParam != 0;
            return 0;
        default:
            return std::nullopt;
    }
}

LRESULT ArtView::CopyTextOut(std::size_t room, wchar_t* out) const {
    if (room == 0 || out == nullptr) return 0;
    const std::string& art = model_.Text();
    // room counts the terminator, so at most room - 1 characters are copied. For example, room 5
    // with 10 bytes of art copies 4 characters, writes L'\0' at out[4] and returns 4.
    const std::size_t count = std::min<std::size_t>(art.size(), room - 1);
    const auto& wide = WideOfByte();
    // Each byte is widened through WideOfByte's table, indexed by the byte as unsigned char.
    for (std::size_t i = 0; i < count; ++i) out[i] = wide[static_cast<unsigned char>(art[i])];
    out[count] = L'\0';
    return static_cast<LRESULT>(count);
}

void ArtView::SetSelection(int start, int end) {
    // Any block and beyond_ are dropped first, and the change is then reported against the
    // selection as it was before.
    DropBlock();
    beyond_.reset();
    const Selection before = model_.GetSelection();
    // A negative start removes the selection and leaves the caret where it is. A negative end
    // selects to the end of the text, so (0, -1) selects everything.
    if (start < 0) {
        model_.Select(model_.Caret(), model_.Caret());
    } else {
        const std::size_t to = end < 0 ? model_.Size() : static_cast<std::size_t>(end);
        model_.Select(static_cast<std::size_t>(start), to);
    }
    goalColumn_.reset();
    SelectionChanged(before);
}

LRESULT ArtView::PositionOf(std::size_t offset) const {
    // row is signed because lines above topLine_ give negative rows.
    const long long row =
        static_cast<long long>(model_.LineOf(offset)) - static_cast<long long>(topLine_);
    const int x = layout_.XOf(model_, offset) - left_ + static_cast<int>(TextArea().left);
    // y is clamped to the short range before packing. For example, row 5000 at 20 pixels a line
    // gives 100000, which is sent as 32767.
    const auto y =
        static_cast<int>(std::clamp<long long>(row * layout_.LineHeight(), -32768, 32767));
    // x is clamped the same way, and both go through short so that negative coordinates keep their
    // sign in the 16-bit halves.
    return MAKELRESULT(static_cast<WORD>(static_cast<short>(std::clamp(x, -32768, 32767))),
                       static_cast<WORD>(static_cast<short>(y)));
}

}  // namespace qv
