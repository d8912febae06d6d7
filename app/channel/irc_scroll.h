// The "Scroll to IRC..." command: the dialog, then the scroll of the art into
// the channel through a link that stays joined between scrolls. The window
// stays alive meanwhile: the link works on a thread of its own, and the
// command processes window events while it waits for it.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/channel/irc_settings.h"
#include "chat/scroll_guard.h"
#include "net/irc_link.h"
#include "winui/handles.h"

namespace qv {

class IrcScrolls {
public:
    explicit IrcScrolls(HINSTANCE instance);
    ~IrcScrolls();  // leaves the server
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
    bool Connected() const { return link_.status().connected; }

private:
    HINSTANCE instance_;
    EventHandle changed_;
    net::IrcLink link_;
    std::optional<IrcDialogValues> values_;
    bool running_ = false;
};

}  // namespace qv
