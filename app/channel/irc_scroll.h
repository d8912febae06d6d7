// The "Scroll to IRC..." command: the dialog, then the scroll of the art into
// the channel through a link that stays joined between scrolls. The window
// stays alive meanwhile: the link works on a thread of its own and posts a
// message to the window whenever its status changes, and the command
// processes window events while it waits for the next.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/channel/irc_settings.h"
#include "net/irc_link.h"
#include "scroll/scroll_guard.h"

namespace qv {

class IrcScrolls {
public:
    explicit IrcScrolls(HINSTANCE instance);
    ~IrcScrolls();  // Close()
    IrcScrolls(const IrcScrolls&) = delete;
    IrcScrolls& operator=(const IrcScrolls&) = delete;

    // Asks for the server and channel over `owner`, filled in with the
    // values of the last time, and remembers the answer (in the settings
    // file too); false when the user cancels.
    [[nodiscard]] bool Ask(HWND owner);

    // Scrolls the art that `readArt` returns into the channel last confirmed,
    // returning when the scroll has ended; window events are processed
    // meanwhile. `run` learns the art's line count and each art line the
    // server has taken; once it is stopping, no line goes out after the one
    // being sent. A failure ends `run` with the reason and is shown in a
    // message box over `owner`.
    void Scroll(HWND owner, const std::function<std::string()>& readArt, ScrollRun& run);

    // Leaves the channel and the server.
    void Disconnect() { link_.Disconnect(); }
    // Ends the link for good, leaving the server (for the end of the program).
    void Close() { link_.Close(); }
    bool Connected() const { return link_.Status().connected; }

private:
    HINSTANCE instance_;
    std::atomic<HWND> notified_{nullptr};  // the window told of the link's changes
    net::IrcLink link_;
    std::optional<IrcDialogValues> values_;
    bool running_ = false;
};

}  // namespace qv
