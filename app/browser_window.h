// The art browser window (Form1), opened by the editor's Options, "Browser".
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

namespace qv {

// Called by "load in shop" with the preview's whole text.
using LoadInShop = std::function<void(std::string_view art)>;

// Shows the browser; creates it first (both lists at the current working
// directory, an empty preview) when it does not exist.
void ShowBrowser(HINSTANCE instance, LoadInShop loadInShop);

// The browser's window, or nullptr when it does not exist.
HWND BrowserWindow();

}  // namespace qv
