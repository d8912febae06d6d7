#include "app/editor_window.h"

#include <commctrl.h>

#include <array>

#include "app/art_codec.h"
#include "app/browser_window.h"
#include "app/child_controls.h"
#include "app/editor_menus.h"
#include "app/palettes.h"
#include "app/pause.h"
#include "app/status_counts.h"
#include "app/text_box.h"
#include "app/window_helpers.h"
#include "app/window_object.h"
#include "chat/chat_commands.h"
#include "chat/copy_lock.h"

namespace qv {
namespace {

constexpr wchar_t kClassName[] = L"frmNotePad";
constexpr wchar_t kCaption[] = L"Quillet Vuvod by Tarsk";
constexpr POINT kClientOrigin{400, 201};
constexpr SIZE kClientSize{425, 307};
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

enum ControlId : int { kText1 = 1, kList1, kList2, kStatusBar1 };

// The window's controls, in tab order, with their places in the client area.
struct ControlRow {
    ControlId id;
    const wchar_t* windowClass;
    DWORD style;
    DWORD exStyle;
    int left, top, width, height;
};

constexpr std::array<ControlRow, 4> kControls{{
    {kText1, L"EDIT",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
         ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL,
     WS_EX_CLIENTEDGE, 8, 48, 409, 233},
    {kList1, L"LISTBOX",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL | LBS_MULTICOLUMN | LBS_NOTIFY |
         LBS_NOINTEGRALHEIGHT,
     WS_EX_CLIENTEDGE, 104, 8, 313, 34},
    {kList2, L"LISTBOX",
     WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
     WS_EX_CLIENTEDGE, 8, 8, 89, 34},
    {kStatusBar1, STATUSCLASSNAMEW,
     WS_CHILD | WS_VISIBLE | CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0, 0, 288, 425, 19},
}};

constexpr int kList1Columns = 8;

// Panel 3 when a chat command is refused because another copy of the
// program is talking to the chat client.
constexpr std::string_view kOtherCopyText = "another copy is scrolling";
constexpr std::array<int, 3> kPanelWidths{96, 96, 228};

void SetPanel(HWND bar, int panel, std::string_view text) {
    const std::wstring wide = WideFromArt(text);
    ::SendMessageW(bar, SB_SETTEXTW, static_cast<WPARAM>(panel),
                   reinterpret_cast<LPARAM>(wide.c_str()));
}

void FillList(HWND list, std::span<const std::string_view> entries) {
    for (std::string_view entry : entries) {
        const std::wstring wide = WideFromArt(entry);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
}

bool IsOwnWindow(HWND other) {
    if (!other) return false;
    DWORD process = 0;
    ::GetWindowThreadProcessId(other, &process);
    return process == ::GetCurrentProcessId();
}

ATOM RegisterEditorClass(HINSTANCE instance, WNDPROC WindowProc) {
    static const ATOM atom = [instance, WindowProc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hIcon = AppIcon();
        wc.hIconSm = AppIcon();
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = nullptr;  // PaintBackground draws it
        wc.lpszClassName = kClassName;
        return ::RegisterClassExW(&wc);
    }();
    return atom;
}

}  // namespace

EditorServices StandardEditorServices() {
    EditorServices s;
    s.dialogs = StandardFileDialogs();
    s.sendBanner = [](Banner b) { SendBanner(b); };
    s.scroll = [](const std::function<std::string()>& readArt, ScrollRun& run) {
        ScrollCommand(readArt, run);
    };
    s.endProgram = [] { ::ExitProcess(0); };
    return s;
}

EditorWindow::EditorWindow(HINSTANCE instance, EditorServices services)
    : instance_(instance),
      services_(std::move(services)),
      scrolls_({[this] { UpdateMenus(); },
                [this](const ScrollProgress& progress) {
                    scrollText_ = ScrollProgressText(progress);
                    ShowPanel3(scrollText_);
                },
                [this](const std::string& why) {
                    UpdateMenus();
                    ShowPanel3(why.empty() ? kVersionPanelText : why);
                }},
               ScrollLockAcrossCopies()) {
    // Load: the status-on banner goes out before the window is ever shown.
    if (services_.sendBanner) services_.sendBanner(Banner::StatusOn);

    RegisterEditorClass(instance_, &EditorWindow::WindowProc);
    font_.reset(CreateArtFont());

    HMENU menu = BuildEditorMenuBar();
    RECT frame{0, 0, kClientSize.cx, kClientSize.cy};
    ::AdjustWindowRectEx(&frame, kStyle, TRUE, kExStyle);
    window_ =
        ::CreateWindowExW(kExStyle, kClassName, kCaption, kStyle, kClientOrigin.x + frame.left,
                          kClientOrigin.y + frame.top, frame.right - frame.left,
                          frame.bottom - frame.top, nullptr, menu, instance_, this);

    // Should the menu bar wrap or the frame differ from the estimate, put the
    // client area exactly where it belongs.
    RECT client{};
    ::GetClientRect(window_, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window_, &origin);
    RECT outer{};
    ::GetWindowRect(window_, &outer);
    const int dw = kClientSize.cx - client.right, dh = kClientSize.cy - client.bottom;
    const int dx = kClientOrigin.x - origin.x, dy = kClientOrigin.y - origin.y;
    if (dw || dh || dx || dy)
        ::SetWindowPos(window_, nullptr, outer.left + dx, outer.top + dy,
                       outer.right - outer.left + dw, outer.bottom - outer.top + dh,
                       SWP_NOZORDER | SWP_NOACTIVATE);

    CreateControls();
}

EditorWindow::~EditorWindow() {
    if (::IsWindow(window_)) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
}

void EditorWindow::CreateControls() {
    for (const ControlRow& row : kControls) {
        HWND control = ::CreateWindowExW(
            row.exStyle, row.windowClass, L"", row.style, row.left, row.top, row.width, row.height,
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance_, nullptr);
        switch (row.id) {
            case kText1:
                text1_ = control;
                break;
            case kList1:
                list1_ = control;
                break;
            case kList2:
                list2_ = control;
                break;
            case kStatusBar1:
                statusBar1_ = control;
                break;
        }
        if (row.id != kStatusBar1) {
            ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
            MoveFocusOnTab(control);
        }
    }

    LiftBoxLimit(text1_);

    ::SendMessageW(list1_, LB_SETCOLUMNWIDTH, kControls[1].width / kList1Columns, 0);
    FillList(list1_, List1Entries());
    FillList(list2_, List2Entries());

    std::array<int, kPanelWidths.size()> edges{};
    int right = 0;
    for (std::size_t i = 0; i < kPanelWidths.size(); ++i) edges[i] = right += kPanelWidths[i];
    ::SendMessageW(statusBar1_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    lastFocus_ = text1_;

    // Esc in any of them stops a running scroll, as Scroll, Stop Scroll does.
    for (HWND control : {text1_, list1_, list2_})
        SendEscapeAsCommand(control, MenuId(EditorCommand::StopScroll));
    UpdateMenus();
}

void EditorWindow::Show() {
    ::ShowWindow(window_, SW_SHOW);
    if (::IsIconic(window_)) ::ShowWindow(window_, SW_RESTORE);
    ::SetForegroundWindow(window_);
    ::BringWindowToTop(window_);
}

LRESULT CALLBACK EditorWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = WindowObject<EditorWindow>(window, message, lParam);
    if (!self || !self->text1_) return ::DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT EditorWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            PaintBackground(window_, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PAINT: {
            PaintScope paint(window_);
            return 0;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:  // Text1 while it is read-only
            if (reinterpret_cast<HWND>(lParam) == text1_) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                ::SetTextColor(dc, RGB(0, 0, 0));
                ::SetBkColor(dc, RGB(0xFF, 0xFF, 0xFF));
                return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
            }
            break;
        case WM_ACTIVATE:
            OnActivate(wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            ::SetFocus(::IsWindow(lastFocus_) ? lastFocus_ : text1_);
            return 0;
        case WM_COMMAND:
            OnCommand(wParam, lParam);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            DragForm(window_);
            return 0;
        case WM_CLOSE:
            Unload();
            return 0;
        default:
            break;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

void EditorWindow::OnActivate(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(window_, focus)) lastFocus_ = focus;
        return;
    }
    // The first activation, and coming back from another window of the
    // program (not from another program), refresh all three panels.
    const HWND previous = reinterpret_cast<HWND>(lParam);
    if (!activatedOnce_ || IsOwnWindow(previous)) {
        activatedOnce_ = true;
        RefreshCounts();
        ShowPanel3(scrolls_.Busy() ? std::string_view(scrollText_) : kVersionPanelText);
    }
    if (!HIWORD(wParam)) ::SetFocus(::IsWindow(lastFocus_) ? lastFocus_ : text1_);
}

void EditorWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const HWND control = reinterpret_cast<HWND>(lParam);
    const UINT code = HIWORD(wParam);
    if (!control) {
        if (code == 0 || code == 1) OnMenuCommand(LOWORD(wParam));  // a menu item, or a key
        return;
    }
    if (control == text1_ && code == EN_CHANGE)
        RefreshCounts();
    else if ((control == list1_ || control == list2_) && code == LBN_SELCHANGE)
        OnListSelection(control);
}

void EditorWindow::OnMenuCommand(UINT id) {
    const std::optional<MenuChoice> choice = MenuChoiceFromId(id);
    // A greyed command may still arrive (a key, a posted message): ignored.
    if (!choice || !Available(choice->command)) return;
    switch (choice->command) {
        case EditorCommand::New:
            NewArt(text1_);
            break;
        case EditorCommand::Open:
            OpenArt(window_, text1_, services_.dialogs);
            break;
        case EditorCommand::Save:
            SaveArt(window_, text1_, services_.dialogs);
            break;
        case EditorCommand::Exit:
            Unload();
            break;
        case EditorCommand::Adv1:
            RunBanner(Banner::Adv1);
            break;
        case EditorCommand::Adv2:
            RunBanner(Banner::Adv2);
            break;
        case EditorCommand::Adv3:
            RunBanner(Banner::Adv3);
            break;
        case EditorCommand::Browser:
            ShowBrowser(instance_, [this](std::string_view art) {
                if (::IsWindow(text1_) && !filtering_) ReplaceBoxTextUndoable(text1_, art);
            });
            break;
        case EditorCommand::Filter:
            RunFilter(*choice->filter);
            break;
        case EditorCommand::Scroll: {
            const HWND box = text1_;
            RunScroll([this, box](ScrollRun& run) {
                if (services_.scroll) services_.scroll([box] { return GetBoxText(box); }, run);
            });
            break;
        }
        case EditorCommand::StopScroll:
            scrolls_.RequestStop(ScrollStop::Finish);
            break;
    }
}

bool EditorWindow::Available(EditorCommand command) const {
    switch (command) {
        case EditorCommand::Scroll:
            return !scrolls_.Busy() && !filtering_;
        case EditorCommand::Adv1:
        case EditorCommand::Adv2:
        case EditorCommand::Adv3:
            return !scrolls_.Busy();
        case EditorCommand::StopScroll:
            return scrolls_.Busy();
        case EditorCommand::New:
        case EditorCommand::Open:
        case EditorCommand::Filter:
            return !filtering_;
        case EditorCommand::Save:
        case EditorCommand::Exit:
        case EditorCommand::Browser:
            return true;
    }
    return true;
}

void EditorWindow::UpdateMenus() {
    using C = EditorCommand;
    HMENU bar = ::GetMenu(window_);
    for (C command :
         {C::New, C::Open, C::Adv1, C::Adv2, C::Adv3, C::Filter, C::Scroll, C::StopScroll})
        EnableCommand(bar, command, Available(command));
}

void EditorWindow::RunScroll(const std::function<void(ScrollRun&)>& scroll) {
    if (scrolls_.Run(scroll) == ScrollGuard::Outcome::OtherCopy) ShowPanel3(kOtherCopyText);
}

void EditorWindow::RunBanner(Banner banner) {
    const auto send = [this, banner] {
        if (services_.sendBanner) services_.sendBanner(banner);
    };
    if (scrolls_.RunBrief(send) == ScrollGuard::Outcome::OtherCopy) ShowPanel3(kOtherCopyText);
}

void EditorWindow::RunFilter(const Filter& filter) {
    // Indent lets window events in while it works. Whatever changed the art
    // meanwhile would be lost to the filter's result, and a second filter
    // would run on the art the first is about to replace. So until the
    // filter is done the box is read-only, and the filters, New, Open and
    // Scroll are greyed and ignored, as are palette clicks and the
    // browser's load in shop.
    struct Filtering {
        EditorWindow& editor;
        explicit Filtering(EditorWindow& e) : editor(e) { Set(true); }
        ~Filtering() { Set(false); }
        void Set(bool on) {
            editor.filtering_ = on;
            if (::IsWindow(editor.text1_)) ::SendMessageW(editor.text1_, EM_SETREADONLY, on, 0);
            editor.UpdateMenus();
        }
    };
    const HWND box = text1_;
    const std::string art = GetBoxText(box);
    std::string result;
    {
        const Filtering filtering(*this);
        PacedEvents events;  // at most every 10 ms of the filter's work
        result = filter.apply(art, [&events] { events(); });
    }
    if (::IsWindow(box)) ReplaceBoxTextUndoable(box, result);
}

void EditorWindow::ShowPanel3(std::string_view text) {
    SetPanel(statusBar1_, 2, text);
}

void EditorWindow::OnListSelection(HWND list) {
    if (filtering_) return;  // the art is the filter's until it is done
    const LRESULT index = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return;
    ReplaceBoxSelection(text1_, ArtFromWide(ListEntryText(list, index)));
    ::SetFocus(text1_);
}

void EditorWindow::RefreshCounts() {
    const std::string art = GetBoxText(text1_);
    SetPanel(statusBar1_, 0, LinesPanelText(art));
    SetPanel(statusBar1_, 1, CharsPanelText(art));
}

void EditorWindow::Unload() {
    // The status-off banner goes out once, then the program ends at once; a
    // running scroll sends nothing more, not even its closing lines.
    scrolls_.RequestStop(ScrollStop::Abandon);
    if (services_.sendBanner) services_.sendBanner(Banner::StatusOff);
    if (services_.endProgram) services_.endProgram();
}

}  // namespace qv
