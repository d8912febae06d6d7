/*
 * Implements the custom-painted control class shared by the transcript and the entry box, through
 * a common WM_PAINT that fills white, selects a font and calls the subclass's Paint. Transcript
 * keeps every posted line and draws the newest at the bottom. EntryBox holds one line, changed by
 * WM_CHAR and WM_SETTEXT and read through WM_GETTEXT; on Enter it hands that text to onEnter,
 * which the document window wires to the transcript. Every post, set text and typed character is
 * passed to the Recorder with the room's name.
 */
#include "standin/rich_control.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "standin/gdi_owner.h"
#include "standin/text_1252.h"

namespace standin {

namespace {

constexpr char kClassName[] = "RICHCNTL";

// How long a hung box keeps the client from answering.
constexpr DWORD kHungMilliseconds = 12000;

// Height of one text line: the font's cell height plus its external leading.
int LineHeight(HDC dc) {
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

}  // namespace

// Example: a line holding face="Courier New" gives that face. A missing closing quote, an empty
// name, or one of LF_FACESIZE (32) characters or more gives Arial. The negative height asks for a
// 14-pixel character height.
HFONT ChatFont(std::string_view line) {
    constexpr std::string_view kFace = "face=\"";
    std::string face = "Arial";
    if (const std::size_t at = line.find(kFace); at != std::string_view::npos) {
        const std::size_t from = at + kFace.size(), to = line.find('"', from);
        if (to != std::string_view::npos && to > from && to - from < LF_FACESIZE)
            face.assign(line.substr(from, to - from));
    }
    // One font per face named, for the life of the program.
    static std::map<std::string, GdiOwner> fonts;
    auto found = fonts.find(face);
    if (found == fonts.end()) {
        const std::wstring wide(face.begin(), face.end());  // face names are ASCII
        found = fonts
                    .try_emplace(
                        face, CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, wide.c_str()))
                    .first;
    }
    return static_cast<HFONT>(found->second.get());
}

void RichControl::RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    // Repaints the whole control on every resize; there is no background brush because WM_PAINT
    // fills the area itself.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszClassName = kClassName;
    Register(windowClass);
}

void RichControl::Create(HWND parent, int id) {
    // `this` goes in as the creation parameter, and the id is passed in the menu argument.
    CreateWindowExA(WS_EX_CLIENTEDGE, kClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                    reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)), this);
}

LRESULT RichControl::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(Window(), &paint);
            RECT area;
            GetClientRect(Window(), &area);
            FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            // Arial is the default font here; the transcript still selects each line's own font in
            // Paint.
            const HGDIOBJ oldFont = SelectObject(dc, ChatFont());
            SetBkMode(dc, TRANSPARENT);
            Paint(dc, area);
            SelectObject(dc, oldFont);
            EndPaint(Window(), &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            // Returning 1 reports the background as erased, leaving the white fill to WM_PAINT.
            return 1;
        default:
            return DefaultHandling(message, wParam, lParam);
    }
}

void Transcript::Post(std::string_view line) {
    // Recorded and kept even when the control was never created; nothing is repainted then.
    recorder_.Event(room_, "post", line);
    lines_.emplace_back(line);
    if (Window() != nullptr) {
        InvalidateRect(Window(), nullptr, FALSE);
    }
}

void Transcript::Paint(HDC dc, const RECT& area) {
    // The newest lines, from the bottom up, as far as they fit.
    const int height = LineHeight(dc);
    int bottom = area.bottom - 2;
    // Stops once the next line would start above the top edge; with a 16-pixel line and
    // area.bottom 400, lines are drawn at 382, 366 and so on upward.
    for (auto line = lines_.rbegin(); line != lines_.rend() && bottom > area.top; ++line) {
        const std::wstring shown = L"You: " + From1252(WithoutTags(*line));
        const HGDIOBJ before = SelectObject(dc, ChatFont(*line));
        TextOutW(dc, area.left + 4, bottom - height, shown.c_str(), static_cast<int>(shown.size()));
        SelectObject(dc, before);
        bottom -= height;
    }
}

void EntryBox::Enter() {
    // An empty box posts nothing. The text is copied before it is cleared, so onEnter still
    // receives it; a stuck box posts but keeps its text.
    if (!text_.empty()) {
        const std::string line = text_;
        if (!stuck_) {
            text_.clear();
            InvalidateRect(Window(), nullptr, FALSE);
        }
        if (onEnter) {
            onEnter(line);
        }
    }
}

void EntryBox::TypeCharacter(WPARAM code) {
    // Every character is recorded, CR and backspace included, before it takes effect.
    recorder_.Event(room_, "char", std::string(1, static_cast<char>(code & 0xFF)));
    if (code == '\r') {
        Enter();
        return;
    }
    if (code == '\b') {
        if (!text_.empty() && !stuck_) {
            text_.pop_back();
        }
    } else if (code >= 0x20 && code <= 0xFF) {
        text_ += static_cast<char>(code);
    }
    InvalidateRect(Window(), nullptr, FALSE);
}

LRESULT EntryBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            // A null text pointer counts as empty.
            text_.assign(text != nullptr ? text : "");
            recorder_.Event(room_, "settext", text_);
            InvalidateRect(Window(), nullptr, FALSE);
            if (hung_) {
                // This sleep blocks the window's thread, so whoever sent WM_SETTEXT, and every
                // other message, waits about 12 seconds.
                Sleep(kHungMilliseconds);  // answers nothing meanwhile
            }
            return TRUE;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(text_.size());
        case WM_GETTEXT: {
            char* buffer = reinterpret_cast<char*>(lParam);
            if (buffer == nullptr || wParam == 0) {
                return 0;
            }
            // wParam is the buffer size including the terminator. For example, "hello" with wParam
            // 4 copies "hel" and returns 3.
            const std::size_t count = std::min<std::size_t>(text_.size(), wParam - 1);
            std::memcpy(buffer, text_.data(), count);
            buffer[count] = '\0';
            return static_cast<LRESULT>(count);
        }
        case WM_CHAR:
            TypeCharacter(wParam);
            return 0;
        case WM_GETDLGCODE:
            // Asks for all keys, so a dialog does not take Enter or Tab away from the box.
            return DLGC_WANTCHARS | DLGC_WANTALLKEYS;
        case WM_LBUTTONDOWN:
            SetFocus(Window());
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            InvalidateRect(Window(), nullptr, FALSE);
            return 0;
        default:
            return RichControl::HandleMessage(message, wParam, lParam);
    }
}

void EntryBox::Paint(HDC dc, const RECT& area) {
    std::wstring shown = From1252(text_);
    // A '|' caret is shown only while the box has focus; the focus messages above repaint it.
    if (GetFocus() == Window()) {
        shown += L'|';
    }
    RECT box = area;
    box.left += 4;
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &box,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
}

}  // namespace standin
