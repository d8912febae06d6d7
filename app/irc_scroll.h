// The "Scroll to IRC..." command: the dialog, then the scroll of the art into
// the channel through a link that stays joined between scrolls. The window
// stays alive meanwhile: the link works on a thread of its own, and the
// command processes window events while it waits for it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

#include "net/irc_link.h"
#include "winui/handles.h"

namespace qv {

// How the editor follows a scroll to IRC.
struct IrcScrollHooks {
    // The art has been read: `artLines` lines will go out.
    std::function<void(std::size_t artLines)> started;
    // The server has taken `artLines` of the art's lines so far.
    std::function<void(std::size_t artLines)> progress;
    // True once the user asked the scroll to stop.
    std::function<bool()> stopping;
};

class IrcScrolls {
public:
    explicit IrcScrolls(HINSTANCE instance);
    ~IrcScrolls();  // leaves the server
    IrcScrolls(const IrcScrolls&) = delete;
    IrcScrolls& operator=(const IrcScrolls&) = delete;

    // Asks for the settings (remembered for the next run), then scrolls the
    // art that `readArt` returns, returning when the scroll has ended. A
    // failure is shown in a message box over `owner`.
    void Run(HWND owner, const std::function<std::string()>& readArt, const IrcScrollHooks& hooks);

    // Leaves the channel and the server.
    void Disconnect() { link_.Disconnect(); }
    bool Connected() const { return link_.status().connected; }

private:
    HINSTANCE instance_;
    EventHandle changed_;
    net::IrcLink link_;
    bool running_ = false;
};

}  // namespace qv
