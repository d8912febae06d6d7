// The art browser window (Form1), opened by the editor's Options, "Browser".
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

#include "app/file_commands.h"

namespace qv {

// Called by "load in shop" with the preview's whole text.
using LoadInShop = std::function<void(std::string_view art)>;

// Shows the browser; creates it first (both lists at the current working
// directory, an empty preview) when it does not exist.
void ShowBrowser(HINSTANCE instance, LoadInShop loadInShop);

// The browser's window, or nullptr when it does not exist.
HWND BrowserWindow();

// The browser's controls, as child window identifiers (GetDlgItem).
enum BrowserControl : int {
    kBrowserText1 = 101,  // the preview box
    kBrowserCommand2,     // "load in shop"
    kBrowserCommand1,     // "exit"
    kBrowserFile1,        // the file list
    kBrowserDir1,         // the directory list
};

// Sets the whole text of `box` to the preview of the file at `path`
// (PreviewFile): its bytes as Windows-1252 characters, only the first part
// of a large file, a notice for a file that cannot be shown; a file that
// cannot be read empties the box. Returns what the box now shows.
FilePreview::Kind LoadTextFile(HWND box, const std::wstring& path);

}  // namespace qv
