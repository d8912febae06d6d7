/*
 * Runs the browser as a single Form1 object held in theForm. ShowBrowser creates it on first use,
 * registering the window class once, and WindowProc routes each message to it through WindowObject
 * and frees it after WM_NCDESTROY. OnCreate lays out the children from kControls and opens the
 * working directory. After that, a double-click or Enter in the directory list goes through
 * OpenDirEntry to OpenFolder, which refills both lists, while a new file selection previews the
 * file and records its kind. That kind decides whether the box is read-only, whether "load in
 * shop" is enabled, and what LoadPreviewInShop hands over.
 */
#include "app/browser_window.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/art_codec.h"
#include "app/browser_dir_draw.h"
#include "app/browser_dir_list.h"
#include "app/browser_folder_scan.h"
#include "app/child_controls.h"
#include "app/text_box.h"
#include "app/win_handles.h"
#include "app/window_helpers.h"
#include "app/window_object.h"

namespace qv {
namespace {

constexpr wchar_t kClassName[] = L"QuilletVuvodForm1";
constexpr char kCaption[] = "Quillet Vuvod \xB7 Vuvod/Macro Viewer";  // B7: middle dot
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = 0;
// A client area of 649 by 313 pixels placed at 112, 119; Create grows it to the outer window size
// with AdjustWindowRectEx.
constexpr RECT kClientArea = {112, 119, 112 + 649, 119 + 313};

// One control of the window, as laid out (client coordinates, pixels).
struct ControlLayout {
    BrowserControl id;
    const wchar_t* kind;
    const char* caption;  // Windows-1252
    DWORD style;
    DWORD exStyle;
    int left, top, width, height;
};

// The controls in tab order.
constexpr ControlLayout kControls[] = {
    {kBrowserText1, L"EDIT", "",
     WS_TABSTOP | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
         ES_WANTRETURN | ES_NOHIDESEL,
     WS_EX_CLIENTEDGE, 152, 8, 489, 297},
    {kBrowserCommand2, L"BUTTON", "load in shop", WS_TABSTOP | BS_PUSHBUTTON, 0, 8, 288, 65, 17},
    {kBrowserCommand1, L"BUTTON", "exit", WS_TABSTOP | BS_PUSHBUTTON, 0, 80, 288, 65, 17},
    {kBrowserFile1, L"LISTBOX", "", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
     WS_EX_CLIENTEDGE, 8, 136, 137, 145},
    {kBrowserDir1, L"LISTBOX", "",
     WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED |
         LBS_HASSTRINGS | LBS_WANTKEYBOARDINPUT,
     WS_EX_CLIENTEDGE, 8, 8, 137, 122},
};

std::wstring CurrentDirectory() {
    std::wstring path(MAX_PATH, L'\0');
    // On success the returned length leaves out the terminator and is below the buffer size. When
    // the buffer is too short, the loop resizes and asks again, which also covers a directory that
    // changed in between. A result of zero means failure and gives an empty path.
    for (;;) {
        const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);  // too small: length counts the terminator
    }
}

// Fills a list box (one without sorting) with `names` in their order.
template <typename Names, typename NameOf>
void FillList(HWND list, const Names& names, NameOf nameOf) {
    // Redraw is off while the strings go in, so the list is not repainted once per item; it is
    // then turned back on and the list is invalidated to repaint once.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    SendMessageW(list, LB_INITSTORAGE, names.size(), 0);
    for (const auto& item : names) {
        // Neither list has LBS_SORT, so LB_ADDSTRING appends in the given order; the directory
        // list depends on this, because its item indexes must match dirEntries_.
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(nameOf(item).c_str()));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

// The art browser window: one object per window, owned by `theForm`.
class Form1 {
   public:
    static bool Create(HINSTANCE instance, LoadInShop loadInShop);

    HWND Window() const { return window_; }
    void SetLoadInShop(LoadInShop loadInShop) { loadInShop_ = std::move(loadInShop); }

   private:
    Form1(HINSTANCE instance, LoadInShop loadInShop)
        : instance_(instance), loadInShop_(std::move(loadInShop)) {}

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCreate();
    void OnCommand(int id, int code);
    void OnActivate(bool active);
    LRESULT OnVKeyToItem(HWND list, int key, int caret);

    void OpenFolder(std::wstring folder);
    void OpenDirEntry(LRESULT index);
    void PreviewSelection();
    void ShowPreviewKind(FilePreview::Kind kind);
    void LoadPreviewInShop();

    HINSTANCE instance_;
    LoadInShop loadInShop_;
    template <typename Window>
    friend Window* qv::WindowObject(HWND, UINT, LPARAM);
    HWND window_ = nullptr;
    HWND text1_ = nullptr;
    HWND file1_ = nullptr;
    HWND dir1_ = nullptr;
    HWND command2_ = nullptr;
    HWND lastFocus_ = nullptr;
    std::wstring previewPath_;
    FilePreview::Kind previewKind_ = FilePreview::Kind::Whole;
    FontHandle previewFont_;
    std::wstring folder_;
    std::vector<DirListEntry> dirEntries_;
};

// Holds the only Form1. It is reset after WM_NCDESTROY, so a closed window frees its object and
// the next ShowBrowser builds a new one.
std::unique_ptr<Form1> theForm;

bool Form1::Create(HINSTANCE instance, LoadInShop loadInShop) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // Registers the class only the first time; later windows reuse the class that GetClassInfoExW
    // finds.
    if (!GetClassInfoExW(instance, kClassName, &windowClass)) {
        windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &Form1::WindowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = AppIcon();
        windowClass.hIconSm = AppIcon();
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        windowClass.lpszClassName = kClassName;
        if (!RegisterClassExW(&windowClass)) return false;
    }

    // The object exists before CreateWindowExW, which passes its pointer as the creation parameter
    // so that WindowObject can find it from the creation messages.
    theForm.reset(new Form1(instance, std::move(loadInShop)));
    RECT outer = kClientArea;
    AdjustWindowRectEx(&outer, kWindowStyle, FALSE, kWindowExStyle);
    const std::wstring caption = WideFromArt(kCaption);
    CreateWindowExW(kWindowExStyle, kClassName, caption.c_str(), kWindowStyle, outer.left,
                    outer.top, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                    instance, theForm.get());
    // Creation counts as failed, and the object is dropped, when WM_NCDESTROY already reset
    // theForm during creation or when window_ stayed null.
    if (!theForm || !theForm->window_) {
        theForm.reset();
        return false;
    }
    return true;
}

LRESULT CALLBACK Form1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = WindowObject<Form1>(window, message, lParam);
    if (!form) return DefWindowProcW(window, message, wParam, lParam);
    // WM_NCDESTROY is the last message a window gets. The user data is cleared first so that later
    // messages find no object, default handling runs next, and the object is freed only if theForm
    // still holds this one.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        if (theForm.get() == form) theForm.reset();
        return result;
    }
    return form->Handle(message, wParam, lParam);
}

LRESULT Form1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_ERASEBKGND:
            PaintBackground(window_, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // Only the directory list is owner-drawn; any other control's message falls through to
            // DefWindowProcW.
            if (measure->CtlID != kBrowserDir1) break;
            measure->itemHeight = static_cast<UINT>(
                DirListItemHeight(window_, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (draw->CtlID != kBrowserDir1) break;
            // An ID with no entry in dirEntries_, such as the -1 a list box sends while it is
            // empty, draws nothing but is still reported as handled.
            if (draw->itemID < dirEntries_.size()) {
                SelectedObject useFont(
                    draw->hDC, reinterpret_cast<HGDIOBJ>(SendMessageW(dir1_, WM_GETFONT, 0, 0)));
                DrawDirListItem(*draw, dirEntries_[draw->itemID]);
            }
            return TRUE;
        }
        case WM_VKEYTOITEM:
            // The high word of wParam is the caret index, which is not used.
            return OnVKeyToItem(reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam));
        case WM_ACTIVATE:
            OnActivate(LOWORD(wParam) != WA_INACTIVE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // Only presses on the form's own area arrive here; presses on a child go to that
            // child.
            DragForm(window_);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Form1::OnCreate() {
    // previewFont_ keeps the art font alive for the window's life, because WM_SETFONT does not
    // take ownership of a font.
    previewFont_.reset(CreateArtFont());
    const auto guiFont = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
    for (const ControlLayout& control : kControls) {
        const std::wstring caption = WideFromArt(control.caption);
        HWND child = CreateWindowExW(
            control.exStyle, control.kind, caption.c_str(), WS_CHILD | WS_VISIBLE | control.style,
            control.left, control.top, control.width, control.height, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), instance_, nullptr);
        SendMessageW(child, WM_SETFONT, guiFont, FALSE);
        MoveFocusOnTab(child);
    }
    text1_ = GetDlgItem(window_, kBrowserText1);
    file1_ = GetDlgItem(window_, kBrowserFile1);
    dir1_ = GetDlgItem(window_, kBrowserDir1);
    command2_ = GetDlgItem(window_, kBrowserCommand2);
    // Replaces the GUI font that the preview box received in the loop with the art font.
    SendMessageW(text1_, WM_SETFONT, reinterpret_cast<WPARAM>(previewFont_.get()), FALSE);
    LiftBoxLimit(text1_);
    // The preview box takes the focus the first time the window is activated.
    lastFocus_ = text1_;
    // If the working directory cannot be read, the folder is empty: the directory list gets no
    // entries and ListFiles searches "\*.*".
    OpenFolder(CurrentDirectory());
}

void Form1::OnCommand(int id, int code) {
    switch (id) {
        case kBrowserCommand2:
            if (code == BN_CLICKED) LoadPreviewInShop();
            break;
        case kBrowserCommand1:
            // Only hides the window: the object, both lists and the preview stay for the next
            // ShowBrowser.
            if (code == BN_CLICKED) ShowWindow(window_, SW_HIDE);
            break;
        case kBrowserFile1:
            if (code == LBN_SELCHANGE) PreviewSelection();
            break;
        case kBrowserDir1:
            // A single click only moves the selection. With nothing selected, LB_GETCURSEL gives
            // LB_ERR (-1), which OpenDirEntry rejects.
            if (code == LBN_DBLCLK) OpenDirEntry(SendMessageW(dir1_, LB_GETCURSEL, 0, 0));
            break;
        default:
            break;
    }
}

// Keeps the keyboard focus on the control that had it when the user comes
// back to the window.
void Form1::OnActivate(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        // Remembers only this window's own descendants; when the focus is elsewhere, the last
        // remembered control is kept.
        if (focus && IsChild(window_, focus)) lastFocus_ = focus;
        return;
    }
    // A remembered control that no longer exists falls back to the preview box.
    SetFocus(lastFocus_ && IsWindow(lastFocus_) ? lastFocus_ : text1_);
}

// Enter in the directory list opens the selected folder.
LRESULT Form1::OnVKeyToItem(HWND list, int key, int caret) {
    if (list == dir1_ && key == VK_RETURN) {
        OpenDirEntry(SendMessageW(dir1_, LB_GETCURSEL, 0, 0));
        // Returning -2 tells the list box the key is handled; -1 lets it do its default action.
        return -2;
    }
    static_cast<void>(caret);
    return -1;
}

void Form1::OpenFolder(std::wstring folder) {
    // Every open goes through NormalizeFolder, so folder_ ends with a backslash only at a root,
    // and JoinPath then adds exactly one.
    folder_ = NormalizeFolder(folder);
    dirEntries_ = DirListEntries(folder_, ListSubfolders(folder_));
    FillList(dir1_, dirEntries_,
             [](const DirListEntry& entry) -> const std::wstring& { return entry.name; });
    // Selects the current folder, the last open entry: for "C:\a\b" that is index 2.
    SendMessageW(dir1_, LB_SETCURSEL, CurrentEntryIndex(dirEntries_), 0);
    // Refilling the file list clears its selection, but the preview box and previewKind_ keep what
    // they showed.
    const std::vector<std::wstring> files = ListFiles(folder_);
    FillList(file1_, files, [](const std::wstring& name) -> const std::wstring& { return name; });
}

void Form1::OpenDirEntry(LRESULT index) {
    // Rejects LB_ERR and any index past the entries.
    if (index < 0 || static_cast<std::size_t>(index) >= dirEntries_.size()) return;
    std::wstring target = dirEntries_[static_cast<std::size_t>(index)].path;
    // A folder removed since the list was filled: show the current one afresh.
    OpenFolder(IsFolder(target) ? std::move(target) : folder_);
}

void Form1::PreviewSelection() {
    const LRESULT index = SendMessageW(file1_, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR) return;
    // previewPath_ keeps the full path so that a Part preview can be read whole later.
    previewPath_ = JoinPath(folder_, ListEntryText(file1_, index));
    ShowPreviewKind(LoadTextFile(text1_, previewPath_));
}

// Only a whole file's preview may be edited; a notice cannot be loaded.
void Form1::ShowPreviewKind(FilePreview::Kind kind) {
    previewKind_ = kind;
    SendMessageW(text1_, EM_SETREADONLY, kind != FilePreview::Kind::Whole, 0);
    // A Part preview stays loadable, because LoadPreviewInShop reads the whole file at that point.
    EnableWindow(command2_, kind != FilePreview::Kind::Notice);
}

void Form1::LoadPreviewInShop() {
    switch (previewKind_) {
        case FilePreview::Kind::Whole:
            // For a Whole preview the shop gets the box's current text, including any edits.
            if (loadInShop_) loadInShop_(GetBoxText(text1_));
            break;
        case FilePreview::Kind::Part: {
            // The preview shows only the start: the shop gets the whole file,
            // or the preview says why it cannot.
            const ArtFromFile file = ReadArtFile(previewPath_);
            if (file.art) {
                if (loadInShop_) loadInShop_(*file.art);
            } else {
                // An empty reason is replaced by a fixed message; otherwise the wide reason is
                // converted to art text for the box.
                SetBoxText(text1_, file.why.empty()
                                       ? std::string("This file can no longer be read.")
                                       : ArtFromWide(file.why));
                // The notice makes the box read-only and disables the button, so the read is not
                // retried.
                ShowPreviewKind(FilePreview::Kind::Notice);
            }
            break;
        }
        case FilePreview::Kind::Notice:
            break;
    }
}

}  // namespace

FilePreview::Kind LoadTextFile(HWND box, const std::wstring& path) {
    const FilePreview preview = PreviewFile(path);
    // The box always shows preview.text, even when it is empty.
    SetBoxText(box, preview.text);
    return preview.kind;
}

void ShowBrowser(HINSTANCE instance, LoadInShop loadInShop) {
    if (theForm) {
        // An existing window keeps its lists and preview; only the callback is replaced with the
        // newest caller's.
        theForm->SetLoadInShop(std::move(loadInShop));
    } else if (!Form1::Create(instance, std::move(loadInShop))) {
        return;
    }
    HWND window = theForm->Window();
    ShowWindow(window, SW_SHOW);
    // Each call shows the window and brings it to the foreground, whether it was hidden or already
    // visible.
    SetForegroundWindow(window);
}

HWND BrowserWindow() {
    // Gives nullptr once the window has been destroyed, because theForm is reset at WM_NCDESTROY.
    return theForm ? theForm->Window() : nullptr;
}

}  // namespace qv
