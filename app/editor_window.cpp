#include "app/editor_window.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <utility>

#include "app/about_box.h"
#include "app/bigtext/big_text_dialog.h"
#include "app/editor_menus.h"
#include "app/palettes.h"
#include "app/recovery/recover_dialog.h"
#include "app/shared/view_settings.h"
#include "app/shared/window_look.h"
#include "app/status_counts.h"
#include "artview/art_view.h"
#include "chat/copy_lock.h"
#include "scroll/art_lines.h"
#include "winui/art_codec.h"
#include "winui/controls.h"
#include "winui/pause.h"
#include "winui/text_box.h"

namespace qv {
namespace {

constexpr wchar_t kClassName[] = L"frmNotePad";
constexpr wchar_t kCaption[] = L"Quillet Vuvod by Tarsk";
constexpr POINT kClientOrigin{400, 201};
constexpr SIZE kClientSize{425, 307};
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                         WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

enum ControlId : int { kText1 = 1, kList1, kList2, kStatusBar1 };
constexpr int kList1Width = 313;
constexpr int kList1Columns = 8;

constexpr DWORD kText1Style = WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                              ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
// The palettes have a thin frame: in their 34 pixels a sunken edge would
// leave List1 too little height above its scroll bar for a whole row.
constexpr DWORD kList1Style =
    WS_TABSTOP | WS_BORDER | WS_HSCROLL | LBS_MULTICOLUMN | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kList2Style =
    WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
constexpr DWORD kStatusBar1Style = CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER;

// The window's controls, in tab order, with their places in the client area
// (left, top, left + width, top + height).
constexpr ControlSpec kControls[] = {
    {kArtViewClass, kText1Style, WS_EX_CLIENTEDGE, {8, 48, 8 + 409, 48 + 233}, kText1},
    {L"LISTBOX", kList1Style, 0, {104, 8, 104 + kList1Width, 8 + 34}, kList1},
    {L"LISTBOX", kList2Style, 0, {8, 8, 8 + 89, 8 + 34}, kList2},
    {STATUSCLASSNAMEW, kStatusBar1Style, 0, {0, 288, 0 + 425, 288 + 19}, kStatusBar1},
};

constexpr std::array<int, 3> kPanelWidths{96, 96, 228};

// As the window grows, Text1 keeps its margins and takes the rest; the
// palettes keep their places, and the status bar stays at the bottom, its
// last panel taking the new width.
constexpr RECT kText1Margins{8, 48, 8, 26};  // from the left, top, right and bottom edges
constexpr int kStatusBarHeight = 19;
constexpr int kLastPanelGap =
    kClientSize.cx - (kPanelWidths[0] + kPanelWidths[1] + kPanelWidths[2]);
static_assert(kControls[0].box.right == kClientSize.cx - kText1Margins.right &&
                  kControls[0].box.bottom == kClientSize.cy - kText1Margins.bottom &&
                  kControls[3].box.top == kClientSize.cy - kStatusBarHeight,
              "the margins give the original layout at the original size");

// Panel 3 when a chat command is refused because another copy of the
// program is talking to the chat client.
constexpr std::string_view kOtherCopyText = "another copy is scrolling";

// Panel 3 when keys pressed while a command held the art were dropped.
constexpr std::string_view kKeysIgnoredText = "busy: keys pressed meanwhile ignored";

// Panel 3 when the View menu's choice could not be written for the next run.
constexpr std::string_view kFontNotKeptText = "font choice not kept for next time";
// Panel 3 when the Edit menu's options could not be written for the next run.
constexpr std::string_view kOptionsNotKeptText = "typing options not kept for next time";
// Panel 3 when the zoom could not be written for the next run.
constexpr std::string_view kZoomNotKeptText = "zoom not kept for next time";

// Posted to the editor to show how many characters became '?'.
constexpr UINT kTellForeignMessage = WM_APP + 1;

// Drops the keys that wait in this thread's queue; true when there were any.
bool DropWaitingKeys() {
    bool dropped = false;
    MSG message{};
    while (::PeekMessageW(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        dropped = dropped || message.message == WM_KEYDOWN || message.message == WM_CHAR ||
                  message.message == WM_SYSKEYDOWN;
    return dropped;
}

void SetPanel(HWND bar, int panel, std::string_view text) {
    const std::wstring wide = WideFromArt(text);
    ::SendMessageW(bar, SB_SETTEXTW, static_cast<WPARAM>(panel),
                   reinterpret_cast<LPARAM>(wide.c_str()));
}

// The end of `text` that fits in panel `panel` of `bar`: whole words from
// the end after an ellipsis, or the whole text where it fits. For a hint
// whose last words say what to do.
std::string EndThatFits(HWND bar, int panel, std::string_view text) {
    RECT part{};
    if (!::SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(panel),
                        reinterpret_cast<LPARAM>(&part)))
        return std::string(text);
    // The panel's frame and the margin the bar leaves before its text.
    constexpr int kFrame = 8;
    const int room = part.right - part.left - kFrame;
    const WindowDc dc(bar);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(bar, WM_GETFONT, 0, 0));
    const SelectedObject selected(
        dc.get(), font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    const auto width = [&](std::string_view shown) {
        const std::wstring wide = WideFromArt(shown);
        SIZE size{};
        ::GetTextExtentPoint32W(dc.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
        return size.cx;
    };
    std::string shown(text);
    for (std::size_t from = 0; width(shown) > room;) {
        from = text.find(' ', from + 1);
        if (from == std::string_view::npos) break;
        shown.assign(1, '\x85');  // an ellipsis
        shown.append(text.substr(from + 1));
    }
    return shown;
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

}  // namespace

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
    // A client that cannot take it holds the window back for its time-out
    // at most, and the status bar says why once the window is up.
    if (services_.sendBanner) startNotice_ = ChatStopText(services_.sendBanner(Banner::StatusOn));

    font_.reset(CreateArtFont());
    viewSettings_ = LoadViewSettings();
    artFont_ = viewSettings_.font;
    const RECT client{kClientOrigin.x, kClientOrigin.y, kClientOrigin.x + kClientSize.cx,
                      kClientOrigin.y + kClientSize.cy};
    const WindowClass windowClass{kClassName, AppIcon()};  // PaintBackground draws the background
    // Should creation fail, Window() stays nullptr, and showing it shows nothing.
    static_cast<void>(
        Create(instance_, windowClass, {kCaption, kStyle, kExStyle, client, BuildEditorMenuBar()}));
}

EditorWindow::~EditorWindow() {
    browser_.reset();
    recovery_.reset();
    DestroyWindowNow();
}

bool EditorWindow::OnCreate() {
    const HWND window = Window();
    if (!RegisterArtView(instance_) || !CreateControls(window, kControls, font_.get()))
        return false;
    text1_ = ::GetDlgItem(window, kText1);
    list1_ = ::GetDlgItem(window, kList1);
    list2_ = ::GetDlgItem(window, kList2);
    statusBar1_ = ::GetDlgItem(window, kStatusBar1);

    ApplyArtFont();

    ::SendMessageW(list1_, LB_SETCOLUMNWIDTH, kList1Width / kList1Columns, 0);
    FillList(list1_, List1Entries());
    FillList(list2_, List2Entries());

    std::array<int, kPanelWidths.size()> edges{};
    int right = 0;
    for (std::size_t i = 0; i < kPanelWidths.size(); ++i) edges[i] = right += kPanelWidths[i];
    ::SendMessageW(statusBar1_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    // Esc in any of them stops a running scroll, as Scroll, Stop Scroll does.
    for (HWND control : {text1_, list1_, list2_})
        SendEscapeAsCommand(control, MenuId(EditorCommand::StopScroll));
    SendCtrlKeysAsCommands(text1_, Text1Shortcuts());
    for (HWND list : {list1_, list2_}) SendCtrlKeysAsCommands(list, PaletteShortcuts());

    art_ = ArtView::Of(text1_);
    if (!services_.recoveryFolder.empty()) {
        recovery_ = std::make_unique<RecoveryKeeper>(
            services_.recoveryFolder, [this]() -> const std::string& { return art_->Art(); },
            [this](std::string_view notice) { ShowNotice(notice); });
        recoveryNotice_ = recovery_->StartNotice();
    }
    for (HWND list : {list1_, list2_}) SendUndoKeysTo(list, text1_);
    ArtView* view = art_;
    view->SetTypeOver(viewSettings_.typeOver);
    view->SetTransparentSpaces(viewSettings_.transparentSpaces);
    view->SetZoom(viewSettings_.zoom);
    view->OnOptionsChanged([this] { OnViewOptionsChanged(); });
    OnViewOptionsChanged();
    view->OnForeignCharacters([this](std::size_t replaced) { TellForeignCharacters(replaced); });
    // While a command holds the art, the box is read-only: what the user
    // types meanwhile is dropped, and the status bar says so.
    view->OnRefusedInput([this] {
        if (filtering_) ShowNotice(kKeysIgnoredText);
    });
    focus_.Start(text1_);
    UpdateMenus();
    return true;
}

void EditorWindow::Show() {
    ::ShowWindow(Window(), SW_SHOW);
    if (::IsIconic(Window())) ::ShowWindow(Window(), SW_RESTORE);
    ::SetForegroundWindow(Window());
    ::BringWindowToTop(Window());
}

LRESULT EditorWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (DragOnPress(Window(), message)) return 0;
    switch (message) {
        case WM_CREATE:
            return OnCreate() ? 0 : -1;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) {
                Layout(LOWORD(lParam), HIWORD(lParam));
                // Past the picture's size the background stretches: all of
                // it is drawn anew, not only the part the window gained.
                ::InvalidateRect(Window(), nullptr, TRUE);
            }
            return 0;
        case WM_GETMINMAXINFO: {
            // No smaller than the original layout.
            RECT frame{0, 0, kClientSize.cx, kClientSize.cy};
            ::AdjustWindowRectEx(&frame, kStyle, TRUE, kExStyle);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
            return 0;
        }
        case WM_ERASEBKGND:
            PaintBackground(Window(), reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_PAINT: {
            PaintScope paint(Window());
            return 0;
        }
        case WM_ACTIVATE:
            OnActivate(wParam, lParam);
            return 0;
        case WM_SETFOCUS:
            focus_.Restore();
            return 0;
        case WM_COMMAND:
            OnCommand(wParam, lParam);
            return 0;
        case WM_INITMENUPOPUP:
            UpdateMenus();  // the IRC link may have ended meanwhile
            break;
        case WM_CLOSE:
            Unload();
            return 0;
        case WM_QUERYENDSESSION:
            // The session may end the program without another message.
            if (recovery_) recovery_->KeepNow();
            return TRUE;
        case WM_ENDSESSION:
            if (wParam && recovery_) recovery_->KeepNow();
            return 0;
        case kTellForeignMessage:
            if (foreignUntold_ > 0)
                ShowNotice(ForeignCharactersPanelText(std::exchange(foreignUntold_, 0)));
            return 0;
        default:
            break;
    }
    return DefaultHandling(message, wParam, lParam);
}

void EditorWindow::OnActivate(WPARAM wParam, LPARAM lParam) {
    // The first activation, and coming back from another window of the
    // program (not from another program), refresh all three panels.
    const HWND previous = reinterpret_cast<HWND>(lParam);
    if (LOWORD(wParam) != WA_INACTIVE && (!activatedOnce_ || IsOwnWindow(previous))) {
        activatedOnce_ = true;
        RefreshCounts();
        if (scrolls_.Busy())
            ShowPanel3(scrollText_);
        else if (!startNotice_.empty())
            ShowPanel3(std::exchange(startNotice_, {}));
        else if (!recoveryNotice_.empty())
            ShowPanel3(EndThatFits(statusBar1_, 2, std::exchange(recoveryNotice_, {})));
        else
            ShowPanel3(kVersionPanelText);
    }
    focus_.OnActivate(Window(), wParam);
}

void EditorWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const HWND control = reinterpret_cast<HWND>(lParam);
    const UINT code = HIWORD(wParam);
    if (!control) {
        if (code == 0 || code == 1) OnMenuCommand(LOWORD(wParam));  // a menu item, or a key
        return;
    }
    if (control == text1_ && code == EN_CHANGE)
        OnArtChanged();
    else if ((control == list1_ || control == list2_) && code == LBN_SELCHANGE)
        OnListSelection(control);
}

// File, Open...: the chosen file's name goes with the art into its
// recovery copy.
void EditorWindow::OpenFile() {
    std::wstring chosen;
    FileDialogs dialogs = services_.dialogs;
    dialogs.chooseOpen = [this, &chosen](HWND owner) {
        std::optional<std::wstring> path = services_.dialogs.chooseOpen(owner);
        if (path) chosen = *path;
        return path;
    };
    OpenArt(Window(), dialogs, [this, &chosen](const FileArt& file) {
        ReplaceArt(file.art, file.asRead, chosen);
        ShowNotice(file.convertedBrief);  // a word about the last file goes
    });
}

void EditorWindow::SaveFile() {
    if (const std::optional<SavedArt> saved =
            SaveArt(Window(), art_->Art(), artPath_, services_.dialogs)) {
        artPath_ = saved->path;
        if (recovery_) recovery_->ArtSaved(saved->path);
        ShowNotice(SavedPanelText(*saved));
    }
}

void EditorWindow::ScrollToIrc() {
    // Nothing to scroll: said before the dialog asks for a server.
    if (NothingToScroll(art_->Art())) {
        ShowPanel3(kNothingToScrollText);
        return;
    }
    if (!services_.askIrc || !services_.scrollIrc || !services_.askIrc(Window())) return;
    RunScroll([this](ScrollRun& run) {
        services_.scrollIrc(
            Window(), [this] { return art_->Art(); }, run);
    });
}

// Edit, Big Text...: the rows laid out in the dialog, stamped at the caret.
void EditorWindow::InsertBigText() {
    if (const std::optional<std::string> rows = AskBigText(
            instance_, Window(), {artFont_, services_.chooseFontFile, services_.dialogs.report});
        rows && !rows->empty() && ::IsWindow(text1_) && !filtering_)
        art_->StampText(*rows);
}

void EditorWindow::OnMenuCommand(UINT id) {
    const std::optional<MenuChoice> choice = MenuChoiceFromId(id);
    // A greyed command may still arrive (a key, a posted message): ignored.
    if (!choice || !Available(*choice)) return;
    switch (choice->command) {
        case EditorCommand::New:
            ReplaceArt({}, {}, {});
            break;
        case EditorCommand::Open:
            OpenFile();
            break;
        case EditorCommand::Save:
            SaveFile();
            break;
        case EditorCommand::Recover:
            RecoverArt();
            break;
        case EditorCommand::ExportText:
            ExportUtf8Text(Window(), art_->Art(), services_.dialogs);
            break;
        case EditorCommand::ExportPicture:
            ExportPicture(Window(), art_->Art(), artFont_, services_.dialogs);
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
            ShowBrowser();
            break;
        case EditorCommand::Filter:
            RunFilter(*choice->filter);
            break;
        case EditorCommand::Scroll:
            RunScroll([this](ScrollRun& run) {
                if (services_.scroll) services_.scroll([this] { return art_->Art(); }, run);
            });
            break;
        case EditorCommand::ScrollIrc:
            ScrollToIrc();
            break;
        case EditorCommand::DisconnectIrc:
            if (services_.disconnectIrc) services_.disconnectIrc();
            UpdateMenus();
            break;
        case EditorCommand::StopScroll:
            scrolls_.RequestStop(ScrollStop::Finish);
            break;
        case EditorCommand::Edit:
            art_->Run(choice->edit);
            if (choice->edit == EditCommand::SelectAll) ::SetFocus(text1_);
            break;
        case EditorCommand::BigText:
            InsertBigText();
            break;
        case EditorCommand::ChatFont:
        case EditorCommand::FixedFont:
            ChooseArtFont(choice->command == EditorCommand::FixedFont ? ArtFont::Fixed
                                                                      : ArtFont::Chat);
            break;
        case EditorCommand::About:
            ShowAboutBox(Window());
            break;
    }
}

void EditorWindow::Layout(int width, int height) {
    if (!text1_) return;
    const RECT& m = kText1Margins;
    ::MoveWindow(text1_, m.left, m.top, std::max<int>(width - m.left - m.right, 0),
                 std::max<int>(height - m.top - m.bottom, 0), TRUE);
    ::MoveWindow(statusBar1_, 0, height - kStatusBarHeight, width, kStatusBarHeight, TRUE);
    std::array<int, kPanelWidths.size()> edges{};
    int right = 0;
    for (std::size_t i = 0; i + 1 < kPanelWidths.size(); ++i) edges[i] = right += kPanelWidths[i];
    edges.back() = std::max(right, width - kLastPanelGap);
    ::SendMessageW(statusBar1_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
}

// The one place where the art's look is applied: the art box, the browser's
// preview and the View menu's mark.
void EditorWindow::ApplyArtFont() {
    FontHandle font(CreateArtFont(artFont_));
    ShowArtInFont(text1_, font.get(), artFont_);
    artBoxFont_ = std::move(font);  // the old font goes once the box has let go of it
    if (browser_) browser_->SetArtFont(artFont_);
    CheckFontCommand(::GetMenu(Window()), artFont_ == ArtFont::Fixed ? EditorCommand::FixedFont
                                                                     : EditorCommand::ChatFont);
}

void EditorWindow::ChooseArtFont(ArtFont font) {
    artFont_ = font;
    ApplyArtFont();
    viewSettings_.font = font;
    if (!SaveViewSettings(viewSettings_)) ShowPanel3(kFontNotKeptText);
}

void EditorWindow::OnViewOptionsChanged() {
    const ArtView& view = *art_;
    HMENU bar = ::GetMenu(Window());
    CheckEditCommand(bar, EditCommand::TypeOver, view.TypeOver());
    CheckEditCommand(bar, EditCommand::TransparentSpaces, view.TransparentSpaces());
    ViewSettings now = viewSettings_;
    now.typeOver = view.TypeOver();
    now.transparentSpaces = view.TransparentSpaces();
    now.zoom = view.Zoom();
    if (now == viewSettings_) return;
    const bool zoomed = now.zoom != viewSettings_.zoom;
    viewSettings_ = now;
    if (!SaveViewSettings(viewSettings_))
        ShowPanel3(zoomed ? kZoomNotKeptText : kOptionsNotKeptText);
}

// One chat command at a time: while a scroll runs, no other scroll or
// banner may put its lines between the scroll's. While a filter runs (Indent
// lets events in as it works), nothing may change the art, which the
// filter's result is about to replace: not another filter, New, Open, nor a
// scroll (which, started inside the filter's event processing, would hold
// the filter up until the scroll's end).
bool EditorWindow::Available(const MenuChoice& choice) const {
    if (choice.command == EditorCommand::Edit)
        return !(SpecOf(choice.edit).needs & kChangesArt) || !filtering_;
    return Available(choice.command);
}

bool EditorWindow::Available(EditorCommand command) const {
    switch (command) {
        case EditorCommand::Scroll:
        case EditorCommand::ScrollIrc:
            return !scrolls_.Busy() && !filtering_;
        case EditorCommand::Adv1:
        case EditorCommand::Adv2:
        case EditorCommand::Adv3:
            return !scrolls_.Busy();
        case EditorCommand::StopScroll:
            return scrolls_.Busy();
        case EditorCommand::DisconnectIrc:  // Stop is the way to end a scroll
            return !scrolls_.Busy() && services_.ircConnected && services_.ircConnected();
        case EditorCommand::New:
        case EditorCommand::Open:
        case EditorCommand::Recover:
        case EditorCommand::Filter:
        case EditorCommand::BigText:
            return !filtering_;
        case EditorCommand::Edit:  // as each edit command is (above)
        case EditorCommand::ChatFont:
        case EditorCommand::FixedFont:
        case EditorCommand::Save:
        case EditorCommand::ExportText:
        case EditorCommand::ExportPicture:
        case EditorCommand::Exit:
        case EditorCommand::Browser:
        case EditorCommand::About:
            return true;
    }
    return true;
}

void EditorWindow::UpdateMenus() {
    using C = EditorCommand;
    HMENU bar = ::GetMenu(Window());
    for (C command : {C::New, C::Open, C::Recover, C::Adv1, C::Adv2, C::Adv3, C::Filter, C::Scroll,
                      C::ScrollIrc, C::StopScroll, C::DisconnectIrc, C::BigText})
        EnableCommand(bar, command, Available(command));
    EnableArtChangingEdits(bar, !filtering_);
}

void EditorWindow::RunScroll(const std::function<void(ScrollRun&)>& scroll) {
    if (scrolls_.Run(scroll) == ScrollGuard::Outcome::OtherCopy) ShowPanel3(kOtherCopyText);
}

void EditorWindow::RunBanner(Banner banner) {
    const auto send = [this, banner] {
        if (!services_.sendBanner) return;
        if (const std::string_view why = ChatStopText(services_.sendBanner(banner)); !why.empty())
            ShowPanel3(why);
    };
    if (scrolls_.RunBrief(send) == ScrollGuard::Outcome::OtherCopy) ShowPanel3(kOtherCopyText);
}

void EditorWindow::RunFilter(const Filter& filter) {
    // Until the filter is done the box is read-only (typing would be lost to
    // the result), the commands that change the art are greyed and ignored
    // (Available), and so are palette clicks and the browser's load in shop.
    struct Filtering {
        EditorWindow& editor;
        explicit Filtering(EditorWindow& e) : editor(e) { Set(true); }
        ~Filtering() { Set(false); }
        Filtering(const Filtering&) = delete;
        Filtering& operator=(const Filtering&) = delete;
        void Set(bool on) {
            editor.filtering_ = on;
            if (::IsWindow(editor.text1_)) ::SendMessageW(editor.text1_, EM_SETREADONLY, on, 0);
            editor.UpdateMenus();
        }
    };
    // With a block or a selection, the filter works on that part alone,
    // which stays selected for the next filter; without one, on the whole
    // art. A block's rows are an art of their own.
    const HWND box = text1_;
    const std::optional<ArtBlock> block = art_->ShownBlock();
    const std::size_t partAt = art_->Model().SelectionLow();
    const std::string_view selected = art_->Model().SelectedText();
    const bool part = !block && !selected.empty();
    // A copy: the filter lets events in.
    const std::string art = block  ? art_->BlockRows(*block)
                            : part ? std::string(selected)
                                   : art_->Art();
    std::string result;
    {
        const Filtering filtering(*this);
        PacedEvents events;  // at most every 10 ms of the filter's work
        // Lines that end at a lone LF or CR are filtered as lines too.
        result = ApplyToArtLines(filter, art, [&events] { events(); });
        // Keys pressed while the filter worked and not yet handled were
        // meant for an art the user has not seen yet: they go too.
        if (DropWaitingKeys()) ShowNotice(kKeysIgnoredText);
    }
    if (!::IsWindow(box)) return;
    if (block) {
        art_->ReplaceBlockRows(*block, result);
    } else if (part) {
        art_->ReplacePart(partAt, art.size(), result);
    } else {
        art_->ReplaceAll(result);
    }
}

void EditorWindow::ShowPanel3(std::string_view text) {
    SetPanel(statusBar1_, 2, text);
}

void EditorWindow::ShowBrowser() {
    if (!browser_) {
        browser_ = std::make_unique<BrowserWindow>(
            instance_,
            [this](std::string_view art, std::string_view asRead) {
                if (::IsWindow(text1_) && !filtering_) ReplaceArt(art, asRead, {});
            },
            [this](std::string_view notice) { ShowNotice(notice); }, artFont_);
    }
    browser_->Show();
}

void EditorWindow::OnListSelection(HWND list) {
    if (filtering_) return;  // the art is the filter's until it is done
    const LRESULT index = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    const std::span<const std::string_view> entries =
        list == list1_ ? List1Entries() : List2Entries();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return;
    const std::string_view entry = entries[static_cast<std::size_t>(index)];
    // A click is typing: the entry lands as its keys would (past a line's
    // end, in type-over, over a selection, filling a block), one undo step.
    art_->TypeBytes(entry, EditKind::Command);
    if (!entry.empty()) art_->SetFillCharacter(entry.front());
    ::SetFocus(text1_);
}

void EditorWindow::OnArtChanged() {
    if (!art_) return;  // the box is not yet the editor's
    RefreshCounts();
    if (recovery_) recovery_->ArtChanged();
}

void EditorWindow::RefreshCounts() {
    // The art as the box holds it, kept by art_: nothing is read back here.
    if (!art_) return;
    const std::string& art = art_->Art();
    SetPanel(statusBar1_, 0, LinesPanelText(art));
    SetPanel(statusBar1_, 1, CharsPanelText(art));
}

// Said once for what came in together: the count is shown when the messages
// already waiting (the rest of a paste or of an input method's text) are done.
void EditorWindow::TellForeignCharacters(std::size_t replaced) {
    if (foreignUntold_ == 0) ::PostMessageW(Window(), kTellForeignMessage, 0, 0);
    foreignUntold_ += replaced;
}

void EditorWindow::ShowNotice(std::string_view text) {
    SetPanel(statusBar1_, 2, text.empty() ? kVersionPanelText : text);
}

void EditorWindow::ReplaceArt(std::string_view art, std::string_view asRead,
                              const std::wstring& fileName) {
    const auto replace = [&] {
        // A conversion is one undo away from the file's bytes.
        if (!asRead.empty()) art_->ReplaceAll(asRead);
        art_->ReplaceAll(art);
    };
    if (recovery_)
        recovery_->ReplaceArt(OpenedArt{fileName}, replace);
    else
        replace();
    artPath_ = fileName;
}

// File, Recover Unsaved Art...: the chosen copy becomes the art, as one step
// of the history; the art it replaces keeps its own copy.
void EditorWindow::RecoverArt() {
    if (!recovery_) return;
    const FileDialogs& dialogs = services_.dialogs;
    const auto& inform = dialogs.inform ? dialogs.inform : dialogs.report;
    const std::vector<KeptCopy> kept = recovery_->Kept();
    if (kept.empty()) {
        if (inform) inform(Window(), L"No unsaved art is kept from earlier runs.");
        return;
    }
    const std::optional<std::size_t> chosen = ChooseKeptCopy(instance_, Window(), kept);
    if (!chosen || !::IsWindow(text1_) || filtering_) return;
    const Result<ClaimedCopy, std::wstring> copy = recovery_->Claim(kept[*chosen]);
    if (!copy) {
        if (dialogs.report) dialogs.report(Window(), copy.Error());
        return;
    }
    recovery_->ReplaceArt(RecoveredArt{*copy}, [&] { art_->ReplaceAll(copy->art); });
}

void EditorWindow::Unload() {
    // A changed art keeps its recovery copy. Then the status-off banner goes
    // out once, and the program ends at once; a running scroll sends nothing
    // more, not even its closing lines.
    if (recovery_) recovery_->KeepNow();
    scrolls_.RequestStop(ScrollStop::Abandon);
    if (services_.sendBanner) services_.sendBanner(Banner::StatusOff);
    if (services_.endProgram) services_.endProgram();
}

}  // namespace qv
