// Scrolls a file into an IRC channel through IrcLink, the way the program
// does (the program only adds its windows): for the test that compares the
// program's lines with quillet-scroll's on a real server.
//
//   link_scroll HOST PORT NICK CHANNEL FILE [1252]
// Exits 0 when the scroll ended whole, 1 otherwise (the reason on stderr).
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "net/irc_link.h"

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fputs("usage: link_scroll HOST PORT NICK CHANNEL FILE [1252]\n", stderr);
        return 2;
    }
    std::ifstream file(argv[5], std::ios::binary);
    const std::string art((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    qv::net::LinkSettings settings;
    settings.host = argv[1];
    settings.port = static_cast<std::uint16_t>(std::stoi(argv[2]));
    settings.session.nick = argv[3];
    settings.session.channel = argv[4];
    settings.session.timeout = 30;
    if (argc > 6 && std::string(argv[6]) == "1252")
        settings.encoding = qv::irc::Encoding::Windows1252;

    std::mutex mutex;
    std::condition_variable changed;
    int changes = 0;
    qv::net::IrcLink link([&] {
        std::lock_guard lock(mutex);
        ++changes;
        changed.notify_all();
    });
    if (!link.StartScroll(settings, art, {})) return 1;
    qv::net::LinkStatus status;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return changes > 0; });
            changes = 0;
        }
        status = link.Status();
        using State = qv::net::LinkStatus::State;
        if (status.state == State::Asking) link.AnswerLongLines(false);
        if (status.state == State::Done || status.state == State::Failed) break;
    }
    link.Close();
    if (status.state == qv::net::LinkStatus::State::Failed) {
        std::fprintf(stderr, "%s\n", status.failure.c_str());
        return 1;
    }
    return status.progress.CutShort() ? 1 : 0;
}
