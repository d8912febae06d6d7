#include "net/irc_link.h"

#include <memory>
#include <utility>

#include "irc/irc_session.h"
#include "net/connection.h"
#include "net/session_runner.h"

namespace qv::net {

namespace {

// What the link's thread holds between scrolls: the connection and the
// session in the channel.
struct Joined {
    LinkSettings settings;
    Connection connection;
    std::unique_ptr<irc::Session> session;
};

void Leave(Joined& joined) {
    joined.session->Quit(MonotonicSeconds(), "bye");
    RunSession(joined.connection, *joined.session, [](const irc::Session&) { return false; }, {});
}

}  // namespace

IrcLink::IrcLink(std::function<void()> changed) : changed_(std::move(changed)) {
    thread_ = std::thread([this] { Work(); });
}

IrcLink::~IrcLink() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

bool IrcLink::StartScroll(const LinkSettings& settings, std::string art, irc::ScrollFrame frame) {
    {
        std::lock_guard lock(mutex_);
        using S = LinkStatus::State;
        if (job_ || status_.state == S::Connecting || status_.state == S::Asking ||
            status_.state == S::Scrolling) {
            return false;
        }
        job_ = Job{settings, std::move(art), std::move(frame)};
        stop_ = false;
        answer_.reset();
        status_.state = S::Connecting;
        status_.sent = status_.accepted = status_.total = 0;
        status_.stopped = false;
        status_.failure.clear();
        status_.longLines.clear();
    }
    wake_.notify_all();
    return true;
}

void IrcLink::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
}

void IrcLink::AnswerLongLines(bool sendAnyway) {
    {
        std::lock_guard lock(mutex_);
        answer_ = sendAnyway;
    }
    wake_.notify_all();
}

void IrcLink::Disconnect() {
    {
        std::lock_guard lock(mutex_);
        disconnect_ = true;
    }
    wake_.notify_all();
}

LinkStatus IrcLink::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void IrcLink::Update(const std::function<void(LinkStatus&)>& change) {
    {
        std::lock_guard lock(mutex_);
        change(status_);
    }
    if (changed_) changed_();
}

void IrcLink::Work() {
    std::unique_ptr<Joined> joined;
    for (;;) {
        std::optional<Job> job;
        bool leave = false;
        bool quit = false;
        if (joined) {
            // In the channel: keep answering the server until there is work.
            const auto work = [this](const irc::Session&) {
                std::lock_guard lock(mutex_);
                return job_.has_value() || disconnect_ || quit_;
            };
            RunSession(joined->connection, *joined->session, work, {});
            if (joined->session->phase() != irc::Phase::Ready) {
                joined.reset();  // the server went away while idle
                Update([](LinkStatus& s) { s.connected = false; });
            }
        }
        {
            std::unique_lock lock(mutex_);
            if (!joined) {
                wake_.wait(lock, [this] { return job_.has_value() || disconnect_ || quit_; });
            }
            quit = quit_;
            leave = disconnect_ || quit_;
            disconnect_ = false;
            if (!quit) job = std::move(job_);
            job_.reset();
        }
        if (leave && joined) {
            Leave(*joined);
            joined.reset();
            Update([](LinkStatus& s) { s.connected = false; });
        }
        if (quit) return;
        if (!job) continue;

        if (joined && !(joined->settings == job->settings)) {
            Leave(*joined);
            joined.reset();
        }
        const auto stopRequested = [this] {
            std::lock_guard lock(mutex_);
            return stop_;
        };
        const auto fail = [&](std::string why) {
            if (joined && joined->connection.IsOpen()) {
                (void)joined->connection.SendAll("QUIT\r\n", 2);
            }
            joined.reset();
            Update([&](LinkStatus& s) {
                s.state = LinkStatus::State::Failed;
                s.connected = false;
                s.failure = std::move(why);
            });
        };
        if (!joined) {
            joined = std::make_unique<Joined>();
            joined->settings = job->settings;
            if (!joined->connection.Connect(job->settings.host, job->settings.port,
                                            job->settings.tls, job->settings.timeout)) {
                fail(joined->connection.error());
                continue;
            }
            irc::SessionSettings session;
            session.nick = job->settings.nick;
            session.channel = job->settings.channel;
            session.key = job->settings.key;
            session.timeout = job->settings.timeout;
            joined->session = std::make_unique<irc::Session>(session);
            joined->session->Start(MonotonicSeconds());
            RunSession(joined->connection, *joined->session,
                       [&](const irc::Session& s) {
                           return s.phase() == irc::Phase::Ready || stopRequested();
                       },
                       {});
            if (joined->session->phase() == irc::Phase::Failed) {
                fail(joined->session->failure());
                continue;
            }
            if (joined->session->phase() != irc::Phase::Ready) {  // stopped while joining
                Leave(*joined);
                joined.reset();
                Update([](LinkStatus& s) {
                    s.state = LinkStatus::State::Done;
                    s.stopped = true;
                    s.connected = false;
                });
                continue;
            }
            const std::string nick = joined->session->nick();
            Update([&](LinkStatus& s) {
                s.connected = true;
                s.nick = nick;
            });
        }

        irc::Session& session = *joined->session;
        std::vector<std::string> messages =
            irc::ScrollMessages(job->art, job->settings.encoding, job->frame);
        const std::size_t overhead = session.RelayOverhead();
        const std::vector<irc::LongLine> tooLong = irc::FindLongLines(messages, overhead);
        if (!tooLong.empty()) {
            Update([&](LinkStatus& s) {
                s.state = LinkStatus::State::Asking;
                s.longLines = tooLong;
                s.total = messages.size();
            });
            RunSession(joined->connection, session,
                       [&](const irc::Session&) {
                           std::lock_guard lock(mutex_);
                           return answer_.has_value() || stop_ || quit_;
                       },
                       {});
            if (session.phase() == irc::Phase::Failed) {
                fail(session.failure());
                continue;
            }
            bool sendAnyway = false;
            {
                std::lock_guard lock(mutex_);
                sendAnyway = answer_.value_or(false) && !stop_;
            }
            if (!sendAnyway) {
                Update([&](LinkStatus& s) {
                    s.state = LinkStatus::State::Done;
                    s.stopped = true;
                    s.longLines.clear();
                });
                continue;
            }
            for (const irc::LongLine& line : tooLong) {
                messages[line.index] =
                    irc::CutToFit(messages[line.index], overhead, job->settings.encoding);
            }
        }

        const std::size_t total = messages.size();
        Update([&](LinkStatus& s) {
            s.state = LinkStatus::State::Scrolling;
            s.total = total;
            s.longLines.clear();
        });
        session.Scroll(std::move(messages), MonotonicSeconds(), job->frame.closing.size());
        RunControl control;
        control.stopRequested = stopRequested;
        control.quitRequested = [this] {
            std::lock_guard lock(mutex_);
            return quit_;
        };
        std::size_t shown = static_cast<std::size_t>(-1);
        control.progress = [&](const irc::Session& s) {
            if (s.progress().accepted == shown) return;
            shown = s.progress().accepted;
            Update([&](LinkStatus& st) {
                st.sent = s.progress().sent;
                st.accepted = s.progress().accepted;
            });
        };
        RunSession(
            joined->connection, session,
            [](const irc::Session& s) { return s.phase() == irc::Phase::Ready; }, control);
        if (session.phase() == irc::Phase::Failed) {
            fail(session.failure());
            continue;
        }
        const irc::ScrollProgress done = session.progress();
        Update([&](LinkStatus& s) {
            s.state = LinkStatus::State::Done;
            s.sent = done.sent;
            s.accepted = done.accepted;
            s.stopped = done.stopped;
        });
    }
}

}  // namespace qv::net
