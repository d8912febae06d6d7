/*
 * Window procedure and operations of the art view. Proc creates the ArtView on WM_NCCREATE, keeps
 * it in the window's extra bytes and deletes it on WM_NCDESTROY. Handle offers each message first
 * to the edit-control handlers, then to the input handlers, then to its own switch. Text edits go
 * through the model or the canvas helpers and end in Changed (block edits in BlockEdited); Changed
 * updates the cached width, the scroll bars, the caret and the repaint, then notifies the parent.
 * beyond_ holds a caret that lies past the art's bytes: MoveCaret clears it, and typing or pasting
 * there pads the line through TypeAt. edit_run maps each edit command to the view method its menu
 * item runs.
 */
#include "artview/art_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>

#include "artview/art_clipboard.h"
#include "artview/view_support.h"
#include "winui/art_codec.h"
#include "winui/handles.h"

namespace qv {
namespace {

// Threshold for Changed. An edit whose removed plus inserted bytes exceed this marks the longest
// width stale, so every line is measured again, instead of measuring only the touched lines.
constexpr std::size_t kRemeasureBytes = 64 * 1024;  // a change this large measures every line

}  // namespace

// When the class is already registered for this instance, GetClassInfoExW succeeds and this
// returns true without registering it again. CS_DBLCLKS makes double clicks arrive as messages,
// and cbWndExtra reserves the pointer slot at offset 0 that Proc and Of use. No background brush
// is set, because the painter fills what it paints.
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

// The class name is checked before slot 0 is read, so another window's extra bytes are never taken
// for a view.
ArtView* ArtView::Of(HWND box) {
    wchar_t name[32] = {};
    if (!box || !::GetClassNameW(box, name, 32) || std::wcscmp(name, kArtViewClass) != 0)
        return nullptr;
    return reinterpret_cast<ArtView*>(::GetWindowLongPtrW(box, 0));
}

// Fills the layout with system-font metrics before any message needs them; there is no redraw
// because the window is still being created.
ArtView::ArtView(HWND box) : box_(box) {
    SetFont(nullptr, false);
}

// Slot 0 holds 0 until WM_NCCREATE, so messages that come before it (such as WM_GETMINMAXINFO) go
// straight to DefWindowProcW. The window owns the view from WM_NCCREATE until WM_NCDESTROY, the
// last message it receives.
LRESULT CALLBACK ArtView::Proc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ArtView*>(::GetWindowLongPtrW(box, 0));
    if (message == WM_NCCREATE) {
        self = new ArtView(box);
        ::SetWindowLongPtrW(box, 0, reinterpret_cast<LONG_PTR>(self));
    }
    if (!self) return ::DefWindowProcW(box, message, wParam, lParam);
    // The slot is cleared before the delete, so any later lookup finds null rather than a freed
    // view.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(box, 0, 0);
        delete self;
        return ::DefWindowProcW(box, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

// The first handler that returns a value wins: a message OnEditMessage answers never reaches
// OnInput or the switch.
LRESULT ArtView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const std::optional<LRESULT> answer = OnEditMessage(message, wParam, lParam))
        return *answer;
    if (const std::optional<LRESULT> answer = OnInput(message, wParam, lParam)) return *answer;
    switch (message) {
        case WM_CREATE:
            return OnCreate(*reinterpret_cast<const CREATESTRUCTW*>(lParam));
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            OnFocus(message == WM_SETFOCUS);
            return 0;
        case WM_CONTEXTMENU:
            OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_SIZE:
            OnSize();
            return 0;
        // Returning 1 reports the background as erased; the painter fills every dirty pixel
        // through its back buffer.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            OnPaint();
            return 0;
        default:
            return ::DefWindowProcW(box_, message, wParam, lParam);
    }
}

// The window text given at creation becomes the first art. The history is then cleared, so undo
// cannot remove it. A null or empty name leaves the art empty. scrollState_.lines starts at -1,
// which no computed value equals, so the vertical bar is set here.
LRESULT ArtView::OnCreate(const CREATESTRUCTW& create) {
    if (create.lpszName && *create.lpszName) {
        const std::string art = ArtFromSystem(create.lpszName);
        model_.Splice(0, 0, art, {}, EditKind::Command, view::Now());
        model_.History().Clear();
    }
    UpdateScrollBars();
    return 0;
}

// The system caret exists only while the view has focus: it is created on focus and destroyed on
// losing it, and PlaceCaret does nothing while focused_ is false. The parent is notified after the
// caret is updated.
void ArtView::OnFocus(bool focused) {
    focused_ = focused;
    if (focused) {
        MakeCaret();
    } else {
        ::DestroyCaret();
    }
    Notify(focused ? EN_SETFOCUS : EN_KILLFOCUS);
}

// ScrollTo clamps the position to the new size but sets the bars only when the position moves, so
// UpdateScrollBars runs again here for the new page size.
void ArtView::OnSize() {
    ScrollTo(topLine_, left_);
    UpdateScrollBars();
    ::InvalidateRect(box_, nullptr, FALSE);
}

// GetClientRect's origin is always 0,0, so right and bottom are the client's size. The scene is
// built fresh on each paint from the current state.
void ArtView::OnPaint() {
    const PaintScope paint(box_);
    if (!paint.dc()) return;
    RECT client{};
    ::GetClientRect(box_, &client);
    const ArtScene scene{model_, layout_, font_, TextArea(), topLine_, left_, ShownBlock()};
    painter_.Paint(paint.dc(), {client.right, client.bottom}, paint.Dirty(), scene);
}
// The listener hears the count only when at least one character was replaced.
std::string ArtView::ArtFromSystem(std::wstring_view wide) {
    std::size_t replaced = 0;
    const std::wstring kept = WithArtFormsOnly(wide, replaced);
    if (replaced > 0 && foreignTold_) foreignTold_(replaced);
    return ArtFromWide(kept);
}

bool ArtView::ReadOnly() const {
    return (::GetWindowLongW(box_, GWL_STYLE) & ES_READONLY) != 0;
}

// Each call on a read-only view tells the listener once, so callers check it just before acting.
bool ArtView::Refused() {
    if (!ReadOnly()) return false;
    if (refusedTold_) refusedTold_();
    return true;
}

void ArtView::ReplaceAll(std::string_view art) {
    DropBlock();
    Changed(model_.ReplaceAll(art, view::Now()), true);
}

void ArtView::ReplaceSelection(std::string_view bytes) {
    DropBlock();
    Changed(model_.ReplaceSelection(bytes, EditKind::Command, view::Now()), false);
}

// The selection's start is clamped to the art's size, and it spans the new bytes. For example, at
// 5 in a 3-byte art with "xy" selects 3 to 5.
void ArtView::ReplacePart(std::size_t at, std::size_t length, std::string_view bytes) {
    DropBlock();
    const std::size_t end = std::min(at, model_.Size()) + bytes.size();
    Changed(model_.Splice(at, length, bytes, {std::min(at, model_.Size()), end}, EditKind::Command,
                          view::Now()),
            false);
}

// Undo and Redo repaint the whole view and return whether there was a step to take.
bool ArtView::Undo() {
    DropBlock();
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

// The cases are tried in order: read-only, block fill, padding past the art, type-over, then plain
// replace. Any CR or LF counts as a line break; it skips the block fill, drops the block and falls
// through to the later cases.
void ArtView::TypeBytes(std::string_view bytes, EditKind kind) {
    if (Refused()) return;
    const bool lineBreak = bytes.find_first_of("\r\n") != std::string_view::npos;
    if (blockShown_ && !lineBreak) {
        BlockEdited(FillBlock(model_, Block(), bytes, view::Now()));
        return;
    }
    DropBlock();
    // Past a line's end or below the last line, the line is padded (and
    // lines added) so that the character lands at the caret. A line break
    // there breaks the line at its end.
    if (beyond_ && !model_.HasSelection() && !lineBreak) {
        // In type-over the padded place is typed over too; otherwise the bytes are inserted there.
        Changed(TypeAt(model_, *beyond_, bytes, typeOver_ ? Typing::Over : Typing::Insert,
                       view::Now(), kind),
                false);
        return;
    }
    // Type-over replaces the bytes under the caret, never a line end; a line
    // break and typing over a selection insert as usual.
    if (typeOver_ && !model_.HasSelection() && !lineBreak) {
        Changed(
            TypeAt(model_, model_.PointOf(model_.Caret()), bytes, Typing::Over, view::Now(), kind),
            false);
        return;
    }
    Changed(model_.ReplaceSelection(bytes, kind, view::Now()), false);
}

// With extend, the old selection's start stays the anchor; otherwise the selection collapses to
// `to`. The goal column survives only for vertical moves (keepGoal). SelectionChanged repaints the
// lines of both the old and the new selection.
void ArtView::MoveCaret(std::size_t to, bool extend, bool keepGoal) {
    DropBlock();
    beyond_.reset();
    const Selection before = model_.GetSelection();
    model_.Select(extend ? before.start : to, to);
    if (!keepGoal) goalColumn_.reset();
    SelectionChanged(before);
    RevealCaret();
}

// A column equal to the line's length is in the text: that is the caret at the line's end.
bool ArtView::InText(ArtPoint point) const {
    return point.line < model_.LineCount() && point.column <= model_.Line(point.line).size();
}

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
    const ArtPoint from = extend ? model_.PointOf(model_.Caret()) : CaretPoint();
    // The column, not the pixels: in the chat font's proportional widths too
    // a row drawn with "type, Down, Left" stays in line with the one above.
    if (!goalColumn_) goalColumn_ = from.column;
    // A step of one line may go below the last line (a view's height at
    // most); a page stops at the last line.
    const auto last = static_cast<std::ptrdiff_t>(model_.LineCount()) - 1;
    std::ptrdiff_t lowest = last;
    if (!extend)
        lowest = lines == 1 || lines == -1 ? last + VisibleLines()
                                           : std::max(last, static_cast<std::ptrdiff_t>(from.line));
    const auto target = static_cast<std::size_t>(
        std::clamp(static_cast<std::ptrdiff_t>(from.line) + lines, std::ptrdiff_t{0}, lowest));
    if (extend) {
        // A selection holds the art's own bytes: at most the line's end.
        const std::size_t column = std::min(*goalColumn_, model_.Line(target).size());
        MoveCaret(model_.LineStart(target) + column, true, true);
    } else {
        MoveCaretTo({target, *goalColumn_}, true);
    }
}

// Anchor at 0, caret at the end, so RevealCaret scrolls to the art's end.
void ArtView::SelectAll() {
    DropBlock();
    beyond_.reset();
    const Selection before = model_.GetSelection();
    model_.Select(0, model_.Size());
    SelectionChanged(before);
    RevealCaret();
}

// A shown block takes precedence over the selection; with neither, the clipboard is left
// untouched.
void ArtView::Copy() {
    if (blockShown_) {
        PutArtOnClipboard(box_, CopyBlock(model_, Block()), true);
    } else if (model_.HasSelection()) {
        PutArtOnClipboard(box_, model_.SelectedText(), false);
    }
}

// Read-only is checked only when there is something to cut, so an empty cut tells no listener.
void ArtView::Cut() {
    if (!(blockShown_ || model_.HasSelection()) || Refused()) return;
    Copy();
    Clear();
}

// A block on the clipboard is stamped over the art rather than inserted. Past the art, EndGroup
// before and after keeps the paste out of the typing run around it.
void ArtView::Paste() {
    if (Refused()) return;
    if (ClipboardHoldsBlock()) {
        PasteOver();
        return;
    }
    const std::optional<std::wstring> text = ClipboardText(box_);
    if (!text) return;
    DropBlock();
    if (beyond_) {  // padded up to the caret, as typing is, but a step of its own
        model_.History().EndGroup();
        const ArtChange change =
            TypeAt(model_, *beyond_, ArtFromSystem(*text), Typing::Insert, view::Now());
        model_.History().EndGroup();
        Changed(change, false);
        return;
    }
    Changed(model_.ReplaceSelection(ArtFromSystem(*text), EditKind::Command, view::Now()), false);
}

// Stamps at the block's top-left corner when a block is shown, otherwise at the caret point, which
// may lie past the art. Spaces are transparent or opaque according to transparentSpaces_.
void ArtView::PasteOver() {
    if (Refused()) return;
    const std::optional<std::wstring> text = ClipboardText(box_);
    if (!text) return;
    const ArtBlock block = Block();
    const ArtPoint at = blockShown_ ? ArtPoint{block.top, block.left} : CaretPoint();
    BlockEdited(StampBlock(model_, at, ArtFromSystem(*text), Stamping(), view::Now()));
}

void ArtView::StampText(std::string_view rows) {
    if (Refused()) return;
    const ArtBlock block = Block();
    const ArtPoint at = blockShown_ ? ArtPoint{block.top, block.left} : CaretPoint();
    BlockEdited(StampBlock(model_, at, rows, Stamping(), view::Now()));
}

void ArtView::Clear() {
    if (Refused()) return;
    if (blockShown_) {
        BlockEdited(ClearBlock(model_, Block(), view::Now()));
    } else if (model_.HasSelection()) {
        Changed(model_.ReplaceSelection({}, EditKind::Command, view::Now()), false);
    }
}

// The block's caret comes first, then a caret past the art, then the model's caret.
ArtPoint ArtView::CaretPoint() const {
    if (blockShown_) return blockCaret_;
    return beyond_ ? *beyond_ : model_.PointOf(model_.Caret());
}

void ArtView::OnContextMenu(POINT at) {
    if (::GetFocus() != box_) ::SetFocus(box_);
    if (at.x == -1 && at.y == -1) {  // from the keyboard: at the caret
        at = {layout_.XOf(model_, model_.Caret()) - left_ + TextArea().left,
              static_cast<int>((model_.LineOf(model_.Caret()) - topLine_ + 1)) *
                  layout_.LineHeight()};
        ::ClientToScreen(box_, &at);
    }
    if (const std::optional<EditCommand> chosen = ChooseFromContextMenu(box_, at, CommandState()))
        Run(*chosen);
}

// A shown block counts as a selection for the commands that need one.
EditState ArtView::CommandState() const {
    EditState state;
    state.editable = !ReadOnly();
    state.selected = model_.HasSelection() || blockShown_;
    state.block = blockShown_;
    state.canUndo = model_.History().CanUndo();
    state.hasText = model_.Size() > 0;
    state.clipboardText = ClipboardHoldsText();
    state.typeOver = typeOver_;
    state.transparentSpaces = transparentSpaces_;
    return state;
}

// The Toggle methods tell the options listener; SetTypeOver and SetTransparentSpaces do not.
void ArtView::ToggleTypeOver() {
    SetTypeOver(!typeOver_);
    OptionsChanged();
}

void ArtView::ToggleTransparentSpaces() {
    transparentSpaces_ = !transparentSpaces_;
    OptionsChanged();
}
void ArtView::OptionsChanged() {
    if (optionsTold_) optionsTold_();
}

// Every width changes, so the longest width goes stale. The bars are set directly because ScrollTo
// only sets them when the position moves.
void ArtView::SetFixedCells(bool fixed) {
    layout_.SetFixedCells(fixed);
    longestStale_ = true;
    UpdateScrollBars();
    ScrollTo(topLine_, left_);
    PlaceCaret();
    ::InvalidateRect(box_, nullptr, FALSE);
}

// With a zoom, the given (or system) font's LOGFONT is scaled in height and width and a new font
// is made; if GetObjectW fails, the unscaled font is used. Each byte's glyph is then measured in
// the font drawn in. A failed width falls back to the average width, which is itself at least 1.
// The results go into the layout.
void ArtView::SetFont(HFONT font, bool redraw) {
    givenFont_ = font;
    FontHandle zoomed;
    if (zoom_ != kNoZoom) {
        LOGFONTW look{};
        const HGDIOBJ given = font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(SYSTEM_FONT);
        if (::GetObjectW(given, sizeof look, &look) == sizeof look) {
            look.lfHeight = ZoomedSize(look.lfHeight, zoom_);
            look.lfWidth = ZoomedSize(look.lfWidth, zoom_);
            zoomed.reset(::CreateFontIndirectW(&look));
        }
    }
    font_ = zoomed ? zoomed.get() : font;
    {
        const WindowDc dc(box_);
        const SelectedObject selected(
            dc.get(), font_ ? static_cast<HGDIOBJ>(font_) : ::GetStockObject(SYSTEM_FONT));
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc.get(), &metrics);
        const int cellWidth = std::max<int>(metrics.tmAveCharWidth, 1);
        const auto& wide = WideOfByte();
        std::array<int, 256> widths{};
        for (std::size_t b = 0; b < 256; ++b) {
            INT width = 0;
            if (!::GetCharWidth32W(dc.get(), wide[b], wide[b], &width)) width = cellWidth;
            widths[b] = width;
        }
        layout_.SetMetrics(metrics.tmHeight, cellWidth, widths);
    }
    zoomedFont_ = std::move(zoomed);  // the old one is no longer drawn in
    longestStale_ = true;
    // The caret's size comes from the line height and the caret width, so it is made again.
    if (focused_) {
        ::DestroyCaret();
        MakeCaret();
    }
    UpdateScrollBars();
    if (redraw) ::InvalidateRect(box_, nullptr, FALSE);
}

// The scroll offset is scaled by new zoom over old, in long long. For example, if zoom_ were 100
// and percent 150, left_ 300 would become 450. SetFont does not redraw here, because ScrollTo and
// the invalidate that follow do.
void ArtView::SetZoom(int percent) {
    if (std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) == kZoomSteps.end())
        percent = kNoZoom;
    if (percent == zoom_) return;
    // The same part of the art stays in sight: the first line shown, and
    // the columns scrolled past as near as the new widths allow.
    const auto left = static_cast<int>(static_cast<long long>(left_) * percent / zoom_);
    zoom_ = percent;
    SetFont(givenFont_, false);
    ScrollTo(topLine_, left);
    PlaceCaret();
    ::InvalidateRect(box_, nullptr, FALSE);
}

// The listener hears only when the zoom actually changed.
void ArtView::ChangeZoom(int percent) {
    const int before = zoom_;
    SetZoom(percent);
    if (zoom_ != before) OptionsChanged();
}

// The whole art is measured only when the cache is stale.
int ArtView::LongestWidth() {
    if (longestStale_) {
        longest_ = layout_.LongestWidth(model_);
        longestStale_ = false;
    }
    return longest_;
}

// Rows above or below the art are clamped to its lines, and x is taken to the nearest column
// within the line, so the result is always a byte offset inside the art.
std::size_t ArtView::OffsetAt(POINT at) const {
    const RECT area = TextArea();
    const auto wanted = static_cast<long long>(topLine_) + layout_.RowAt(at.y - area.top);
    const auto line = static_cast<std::size_t>(
        std::clamp<long long>(wanted, 0, static_cast<long long>(model_.LineCount()) - 1));
    const long long x = static_cast<long long>(at.x) - area.left + left_;
    return model_.LineStart(line) + layout_.NearestColumn(model_.Line(line), x);
}

// Unlike OffsetAt, the line is not clamped to the art: only rows above the top become row 0.
ArtPoint ArtView::PointAt(POINT at) const {
    const RECT area = TextArea();
    const auto row =
        static_cast<std::size_t>(std::max<long long>(layout_.RowAt(at.y - area.top), 0));
    const std::size_t line = topLine_ + row;
    return {line, layout_.ColumnAtX(model_, line, static_cast<long long>(at.x) - area.left + left_,
                                    true)};
}

void ArtView::SetTypeOver(bool typeOver) {
    if (typeOver == typeOver_) return;
    typeOver_ = typeOver;
    if (focused_) {
        ::DestroyCaret();
        MakeCaret();
    }
}

// Repaints every line from the lowest to the highest end of the old and new selections. For
// example, going from 5..5 to 5..40 repaints the lines of offsets 5 to 40.
void ArtView::SelectionChanged(Selection before) {
    const Selection now = model_.GetSelection();
    if (now == before) return;
    const std::size_t low = std::min({before.start, before.end, now.start, now.end});
    const std::size_t high = std::max({before.start, before.end, now.start, now.end});
    InvalidateLines(model_.LineOf(std::min(low, model_.Size())),
                    model_.LineOf(std::min(high, model_.Size())));
}

// The changed lines run from change.at to change.at + inserted in the new art. For example, an
// edit removing 70000 bytes marks the width stale instead of measuring those lines.
void ArtView::Changed(const ArtChange& change, bool wholeView) {
    beyond_.reset();  // the model's caret is where the edit left it
    const std::size_t first = model_.LineOf(change.at);
    const std::size_t last = model_.LineOf(change.at + change.inserted);
    if (change.removed + change.inserted > kRemeasureBytes) {
        longestStale_ = true;
    } else if (!longestStale_) {
        // Small edits only widen the known extent; a large one measures anew.
        for (std::size_t line = first; line <= last; ++line)
            longest_ = std::max(longest_, layout_.WidthOf(model_.Line(line)));
    }
    goalColumn_.reset();
    modified_ = true;
    UpdateScrollBars();
    RevealCaret();
    // A change of length, or one that spans lines, moves the lines below it, so those are
    // repainted to the end (SIZE_MAX / 2, which InvalidateLines caps). A same-size edit within one
    // line repaints only that line.
    if (wholeView || change.removed != change.inserted || first != last)
        InvalidateLines(first, SIZE_MAX / 2);
    else
        InvalidateLines(first, last);
    if (wholeView) ::InvalidateRect(box_, nullptr, FALSE);
    Notify(EN_CHANGE);
}

// Sent as an edit control sends it: control ID in the low word, code in the high word, the window
// as lParam. With no parent nothing is sent.
void ArtView::Notify(WORD code) {
    const HWND parent = ::GetParent(box_);
    if (!parent) return;
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(box_), code),
                   reinterpret_cast<LPARAM>(box_));
}

// What each edit command of the table does to the view.
namespace edit_run {
// Undo and redo say so when the art is read-only, as their keys do.
void Undo(ArtView& view) {
    // Undo and Redo on the view do not check read-only themselves, so the check is made here.
    if (!view.Refused()) (void)view.Undo();
}
void Redo(ArtView& view) {
    if (!view.Refused()) (void)view.Redo();
}
// Cut, Paste, PasteOver and Delete reach methods that check read-only themselves.
void Cut(ArtView& view) {
    view.Cut();
}
void Copy(ArtView& view) {
    view.Copy();
}
void Paste(ArtView& view) {
    view.Paste();
}
void PasteOver(ArtView& view) {
    view.PasteOver();
}
void Delete(ArtView& view) {
    view.Clear();
}
void SelectAll(ArtView& view) {
    view.SelectAll();
}
void Fill(ArtView& view) {
    view.Fill();
}
void FlipLeftRight(ArtView& view) {
    view.FlipBlock(Flip::LeftRight);
}
void FlipUpsideDown(ArtView& view) {
    view.FlipBlock(Flip::UpsideDown);
}
void TypeOver(ArtView& view) {
    view.ToggleTypeOver();
}
void TransparentSpaces(ArtView& view) {
    view.ToggleTransparentSpaces();
}
// Through ChangeZoom, so the options listener hears of it.
void ZoomIn(ArtView& view) {
    view.ChangeZoom(ZoomedIn(view.Zoom()));
}
void ZoomOut(ArtView& view) {
    view.ChangeZoom(ZoomedOut(view.Zoom()));
}
void ZoomReset(ArtView& view) {
    view.ChangeZoom(kNoZoom);
}
}  // namespace edit_run

}  // namespace qv
