#include "app/art_box.h"

#include <commctrl.h>

#include <algorithm>

#include "winui/art_codec.h"
#include "winui/text_box.h"

namespace qv {
namespace {

constexpr UINT_PTR kSubclassId = 0x5156;  // one subclass of this kind per box

bool Held(int key) {
    return ::GetKeyState(key) < 0;
}

constexpr WPARAM kCtrlY = 0x19;
constexpr WPARAM kCtrlZ = 0x1A;

}  // namespace

ArtBox::ArtBox(HWND box, std::function<void()> changed)
    : box_(box), changed_(std::move(changed)), art_(GetBoxText(box)) {
    selection_ = BoxSelection();
    ::SetWindowSubclass(box_, &ArtBox::BoxProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ArtBox::~ArtBox() {
    if (::IsWindow(box_)) ::RemoveWindowSubclass(box_, &ArtBox::BoxProc, kSubclassId);
}

LRESULT CALLBACK ArtBox::BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR self) {
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(box, &ArtBox::BoxProc, kSubclassId);
        return ::DefSubclassProc(box, message, wParam, lParam);
    }
    return reinterpret_cast<ArtBox*>(self)->Handle(message, wParam, lParam);
}

LRESULT ArtBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (showing_) return ::DefSubclassProc(box_, message, wParam, lParam);
    // A read-only box (while a filter works on the art) takes no change from
    // the user, undo and redo included.
    const bool readOnly = (::GetWindowLongW(box_, GWL_STYLE) & ES_READONLY) != 0;
    switch (message) {
        case WM_UNDO:
            return !readOnly && Undo() ? TRUE : FALSE;
        case EM_UNDO:
            return Undo() ? TRUE : FALSE;
        case EM_CANUNDO:
            return history_.CanUndo() ? TRUE : FALSE;
        case WM_KEYDOWN:
            // Ctrl+Z and Ctrl+Y come as the characters they make (below);
            // the box must not act on the keys itself.
            if ((wParam == 'Z' || wParam == 'Y') && Held(VK_CONTROL) && !Held(VK_MENU)) return 0;
            return Watched(message, wParam, lParam, EditKind::Keyboard);
        case WM_CHAR:
            if ((wParam == kCtrlZ || wParam == kCtrlY) && readOnly) return 0;
            if (wParam == kCtrlZ) {
                if (Held(VK_SHIFT)) {
                    (void)Redo();
                } else {
                    (void)Undo();
                }
                return 0;
            }
            if (wParam == kCtrlY) {
                (void)Redo();
                return 0;
            }
            return Watched(message, wParam, lParam, EditKind::Keyboard);
        case WM_IME_CHAR:
            return Watched(message, wParam, lParam, EditKind::Keyboard);
        case WM_PASTE:
        case WM_CUT:
        case WM_CLEAR:
        case EM_REPLACESEL:
        case WM_SETTEXT:
        case WM_IME_COMPOSITION:
            return Watched(message, wParam, lParam, EditKind::Command);
        default:
            return ::DefSubclassProc(box_, message, wParam, lParam);
    }
}

std::optional<ArtBox::Keystroke> ArtBox::Foresee(UINT message, WPARAM wParam,
                                                 Selection selection) const {
    if (Held(VK_CONTROL) || Held(VK_MENU)) return std::nullopt;
    const std::size_t lo = std::min(selection.start, selection.end);
    const std::size_t hi = std::max(selection.start, selection.end);
    if (hi > art_.size()) return std::nullopt;
    const std::string_view art = art_;
    auto erase = [&](std::size_t at, std::size_t count) { return Keystroke{at, count, {}}; };
    if (message == WM_KEYDOWN) {
        if (wParam != VK_DELETE || Held(VK_SHIFT)) return std::nullopt;
        if (lo != hi) return erase(lo, hi - lo);
        if (art.substr(lo, 2) == "\r\n") return erase(lo, 2);  // a line end goes whole
        if (lo < art.size()) return erase(lo, 1);
        return std::nullopt;
    }
    if (message != WM_CHAR) return std::nullopt;
    if (wParam == '\b') {
        if (lo != hi) return erase(lo, hi - lo);
        if (lo >= 2 && art.substr(lo - 2, 2) == "\r\n") return erase(lo - 2, 2);
        if (lo >= 1) return erase(lo - 1, 1);
        return std::nullopt;
    }
    if (wParam == '\r') return Keystroke{lo, hi - lo, "\r\n"};
    if (wParam < 0x20 || wParam == 0x7F || wParam > 0xFFFF) return std::nullopt;
    // A character with a Windows-1252 form: the byte it becomes.
    const wchar_t typed = static_cast<wchar_t>(wParam);
    std::string byte = ArtFromWide(std::wstring_view(&typed, 1));
    if (byte.size() != 1 || WideFromArt(byte) != std::wstring_view(&typed, 1)) return std::nullopt;
    return Keystroke{lo, hi - lo, std::move(byte)};
}

LRESULT ArtBox::Watched(UINT message, WPARAM wParam, LPARAM lParam, EditKind kind) {
    const Selection before = BoxSelection();
    // What a plain keystroke will do is known beforehand; it is checked
    // against the box's length and caret afterwards instead of reading the
    // whole box back.
    const std::optional<Keystroke> foreseen =
        watching_ == 0 ? Foresee(message, wParam, before) : std::nullopt;
    ++watching_;
    plainKeystroke_ = foreseen.has_value();
    const LRESULT result = ::DefSubclassProc(box_, message, wParam, lParam);
    plainKeystroke_ = false;
    --watching_;
    // A multi-line box may change its text without a notice (WM_SETTEXT):
    // that one is always looked at.
    if (watching_ == 0 && (boxChanged_ || message == WM_SETTEXT)) {
        boxChanged_ = false;
        if (!(foreseen && TakeForeseen(*foreseen, before))) TakeChange(before, kind);
    }
    return result;
}

bool ArtBox::TakeForeseen(const Keystroke& keystroke, Selection before) {
    const std::size_t length = art_.size() - keystroke.removed + keystroke.inserted.size();
    const std::size_t caret = keystroke.at + keystroke.inserted.size();
    if (static_cast<std::size_t>(::GetWindowTextLengthW(box_)) != length) return false;
    const Selection after = BoxSelection();
    if (after != Selection{caret, caret}) return false;
    std::string now;
    now.reserve(length);
    now.append(art_, 0, keystroke.at)
        .append(keystroke.inserted)
        .append(art_, keystroke.at + keystroke.removed);
    history_.Record(art_, now, before, after, EditKind::Keyboard, ::GetTickCount64());
    art_ = std::move(now);
    selection_ = after;
    if (changed_) changed_();
    return true;
}

void ArtBox::OnBoxChanged() {
    if (showing_) return;
    if (watching_ > 0) {
        boxChanged_ = true;  // recorded once the message is done
        return;
    }
    TakeChange(selection_, EditKind::Command);
}

Selection ArtBox::BoxSelection() const {
    DWORD start = 0, end = 0;
    ::SendMessageW(box_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

void ArtBox::TakeChange(Selection before, EditKind kind) {
    std::string now = GetBoxText(box_);
    const Selection after = BoxSelection();
    if (now == art_) {
        selection_ = after;
        return;
    }
    history_.Record(art_, now, before, after, kind, ::GetTickCount64());
    art_ = std::move(now);
    selection_ = after;
    if (changed_) changed_();
}

void ArtBox::Replace(std::string_view art) {
    // A command that changes nothing is a step all the same: each command
    // takes one undo.
    const Splice change = DifferenceOf(art_, art);
    const std::size_t end = change.at + change.inserted;
    const Selection after{end, end};
    history_.Record(art_, art, BoxSelection(), after, EditKind::Command, ::GetTickCount64());
    art_.assign(art);
    Show({change.at, change.removed, change.inserted, after});
    if (changed_) changed_();
}

void ArtBox::ReplaceFromFile(std::string_view art, std::string_view asRead) {
    if (asRead.empty()) {
        Replace(art);
        return;
    }
    const std::uint64_t now = ::GetTickCount64();
    const Splice read = DifferenceOf(art_, asRead);
    const Selection afterRead{read.at + read.inserted, read.at + read.inserted};
    history_.Record(art_, asRead, BoxSelection(), afterRead, EditKind::Command, now);
    const Splice change = DifferenceOf(art_, art);
    const std::size_t end = change.at + change.inserted;
    const Selection after{end, end};
    history_.Record(asRead, art, afterRead, after, EditKind::Command, now);
    art_.assign(art);
    Show({change.at, change.removed, change.inserted, after});
    if (changed_) changed_();
}

void ArtBox::ReplaceSelection(std::string_view text) {
    const Selection before = BoxSelection();
    const std::size_t lo = std::min({before.start, before.end, art_.size()});
    const std::size_t hi = std::min(std::max(before.start, before.end), art_.size());
    std::string now;
    now.reserve(art_.size() - (hi - lo) + text.size());
    now.append(art_, 0, lo).append(text).append(art_, hi);
    const std::size_t end = lo + text.size();
    const Selection after{end, end};
    history_.Record(art_, now, before, after, EditKind::Command, ::GetTickCount64());
    art_ = std::move(now);
    Show({lo, hi - lo, text.size(), after});
    if (changed_) changed_();
}

bool ArtBox::Undo() {
    const std::optional<Restored> change = history_.Undo(art_);
    if (!change) return false;
    Show(*change);
    if (changed_) changed_();
    return true;
}

bool ArtBox::Redo() {
    const std::optional<Restored> change = history_.Redo(art_);
    if (!change) return false;
    Show(*change);
    if (changed_) changed_();
    return true;
}

void ArtBox::Show(const Restored& change) {
    // Art bytes and the box's UTF-16 units correspond one to one, so the
    // offsets hold in both.
    const std::wstring wide =
        WideFromArt(std::string_view(art_).substr(change.at, change.inserted));
    showing_ = true;
    ::SendMessageW(box_, EM_SETSEL, change.at, change.at + change.removed);
    // Undoable for the box itself, so that its context menu offers Undo,
    // which then comes back here.
    ::SendMessageW(box_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
    ::SendMessageW(box_, EM_SETSEL, change.selection.start, change.selection.end);
    ::SendMessageW(box_, EM_SCROLLCARET, 0, 0);
    showing_ = false;
    selection_ = change.selection;
}

}  // namespace qv
