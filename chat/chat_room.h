// Finding the chat room among the chat client's windows, and reading a
// window's text. Read-only: nothing here changes any window.
#pragma once

#include <windows.h>

#include <string>

namespace qv {

// The first "AOL Child" document window (in z-order) that has direct children
// of the classes "RICHCNTL", "_AOL_Listbox", "_AOL_Icon" and "_AOL_Static";
// nullptr when there is none (no client, no room).
HWND FindChatRoom();

// The window's whole text as 8-bit bytes, as the window gives them;
// empty for nullptr or a window that has gone.
std::string ReadWindowText(HWND window);
// (ReadClientText, in chat/client_message.h, also says whether it answered.)

}  // namespace qv
