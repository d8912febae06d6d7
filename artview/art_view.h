// The art view: a window class of the program's own that shows and edits
// an ArtModel. Every character is drawn at the width its layout (ArtLayout)
// keeps for it, so the caret, the mouse and the drawing always agree; in
// fixed-cell mode every character gets one width, so columns line up
// whatever font stands in. Its parts: the edit-control messages
// (edit_messages.cpp), the keys and the mouse (art_input.cpp), the block
// (art_blocks.cpp), scrolling and the caret (art_scrolling.cpp), the painter
// (art_painter.h), the clipboard (art_clipboard.h) and its edit commands
// (edit_commands.h: the context menu, the keys, and the program's Edit menu).
//
// To its parent it is a multi-line edit control: it answers WM_GETTEXT,
// WM_SETTEXT, WM_GETTEXTLENGTH, EM_GETLINECOUNT, EM_GETSEL, EM_SETSEL,
// EM_REPLACESEL, EM_POSFROMCHAR, EM_UNDO, WM_UNDO, EM_CANUNDO, EM_GETMODIFY, EM_SETREADONLY (the
// ES_READONLY style), WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, WM_SETFONT and
// WM_GETFONT, and sends its parent EN_CHANGE (WM_COMMAND) after every change
// of the art, EN_SETFOCUS and EN_KILLFOCUS. Text crosses in and out as
// UTF-16 through the art codec; a character without a Windows-1252 form
// becomes '?', and the view says how many (OnForeignCharacters).
//
// The caret goes anywhere: past a line's end (Right at the end goes on,
// Up and Down keep their column) and below the last line, by mouse and by
// keys. Nothing changes until something is typed there; then the line is
// padded with spaces (and lines added) so that it lands at the caret. Home
// and End, the line count, EM_GETSEL and the scroll bars know only the
// art's own bytes.
//
// The undo history is the model's: Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z
// redo, and so do the context menu's Undo, EM_UNDO and WM_UNDO.
// Run(command) runs an edit command as its menu item does.
//
//   RegisterArtView(instance);
//   HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, kArtViewClass, L"", WS_CHILD | WS_VISIBLE |
//                              WS_HSCROLL | WS_VSCROLL | ES_MULTILINE, ...);
//   ArtView::Of(box)->ReplaceAll(art);
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "art/art_layout.h"
#include "art/art_model.h"
#include "art/canvas.h"
#include "artview/art_painter.h"
#include "artview/edit_commands.h"

namespace qv {

inline constexpr wchar_t kArtViewClass[] = L"QuilletArtView";

// Registers the window class (once); false when it cannot be.
[[nodiscard]] bool RegisterArtView(HINSTANCE instance);

class ArtView {
public:
    // The view behind the window `box`; nullptr for any other window.
    static ArtView* Of(HWND box);

    HWND Box() const { return box_; }
    const ArtModel& Model() const { return model_; }
    const std::string& Art() const { return model_.Text(); }

    // A command's change of the whole art: one undo step even when nothing
    // changes; only the span that differs is repainted. The caret ends
    // after it.
    void ReplaceAll(std::string_view art);
    // Replaces the selection (or inserts at the caret) as a step of its own;
    // the caret ends after it.
    void ReplaceSelection(std::string_view bytes);
    // `bytes` typed at the caret exactly as the keyboard types them: past a
    // line's end the line is padded so that they land at the caret, in
    // type-over they replace what is under it, over a selection they replace
    // the selection, and with a block shown they fill the block (a string
    // repeated along each row) as one undo step; a line break drops the
    // block and breaks the line. Typed keys join the run of typing before
    // them; EditKind::Command (a palette click) makes a step of its own.
    void TypeBytes(std::string_view bytes, EditKind kind = EditKind::Keyboard);
    // A command's change of a part: [at, at + length) replaced as a step of
    // its own, and what replaced it selected.
    void ReplacePart(std::size_t at, std::size_t length, std::string_view bytes);

    // The rectangular block selected with Alt+drag or Alt+Shift+arrows, if
    // one is. Ctrl+C, Ctrl+X, Delete and the context menu act on it; a drag
    // moves it (with Ctrl, copies it); pasting a copied block, and Paste
    // Over (Ctrl+Shift+V) any text, stamps it over the art at the caret.
    std::optional<ArtBlock> ShownBlock() const;
    // The block's rows padded to its width, joined by CR LF.
    std::string BlockRows(ArtBlock block) const { return CopyBlock(model_, block); }
    // A command's change of a block: its rows replaced by `rows` (a filter's
    // result on CopyBlock); what lies right of it moves by the change of
    // width. One undo step; the result stays selected.
    void ReplaceBlockRows(ArtBlock block, std::string_view rows);
    // Fill writes this character over the block or the selection.
    void SetFillCharacter(char c) { fillCharacter_ = c; }
    // The edit commands (edit_commands.h), each as its menu item runs it.
    void Run(EditCommand command) { SpecOf(command).run(*this); }
    // What the commands need, as the view is now.
    EditState CommandState() const;
    // The commands of the context menu (and of a window's Edit menu): the
    // clipboard's text stamped over the art at the caret (or the block's
    // corner), the block or the selection filled, the block flipped within
    // its place; and those an edit control has messages for.
    void PasteOver();
    // `rows` (lines joined by CR LF) stamped over the art as Paste Over
    // stamps the clipboard's text: one undo step, spaces transparent when
    // Transparent Spaces is on.
    void StampText(std::string_view rows);
    void Fill();
    void FlipBlock(Flip flip);
    void Copy();
    void Cut();
    void Paste();
    void Clear();
    void SelectAll();
    // False when there was nothing to undo or redo.
    bool Undo();
    bool Redo();
    // True (and the listener told) when the view is read-only.
    bool Refused();

    // Type-over: typed characters replace those under the caret (shown as a
    // block caret), and Backspace blanks the character left of the caret
    // instead of closing up the line. The Insert key toggles it.
    void SetTypeOver(bool typeOver);
    bool TypeOver() const { return typeOver_; }
    // Transparent spaces: a block stamped over the art (pasted, Paste Over,
    // moved or copied by dragging) lets the art show through its spaces.
    void SetTransparentSpaces(bool transparent) { transparentSpaces_ = transparent; }
    bool TransparentSpaces() const { return transparentSpaces_; }
    // The user's toggles (Insert, the menus): the listener hears of them.
    void ToggleTypeOver();
    void ToggleTransparentSpaces();
    // Hears every change of type-over or transparent spaces made by the
    // user (the Insert key, the menus).
    void OnOptionsChanged(std::function<void()> told) { optionsTold_ = std::move(told); }

    // Fixed cells: every character drawn in a cell of the font's average
    // character width. Otherwise each character has the font's own width.
    void SetFixedCells(bool fixed);
    bool FixedCells() const { return layout_.FixedCells(); }

    // Zoom: the art drawn in its font scaled to `percent` (a step of
    // kZoomSteps; anything else is kNoZoom), its bytes untouched, the first
    // line shown kept in sight; WM_GETFONT still gives the font as set.
    // ChangeZoom is the user's (Ctrl+plus, Ctrl+minus, Ctrl+0, Ctrl+wheel,
    // the menus): the OnOptionsChanged listener hears of it.
    void SetZoom(int percent);
    void ChangeZoom(int percent);
    int Zoom() const { return zoom_; }

    // Hears how many characters typed, pasted or set became '?'.
    void OnForeignCharacters(std::function<void(std::size_t replaced)> told) {
        foreignTold_ = std::move(told);
    }
    // Hears of every key or command of the user refused because the view
    // is read-only.
    void OnRefusedInput(std::function<void()> told) { refusedTold_ = std::move(told); }

private:
    friend bool RegisterArtView(HINSTANCE instance);
    explicit ArtView(HWND box);
    static LRESULT CALLBACK Proc(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate(const CREATESTRUCTW& create);
    void OnFocus(bool focused);
    void OnSize();
    void OnPaint();

    // The edit-control messages (edit_messages.cpp): nullopt for others.
    std::optional<LRESULT> OnEditMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnTextMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnLineMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnStateMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CopyTextOut(std::size_t room, wchar_t* out) const;
    void SetSelection(int start, int end);         // EM_SETSEL
    LRESULT PositionOf(std::size_t offset) const;  // EM_POSFROMCHAR

    // The keys and the mouse (art_input.cpp): nullopt for other messages.
    std::optional<LRESULT> OnInput(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnKeyMessage(UINT message, WPARAM wParam);
    std::optional<LRESULT> OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnKeyDown(WPARAM key);
    void OnChar(wchar_t c);
    void OnBackspace();
    void OnControlBackspace();
    void OnDeleteKey(bool control);
    void OnLeftKey(bool shift, bool control);
    void OnRightKey(bool shift, bool control);
    void OnPageKey(WPARAM key, bool shift);
    void OnHomeOrEnd(WPARAM key, bool shift, bool control);
    void OnLeftButtonDown(POINT at, WPARAM buttons);
    void OnDoubleClick(POINT at);
    void OnMouseDown(POINT at, bool extend);
    void OnMouseMove(POINT at);
    void OnLeftButtonUp(POINT at);
    void OnDragTimer();
    void OnWheel(int delta, bool horizontal);
    void OnZoomWheel(int delta);
    void OnScroll(int bar, int request);
    void OnContextMenu(POINT at);

    // Text crossing in from the system: '?' for what has no art form.
    std::string ArtFromSystem(std::wstring_view wide);
    bool ReadOnly() const;

    void MoveCaret(std::size_t to, bool extend, bool keepGoal = false);
    // The caret to any place: past a line's end or below the last line it
    // stays there (beyond_) until something is typed; the art is unchanged.
    void MoveCaretTo(ArtPoint point, bool keepGoal = false);
    bool InText(ArtPoint point) const;
    void MoveVertically(std::ptrdiff_t lines, bool extend);
    void OptionsChanged();
    Stamp Stamping() const { return transparentSpaces_ ? Stamp::SpacesTransparent : Stamp::Opaque; }

    // The rectangular block (Alt+drag, Alt+Shift+arrows): its corners may
    // lie past line ends and below the last line.
    ArtBlock Block() const { return BlockBetween(blockAnchor_, blockCaret_); }
    void ShowBlock(ArtPoint anchor, ArtPoint caret);
    void DropBlock();
    void OnBlockKey(WPARAM key);
    void OnBlockMoved(POINT at, bool copy);
    void BlockEdited(const BlockEdit& edit);
    ArtPoint PointAt(POINT at) const;  // past line ends and the last line too
    std::size_t OffsetAt(POINT at) const;
    ArtPoint CaretPoint() const;

    // After a change of the art: measures, scrolls, repaints and tells the
    // parent.
    void Changed(const ArtChange& change, bool wholeView);
    void SelectionChanged(Selection before);
    void Notify(WORD code);

    void SetFont(HFONT font, bool redraw);
    int LongestWidth();
    int VisibleLines() const;
    // What the view scrolls over: the art's lines and its widest line, and
    // the caret's row and column where it stands below or past them.
    std::size_t ScrolledLines() const;
    int ScrolledWidth();
    RECT TextArea() const;
    void ScrollTo(std::size_t topLine, int left);
    void RevealCaret();  // scrolls the caret into sight
    void MakeCaret();    // a bar, or in type-over a block one character wide
    void PlaceCaret();
    void UpdateScrollBars();
    void InvalidateLines(std::size_t first, std::size_t last);

    HWND box_;
    ArtModel model_;
    ArtLayout layout_;
    ArtPainter painter_;
    HFONT font_ = nullptr;       // the font drawn in: the one set, or zoomedFont_
    HFONT givenFont_ = nullptr;  // WM_SETFONT's
    FontHandle zoomedFont_;      // the font set, scaled to zoom_
    int zoom_ = kNoZoom;
    int zoomWheelRest_ = 0;
    bool typeOver_ = false;
    bool blockShown_ = false;
    ArtPoint blockAnchor_, blockCaret_;
    bool blockDragging_ = false;  // an Alt+drag selecting a block
    bool blockMoving_ = false;    // a drag moving (or with Ctrl copying) the block
    ArtPoint moveFrom_;
    // The caret past a line's end or below the last line, where the art has
    // no byte: the model's caret is then at the end of that line (or of the
    // art), and typing pads the line so the character lands here.
    std::optional<ArtPoint> beyond_;
    char fillCharacter_ = '#';
    bool keepAltUp_ = false;  // the next Alt release must not enter the menu bar
    bool transparentSpaces_ = false;
    std::function<void()> optionsTold_;
    std::size_t topLine_ = 0;
    int left_ = 0;  // pixels scrolled to the right
    int longest_ = 0;
    bool longestStale_ = true;
    std::optional<std::size_t> goalColumn_;  // the column up and down keep
    bool modified_ = false;                  // EM_GETMODIFY: changed since the text was last set
    bool dragging_ = false;
    bool focused_ = false;
    int wheelRest_ = 0;
    wchar_t highSurrogate_ = 0;
    std::function<void(std::size_t)> foreignTold_;
    std::function<void()> refusedTold_;
    struct ScrollState {
        int lines = -1, page = 0, top = 0, width = 0, view = 0, left = 0;
        friend bool operator==(const ScrollState&, const ScrollState&) = default;
    };
    ScrollState scrollState_;  // as the scroll bars were last set
};

}  // namespace qv
