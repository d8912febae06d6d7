// A connection to one IRC channel kept open between scrolls, on a thread of
// its own, for a program whose own thread must stay free for its windows.
// The program starts a scroll, and `changed` is called (on the link's
// thread) whenever Status() has changed: the state, or the lines the server
// has handled. The link answers the server's PINGs while no scroll runs, so
// the join lasts until Disconnect() or the link's end.
//
//   IrcLink link([&] { PostMessageW(window, linkChanged, 0, 0); });
//   link.StartScroll(settings, art, irc::IrcScrollFrame());
//   ... on linkChanged: status = link.Status(); show status.progress; answer
//   ... a long-line question with link.AnswerLongLines(true / false).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "irc/irc_session.h"
#include "irc/irc_text.h"
#include "irc/scroll_plan.h"
#include "net/connection.h"
#include "scroll/scroll_progress.h"

namespace qv::net {

struct LinkSettings {
    std::string host;
    std::uint16_t port = 6667;
    TlsSettings tls;
    irc::Encoding encoding = irc::Encoding::Utf8;
    // The nick, the channel and its key, the login and the timeout (which
    // also bounds the connecting).
    irc::SessionSettings session;

    bool operator==(const LinkSettings&) const = default;
};

struct LinkStatus {
    enum class State {
        Idle,        // no scroll has run yet; a link never comes back to it
        Connecting,  // connecting, registering, joining
        Asking,      // lines too long, or control bytes: waiting for AnswerLongLines
        Scrolling,
        Done,    // the scroll ended; `progress` says whether early
        Failed,  // the scroll ended with `failure`; the connection is closed
    };
    State state = State::Idle;
    bool connected = false;  // in the channel
    // The lines the server has handled; the line counts are known from
    // Asking on.
    ScrollProgress progress;
    std::string failure;
    std::vector<irc::LongLine> longLines;        // while Asking
    std::vector<irc::ControlByte> controlBytes;  // while Asking (the first few)
    std::string nick;                            // the nick in use, once connected
    bool nickTaken = false;                      // the nick asked for was in use: `nick` is another
};

class IrcLink {
public:
    explicit IrcLink(std::function<void()> changed = {});
    // Close().
    ~IrcLink();
    IrcLink(const IrcLink&) = delete;
    IrcLink& operator=(const IrcLink&) = delete;

    // Scrolls `art` (Windows-1252) framed by `frame` into the channel of
    // `settings`, joining first if need be (the old connection is left when
    // the settings differ). False while a scroll is under way.
    [[nodiscard]] bool StartScroll(const LinkSettings& settings, std::string art,
                                   irc::ScrollFrame frame);
    // No art line after the one being sent, then the frame's closing lines;
    // also cancels a join or a question.
    void Stop();
    // The answer to the question about long lines and control bytes: send
    // the lines cut and the control bytes made visible, or send nothing.
    void AnswerLongLines(bool sendAnyway);
    // Leaves the channel and the server; the next scroll joins afresh.
    void Disconnect();
    // Ends the link: a running scroll stops at once (the lines in flight are
    // not waited for, no closing lines go), the server is left with a QUIT
    // (its answer waited for half a second at most, so Exit stays prompt)
    // and the thread ends.
    // Nothing more happens afterwards.
    void Close();

    LinkStatus Status() const;

private:
    struct Job {
        LinkSettings settings;
        std::string art;
        irc::ScrollFrame frame;
    };
    struct Joined;
    struct Orders {
        std::optional<Job> job;
        bool leave = false;
        bool quit = false;
    };

    void Work();
    Orders TakeOrders(bool joined);
    void StayJoined();
    // The steps of a scroll, in order.
    void RunScroll(Job& job);
    [[nodiscard]] bool Join(const LinkSettings& settings);
    [[nodiscard]] bool CheckLines(const Job& job, irc::ScrollPlan& plan);
    void ScrollLines(irc::ScrollPlan plan);
    void Leave(bool quitting);
    void Fail(std::string why);

    bool StopRequested() const;
    void Update(const std::function<void(LinkStatus&)>& change);

    std::function<void()> changed_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    LinkStatus status_;
    std::optional<Job> job_;
    std::optional<bool> answer_;
    bool stop_ = false;
    bool disconnect_ = false;
    bool quit_ = false;
    std::unique_ptr<Joined> joined_;  // the link's thread's own
    std::thread thread_;
};

}  // namespace qv::net
