#include "app/program.h"

#include <memory>
#include <utility>

#include "app/channel/irc_scroll.h"
#include "chat/chat_commands.h"
#include "scroll/art_lines.h"

namespace qv {

EditorServices StandardEditorServices() {
    EditorServices s;
    s.dialogs = StandardFileDialogs();
    s.sendBanner = [](Banner b) { return SendBanner(b); };
    s.scroll = [](const std::function<std::string()>& readArt, ScrollRun& run) {
        // An art with nothing to scroll sends nothing, not even the header.
        if (NothingToScroll(readArt())) return run.Abandon(std::string(kNothingToScrollText));
        ScrollCommand(readArt, run);
    };
    // One link to IRC for the whole run: its channel stays joined between scrolls.
    auto irc = std::make_shared<IrcScrolls>(::GetModuleHandleW(nullptr));
    s.askIrc = [irc](HWND owner) { return irc->Ask(owner); };
    s.scrollIrc = [irc](HWND owner, const std::function<std::string()>& readArt, ScrollRun& run) {
        irc->Scroll(owner, readArt, run);
    };
    s.disconnectIrc = [irc] { irc->Disconnect(); };
    s.ircConnected = [irc] { return irc->Connected(); };
    // The end of the program leaves the IRC server first, with a QUIT.
    s.endProgram = [irc] {
        irc->Close();
        ::ExitProcess(0);
    };
    s.recoveryFolder = StandardRecoveryFolder();
    return s;
}

Program::Program(HINSTANCE instance, EditorServices services)
    : instance_(instance),
      services_(std::move(services)),
      splash_(instance, [this] { ShowEditor(); }) {}

void Program::ShowEditor() {
    // The first time loads the editor (its Load sends the status-on banner);
    // afterwards showing it only brings it to the front.
    if (!editor_) editor_ = std::make_unique<EditorWindow>(instance_, services_);
    editor_->Show();
}

}  // namespace qv
