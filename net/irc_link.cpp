#include "net/irc_link.h"

#include <utility>

#include "irc/irc_session.h"
#include "net/connection.h"
#include "net/session_runner.h"

namespace qv::net {

namespace {

// How long the link's end waits for the server to answer its QUIT.
constexpr double kClosingWait = 0.5;

}  // namespace

// What the link's thread holds between scrolls: the connection and the
// session in the channel.
struct IrcLink::Joined {
    LinkSettings settings;
    Connection connection;
    std::unique_ptr<irc::Session> session;
};

IrcLink::IrcLink(std::function<void()> changed) : changed_(std::move(changed)) {
    thread_ = std::thread([this] { Work(); });
}

IrcLink::~IrcLink() {
    Close();
}

void IrcLink::Close() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool IrcLink::StartScroll(const LinkSettings& settings, std::string art, irc::ScrollFrame frame) {
    {
        std::lock_guard lock(mutex_);
        using S = LinkStatus::State;
        if (quit_ || job_ || status_.state == S::Connecting || status_.state == S::Asking ||
            status_.state == S::Scrolling) {
            return false;
        }
        job_ = Job{settings, std::move(art), std::move(frame)};
        stop_ = false;
        answer_.reset();
        status_.state = S::Connecting;
        status_.progress = {};
        status_.failure.clear();
        status_.longLines.clear();
        status_.controlBytes.clear();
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

LinkStatus IrcLink::Status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool IrcLink::StopRequested() const {
    std::lock_guard lock(mutex_);
    return stop_;
}

void IrcLink::Update(const std::function<void(LinkStatus&)>& change) {
    {
        std::lock_guard lock(mutex_);
        change(status_);
    }
    if (changed_) changed_();
}

void IrcLink::Work() {
    for (;;) {
        if (joined_) StayJoined();
        Orders orders = TakeOrders(joined_ != nullptr);
        if (orders.leave && joined_) Leave(orders.quit);
        if (orders.quit) return;
        if (orders.job) RunScroll(*orders.job);
    }
}

// In the channel: keeps answering the server until there is work.
void IrcLink::StayJoined() {
    RunSession(joined_->connection, *joined_->session,
               [this](const irc::Session&) {
                   std::lock_guard lock(mutex_);
                   return job_.has_value() || disconnect_ || quit_;
               },
               {});
    if (joined_->session->Phase() != irc::Phase::Ready) {
        joined_.reset();  // the server went away while idle
        Update([](LinkStatus& s) { s.connected = false; });
    }
}

// What the program asked for since; waits for it when not in a channel.
IrcLink::Orders IrcLink::TakeOrders(bool joined) {
    std::unique_lock lock(mutex_);
    if (!joined) wake_.wait(lock, [this] { return job_.has_value() || disconnect_ || quit_; });
    Orders orders;
    orders.quit = quit_;
    orders.leave = disconnect_ || quit_;
    disconnect_ = false;
    if (!quit_) orders.job = std::move(job_);
    job_.reset();
    return orders;
}

void IrcLink::RunScroll(Job& job) {
    if (joined_ && !(joined_->settings == job.settings)) Leave(false);
    if (!joined_ && !Join(job.settings)) return;
    irc::ScrollPlan plan;
    if (!CheckLines(job, plan)) return;
    ScrollLines(std::move(plan));
}

// Connects, registers and joins the channel; false when that failed or was
// stopped (the status says which).
bool IrcLink::Join(const LinkSettings& settings) {
    joined_ = std::make_unique<Joined>();
    joined_->settings = settings;
    if (const NetResult connected = joined_->connection.Connect(
            settings.host, settings.port, settings.tls, settings.session.timeout);
        !connected) {
        Fail(connected.Error());
        return false;
    }
    joined_->session = std::make_unique<irc::Session>(settings.session);
    joined_->session->Start(MonotonicSeconds());
    RunSession(
        joined_->connection, *joined_->session,
        [this](const irc::Session& s) { return s.Phase() == irc::Phase::Ready || StopRequested(); },
        {});
    if (joined_->session->Phase() == irc::Phase::Failed) {
        Fail(joined_->session->Failure());
        return false;
    }
    if (joined_->session->Phase() != irc::Phase::Ready) {  // stopped while joining
        Leave(false);
        Update([](LinkStatus& s) {
            s.state = LinkStatus::State::Done;
            s.progress.stop = ScrollStop::Finish;
        });
        return false;
    }
    Update([nick = joined_->session->Nick(), taken = joined_->session->NickTaken()](LinkStatus& s) {
        s.connected = true;
        s.nick = nick;
        s.nickTaken = taken;
    });
    return true;
}

// Makes the scroll's messages. Lines too long for the server to relay are
// cut, and control bytes in the art made visible, if the program says so;
// false when it says no, or the session ended meanwhile.
bool IrcLink::CheckLines(const Job& job, irc::ScrollPlan& plan) {
    irc::Session& session = *joined_->session;
    // Control bytes go visible, so that the lengths are those of what is sent.
    plan = irc::PlanScroll(job.art, job.settings.encoding, job.frame);
    const std::size_t overhead = session.RelayOverhead();
    const std::vector<irc::LongLine> tooLong = plan.LongLines(overhead);
    if (tooLong.empty() && plan.controls.empty()) return true;
    Update([&](LinkStatus& s) {
        s.state = LinkStatus::State::Asking;
        s.longLines = tooLong;
        s.controlBytes = plan.controls;
        s.progress.frameTotal = plan.frame.header + plan.frame.closing;
        s.progress.total = plan.messages.size() - s.progress.frameTotal;
    });
    RunSession(joined_->connection, session,
               [this](const irc::Session&) {
                   std::lock_guard lock(mutex_);
                   return answer_.has_value() || stop_ || quit_;
               },
               {});
    if (session.Phase() == irc::Phase::Failed) {
        Fail(session.Failure());
        return false;
    }
    bool sendAnyway = false;
    {
        std::lock_guard lock(mutex_);
        sendAnyway = answer_.value_or(false) && !stop_;
    }
    if (!sendAnyway) {
        Update([](LinkStatus& s) {
            s.state = LinkStatus::State::Done;
            s.progress.stop = ScrollStop::Finish;
            s.longLines.clear();
            s.controlBytes.clear();
        });
        return false;
    }
    plan.CutLongLines(overhead);
    return true;
}

// Sends the lines, reporting each change of the lines the server handled.
void IrcLink::ScrollLines(irc::ScrollPlan plan) {
    irc::Session& session = *joined_->session;
    session.Scroll(std::move(plan.messages), MonotonicSeconds(), plan.frame);
    Update([&](LinkStatus& s) {
        s.state = LinkStatus::State::Scrolling;
        s.progress = session.Progress();
        s.longLines.clear();
        s.controlBytes.clear();
    });
    RunControl control;
    control.stopRequested = [this] { return StopRequested(); };
    control.quitRequested = [this] {
        std::lock_guard lock(mutex_);
        return quit_;
    };
    ScrollProgress shown = session.Progress();
    control.progress = [&](const irc::Session& s) {
        if (s.Progress() == shown) return;
        shown = s.Progress();
        Update([&](LinkStatus& st) { st.progress = shown; });
    };
    RunSession(
        joined_->connection, session,
        [&control](const irc::Session& s) {
            return s.Phase() == irc::Phase::Ready || control.quitRequested();
        },
        control);
    if (session.Phase() == irc::Phase::Failed) {
        Fail(session.Failure());
        return;
    }
    Update([&](LinkStatus& s) {
        s.state = LinkStatus::State::Done;
        s.progress = session.Progress();
    });
}

// Leaves the server politely and forgets the connection; when the link is
// quitting, the server's answer is waited for only briefly.
void IrcLink::Leave(bool quitting) {
    const double now = MonotonicSeconds();
    joined_->session->Quit(now, "bye");
    RunSession(joined_->connection, *joined_->session,
               [quitting, deadline = now + kClosingWait](const irc::Session&) {
                   return quitting && MonotonicSeconds() >= deadline;
               },
               {});
    joined_.reset();
    Update([](LinkStatus& s) { s.connected = false; });
}

// Ends the scroll with `why`, with a QUIT to a server that is still there.
void IrcLink::Fail(std::string why) {
    if (joined_) QuitAfterFailure(joined_->connection, *joined_->session);
    joined_.reset();
    Update([&](LinkStatus& s) {
        s.state = LinkStatus::State::Failed;
        s.connected = false;
        s.failure = std::move(why);
    });
}

}  // namespace qv::net
