/*
 * Runs the Vuvod/Macro viewer window: an owner-drawn folder list (Dir1) and a file list (File1)
 * beside an art view (Text1) that previews the selected file. The window is created in the
 * constructor and, if that failed, again in Show; the first Show after a creation lists the
 * working directory. Opening a folder refills both lists and keeps dirEntries_ in step with Dir1's
 * items, which the drawing and opening code index by item. Selecting a file previews it and
 * records its kind, its bytes as read and a brief. "load in shop" hands the art to loadInShop_,
 * while "exit" only hides the window.
 */
#include "app/browser/browser_window.h"

#include <string>
#include <utility>
#include <vector>

#include "app/browser/dir_draw.h"
#include "app/browser/folder_scan.h"
#include "app/shared/file_commands.h"
#include "app/shared/window_look.h"
#include "artview/art_view.h"
#include "winui/art_codec.h"
#include "winui/controls.h"
#include "winui/text_box.h"

namespace qv {
namespace {

constexpr wchar_t kClassName[] = L"QuilletVuvodForm1";
constexpr char kCaption[] = "Quillet Vuvod \xB7 Vuvod/Macro Viewer";  // B7: middle dot
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;
constexpr RECT kClientArea = {112, 119, 112 + 649, 119 + 313};

constexpr DWORD kText1Style = WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL |
                              ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL;
constexpr DWORD kCommandStyle = WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kFile1Style = WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
// Dir1 is drawn by this window through WM_MEASUREITEM and WM_DRAWITEM; LBS_WANTKEYBOARDINPUT
// brings the WM_VKEYTOITEM that lets Enter open a folder. Neither list sorts, so items stay in the
// order they were filled.
constexpr DWORD kDir1Style =
    kFile1Style | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT;
constexpr DWORD kEdge = WS_EX_CLIENTEDGE;

// The controls in tab order (left, top, left + width, top + height).
constexpr ControlSpec kControls[] = {
    {kArtViewClass, kText1Style, kEdge, {152, 8, 152 + 489, 8 + 297}, kBrowserText1},
    {L"BUTTON", kCommandStyle, 0, {8, 288, 8 + 65, 288 + 17}, kBrowserCommand2, "load in shop"},
    {L"BUTTON", kCommandStyle, 0, {80, 288, 80 + 65, 288 + 17}, kBrowserCommand1, "exit"},
    {L"LISTBOX", kFile1Style, kEdge, {8, 136, 8 + 137, 136 + 145}, kBrowserFile1},
    {L"LISTBOX", kDir1Style, kEdge, {8, 8, 8 + 137, 8 + 122}, kBrowserDir1},
};

std::wstring CurrentDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // On success the return is the length without the terminator. When the buffer is too small
        // it is the size needed, terminator included, and zero means failure, which gives an empty
        // path.
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        // Say the path has 300 characters and the first buffer is 260: the call returns 301, the
        // buffer grows to 301, and the retry returns 300, which fits.
        path.resize(length);  // too small: length counts the terminator
    }
}

// Fills a list box (one without sorting) with `names` in their order.
template <typename Names, typename NameOf>
void FillList(HWND list, const Names& names, NameOf nameOf) {
    // Redraw stays off while the items go in, so the list paints once at the end.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // Reserves room for the item count before the items are added.
    SendMessageW(list, LB_INITSTORAGE, names.size(), 0);
    for (const auto& item : names) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(nameOf(item).c_str()));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Repaints the whole list now that redraw is back on.
    InvalidateRect(list, nullptr, TRUE);
}

}  // namespace

// The font is kept so that OnCreate can apply it once Text1 exists.
BrowserWindow::BrowserWindow(HINSTANCE instance, LoadInShop loadInShop, PreviewNotice notice,
                             ArtFont font)
    : instance_(instance),
      loadInShop_(std::move(loadInShop)),
      notice_(std::move(notice)),
      artFont_(font) {
    // Should creation fail, Window() stays nullptr; Show() tries again.
    static_cast<void>(CreateBrowser());
}

bool BrowserWindow::CreateBrowser() {
    const std::wstring caption = WideFromArt(kCaption);
    const WindowClass windowClass{kClassName, AppIcon(), ::GetSysColorBrush(COLOR_BTNFACE)};
    // kCaption is held in the art's byte encoding and widened with WideFromArt.
    return Create(instance_, windowClass,
                  {caption.c_str(), kWindowStyle, kWindowExStyle, kClientArea});
}

BrowserWindow::~BrowserWindow() {
    DestroyWindowNow();
}

void BrowserWindow::Show() {
    // A window whose creation failed is tried again; if that fails too, nothing is shown.
    if (!Window() && !CreateBrowser()) return;
    // A window shown for the first time lists the working directory as it is then.
    if (!listed_) {
        OpenFolder(CurrentDirectory());
        listed_ = true;
    }
    ::ShowWindow(Window(), SW_SHOW);
    ::SetForegroundWindow(Window());
}

LRESULT BrowserWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A message that DragOnPress takes is handled there and goes no further.
    if (DragOnPress(Window(), message)) return 0;
    switch (message) {
        case WM_CREATE:
            // Returning -1 from WM_CREATE makes the window's creation fail.
            return OnCreate() ? 0 : -1;
        case WM_ERASEBKGND:
            PaintBackground(Window(), reinterpret_cast<HDC>(wParam));
            // A nonzero result tells the system the background has been painted.
            return 1;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (measure->CtlID != kBrowserDir1) break;
            // Dir1 is LBS_OWNERDRAWFIXED, so this one height serves every item; it comes from the
            // same GUI font OnCreate gives the controls.
            measure->itemHeight = static_cast<UINT>(
                DirListItemHeight(Window(), static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (draw->CtlID != kBrowserDir1) break;
            // itemID can lie past the entries, as with an empty list's focus, where -1 wraps to
            // the largest UINT; such items are not drawn.
            if (draw->itemID < dirEntries_.size()) {
                SelectedObject useFont(
                    draw->hDC, reinterpret_cast<HGDIOBJ>(SendMessageW(dir1_, WM_GETFONT, 0, 0)));
                DrawDirListItem(*draw, dirEntries_[draw->itemID]);
            }
            return TRUE;
        }
        case WM_VKEYTOITEM:
            // The low word of wParam is the key, and lParam is the list.
            return OnVKeyToItem(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
        case WM_ACTIVATE:
            focus_.OnActivate(Window(), wParam);
            return 0;
        default:
            break;
    }
    return DefaultHandling(message, wParam, lParam);
}

bool BrowserWindow::OnCreate() {
    if (!RegisterArtView(instance_) ||
        !CreateControls(Window(), kControls, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))))
        return false;
    // The child handles are cached for the message handlers.
    text1_ = GetDlgItem(Window(), kBrowserText1);
    file1_ = GetDlgItem(Window(), kBrowserFile1);
    dir1_ = GetDlgItem(Window(), kBrowserDir1);
    command2_ = GetDlgItem(Window(), kBrowserCommand2);
    // Applies the font kept since the constructor, now that Text1 exists.
    SetArtFont(artFont_);
    focus_.Start(text1_);
    // A new window has empty lists, so the next Show lists the working directory again.
    listed_ = false;
    return true;
}

void BrowserWindow::SetArtFont(ArtFont font) {
    artFont_ = font;
    // Before OnCreate only the choice is kept; OnCreate applies it.
    if (!text1_) return;
    FontHandle made(CreateArtFont(font));
    ShowArtInFont(text1_, made.get(), font);
    previewFont_ = std::move(made);  // the old font goes once the box has let go of it
}

void BrowserWindow::OnCommand(int id, int code) {
    switch (id) {
        case kBrowserCommand2:
            if (code == BN_CLICKED) LoadPreviewInShop();
            break;
        case kBrowserCommand1:
            // Exit hides the window rather than destroying it, so the lists and the preview remain
            // for the next Show.
            if (code == BN_CLICKED) ShowWindow(Window(), SW_HIDE);
            break;
        case kBrowserFile1:
            if (code == LBN_SELCHANGE) PreviewSelection();
            break;
        case kBrowserDir1:
            // A double-click opens the selected folder; OpenDirEntry turns away LB_ERR.
            if (code == LBN_DBLCLK) OpenDirEntry(SendMessageW(dir1_, LB_GETCURSEL, 0, 0));
            break;
        default:
            break;
    }
}

// Enter in the directory list opens the selected folder.
LRESULT BrowserWindow::OnVKeyToItem(HWND list, int key) {
    if (list == dir1_ && key == VK_RETURN) {
        OpenDirEntry(SendMessageW(dir1_, LB_GETCURSEL, 0, 0));
        // -2 means the key is fully handled; -1 lets the list take its default action.
        return -2;
    }
    return -1;
}

void BrowserWindow::OpenFolder(std::wstring folder) {
    // folder_ holds the normalized path that file names are later joined to.
    folder_ = NormalizeFolder(folder);
    dirEntries_ = DirListEntries(folder_, ListSubfolders(folder_));
    FillList(dir1_, dirEntries_,
             [](const DirListEntry& entry) -> const std::wstring& { return entry.name; });
    SendMessageW(dir1_, LB_SETCURSEL, CurrentEntryIndex(dirEntries_), 0);
    const std::vector<std::wstring> files = ListFiles(folder_);
    FillList(file1_, files, [](const std::wstring& name) -> const std::wstring& { return name; });
}

void BrowserWindow::OpenDirEntry(LRESULT index) {
    // LB_ERR (-1) and indices past the entries are ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= dirEntries_.size()) return;
    std::wstring target = dirEntries_[static_cast<std::size_t>(index)].path;
    // A folder removed since the list was filled: show the current one afresh.
    OpenFolder(IsFolder(target) ? std::move(target) : folder_);
}

void BrowserWindow::PreviewSelection() {
    const LRESULT index = SendMessageW(file1_, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return;
    // The path joins folder_ with the list's text, so it names a file in the folder last opened.
    previewPath_ = JoinPath(folder_, ListEntryText(file1_, index));
    FilePreview shown = PreviewArtFile(text1_, previewPath_);
    // Kept for loading: the bytes as read, and the brief the notice shows once the file is loaded.
    previewAsRead_ = std::move(shown.asRead);
    previewLoadedBrief_ = std::move(shown.loadedBrief);
    // Undo in the preview goes back over edits of this file, not to the
    // file shown before.
    SendMessageW(text1_, EM_EMPTYUNDOBUFFER, 0, 0);
    ShowPreviewKind(shown.kind);
    if (notice_) notice_(shown.converted);
}

// Only a whole file's preview may be edited; a notice cannot be loaded.
void BrowserWindow::ShowPreviewKind(FilePreview::Kind kind) {
    previewKind_ = kind;
    // A Part preview is read-only as well, since it holds only the start of the file.
    SendMessageW(text1_, EM_SETREADONLY, kind != FilePreview::Kind::Whole, 0);
    EnableWindow(command2_, kind != FilePreview::Kind::Notice);
}

void BrowserWindow::LoadPreviewInShop() {
    switch (previewKind_) {
        case FilePreview::Kind::Whole:
            // Edited, the preview is the user's own text: no bytes behind it.
            if (SendMessageW(text1_, EM_GETMODIFY, 0, 0)) {
                // The edited text goes with an empty asRead, since no file bytes stand behind it.
                if (loadInShop_) loadInShop_(GetBoxText(text1_), {});
            } else {
                // The preview is unchanged, so the art goes with the file's bytes as read and the
                // notice gives the loaded brief.
                if (loadInShop_) loadInShop_(GetBoxText(text1_), previewAsRead_);
                if (notice_) notice_(previewLoadedBrief_);
            }
            break;
        case FilePreview::Kind::Part: {
            // The preview shows only the start: the shop gets the whole file,
            // or the preview says why it cannot.
            const Result<FileArt, std::wstring> file = ReadArtFile(previewPath_);
            if (file) {
                if (loadInShop_) loadInShop_(file->art, file->asRead);
                if (notice_) notice_(file->convertedBrief);  // now of the whole file
            } else {
                // An empty error falls back to a fixed message; otherwise the error is shown
                // converted to the art's encoding.
                SetBoxText(text1_, file.Error().empty()
                                       ? std::string("This file can no longer be read.")
                                       : ArtFromWide(file.Error()));
                // The box now holds a notice, so it becomes read-only and the load button is
                // disabled.
                ShowPreviewKind(FilePreview::Kind::Notice);
            }
            break;
        }
        case FilePreview::Kind::Notice:
            break;
    }
}

}  // namespace qv
