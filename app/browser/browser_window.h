// The art browser window, opened by the editor's Options, "Browser": the
// directory and file lists on the left, the preview of the chosen file on
// the right, and "load in shop", which hands the preview to the editor.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/browser/dir_list.h"
#include "app/shared/file_commands.h"
#include "winui/handles.h"
#include "winui/window_base.h"
#include "winui/window_moves.h"

namespace qv {

// Called by "load in shop" with the preview's whole text and, when that is
// an unedited conversion of the file, the file's bytes as they are (else
// empty), which the art takes first so that one undo gives them back.
using LoadInShop = std::function<void(std::string_view art, std::string_view asRead)>;

// Called with a few words the user should read about the preview (an empty
// text when there is nothing to say).
using PreviewNotice = std::function<void(std::string_view notice)>;

// The browser's controls, as child window identifiers (GetDlgItem).
enum BrowserControl : int {
    kBrowserText1 = 101,  // the preview box
    kBrowserCommand2,     // "load in shop"
    kBrowserCommand1,     // "exit"
    kBrowserFile1,        // the file list
    kBrowserDir1,         // the directory list
};

class BrowserWindow final : public WindowBase<BrowserWindow> {
public:
    // Creates the window, with an empty preview; it is not shown yet.
    BrowserWindow(HINSTANCE instance, LoadInShop loadInShop, PreviewNotice notice = {});
    ~BrowserWindow();

    // Shows the window; creates it afresh first when its close box destroyed
    // it. Shown for the first time, both lists show the current working
    // directory. "exit" only hides it, so showing it again finds it as it was.
    void Show();

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool CreateBrowser();
    bool OnCreate();
    void OnCommand(int id, int code);
    LRESULT OnVKeyToItem(HWND list, int key);

    void OpenFolder(std::wstring folder);
    void OpenDirEntry(LRESULT index);
    void PreviewSelection();
    void ShowPreviewKind(FilePreview::Kind kind);
    void LoadPreviewInShop();

    HINSTANCE instance_;
    LoadInShop loadInShop_;
    PreviewNotice notice_;
    HWND text1_ = nullptr;
    HWND file1_ = nullptr;
    HWND dir1_ = nullptr;
    HWND command2_ = nullptr;
    std::wstring previewPath_;
    FilePreview::Kind previewKind_ = FilePreview::Kind::Whole;
    std::string previewAsRead_;       // as FilePreview::asRead
    std::string previewLoadedBrief_;  // as FilePreview::loadedBrief
    FocusKeeper focus_;
    FontHandle previewFont_;
    bool listed_ = false;  // the lists have been filled since the window was created
    std::wstring folder_;
    std::vector<DirListEntry> dirEntries_;
};

}  // namespace qv
