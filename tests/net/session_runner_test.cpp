// The session runner over a fake stream and a fake clock: what the server
// says arrives in the pieces the test chooses, a send can stop part way, the
// connection can close in the middle of a line, and a silent server makes
// time pass only as the runner waits for it.
#include "net/session_runner.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

namespace qv::test {
namespace {

using net::Io;
using net::IoResult;

// How the fake's server ends once it has said everything.
enum class End {
    Silent,  // it goes quiet
    Closes,  // it closes the connection
    Fails,   // the connection breaks
};

class FakeStream final : public net::Stream {
public:
    explicit FakeStream(double& now) : now_(now) {}

    // What the server says next, in the pieces given; then `end`.
    std::deque<std::string> pieces;
    End end = End::Silent;
    // Bytes the fake takes before sending fails; unlimited when negative.
    long takes = -1;
    std::string sent;

    IoResult SendAll(std::string_view bytes, double) override {
        if (takes >= 0 && static_cast<long>(bytes.size()) > takes) {
            sent.append(bytes.substr(0, static_cast<std::size_t>(takes)));
            takes = 0;
            return std::string("the server took no bytes for 30 seconds");
        }
        if (takes >= 0) takes -= static_cast<long>(bytes.size());
        sent.append(bytes);
        return Io::Ok;
    }
    IoResult Receive(std::string& into, double timeout) override {
        if (!pieces.empty()) {
            into += pieces.front();
            pieces.pop_front();
            return Io::Ok;
        }
        switch (end) {
            case End::Silent:
                now_ += timeout;  // waited the whole time for nothing
                return Io::Ok;
            case End::Closes:
                return Io::Closed;
            case End::Fails:
                return std::string("connection reset");
        }
        return Io::Ok;
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }

private:
    double& now_;
    bool open_ = true;
};

irc::SessionSettings Settings(double timeout) {
    irc::SessionSettings settings;
    settings.nick = "artist";
    settings.channel = "#art";
    settings.timeout = timeout;
    return settings;
}

struct Runner {
    double now = 1000;
    FakeStream stream{now};
    irc::Session session;

    explicit Runner(double timeout = 60) : session(Settings(timeout)) { session.Start(now); }
    void UntilReady() {
        net::RunControl control;
        control.clock = [this] { return now; };
        net::RunSession(
            stream, session, [](const irc::Session& s) { return s.Phase() == irc::Phase::Ready; },
            control);
    }
};

const std::string kWelcome = ":irc.test 001 artist :Welcome\r\n:artist!~q@h JOIN #art\r\n";

TEST(SessionRunner, JoinsWhateverPiecesTheRepliesComeIn) {
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}, kWelcome.size()}) {
        SCOPED_TRACE(size);
        Runner run;
        for (std::size_t at = 0; at < kWelcome.size(); at += size)
            run.stream.pieces.push_back(kWelcome.substr(at, size));
        run.UntilReady();
        EXPECT_EQ(run.session.Phase(), irc::Phase::Ready);
        EXPECT_EQ(run.stream.sent,
                  "CAP LS 302\r\nNICK artist\r\nUSER quillet 0 * :Quillet Vuvod\r\nJOIN #art\r\n");
    }
}

// A line cut off by the close is not taken as a line; the session ends
// with the close as its reason.
TEST(SessionRunner, ACloseInTheMiddleOfALineEndsTheSession) {
    for (const End end : {End::Closes, End::Fails}) {
        Runner run;
        run.stream.pieces = {":irc.test 001 art"};
        run.stream.end = end;
        run.UntilReady();
        EXPECT_EQ(run.session.Phase(), irc::Phase::Failed);
        EXPECT_EQ(run.session.Failure(),
                  end == End::Closes ? "the server closed the connection"
                                     : "the server closed the connection: connection reset");
        EXPECT_FALSE(run.stream.IsOpen());
    }
}

// A send the server stops taking part way ends the session with the
// stream's reason, and nothing more is sent.
TEST(SessionRunner, ASendThatStopsPartWayEndsTheSession) {
    Runner run;
    run.stream.takes = 10;
    run.stream.pieces = {kWelcome};
    run.UntilReady();
    EXPECT_EQ(run.session.Phase(), irc::Phase::Failed);
    EXPECT_EQ(run.session.Failure(),
              "the server closed the connection: the server took no bytes for 30 seconds");
    EXPECT_EQ(run.stream.sent, "CAP LS 302");
}

// A server that stalls makes the runner wait in naps of a fifth of a second
// at most, and the session ends when its time is up, not later.
TEST(SessionRunner, AStallPastTheDeadlineEndsTheSessionOnTime) {
    Runner run(5);
    const double start = run.now;
    run.stream.pieces = {":irc.test NOTICE * :looking up your host\r\n"};
    run.UntilReady();
    EXPECT_EQ(run.session.Phase(), irc::Phase::Failed);
    EXPECT_NE(run.session.Failure().find("no welcome for 5 seconds"), std::string::npos)
        << run.session.Failure();
    EXPECT_GE(run.now - start, 5);
    EXPECT_LE(run.now - start, 5.2);
}

}  // namespace
}  // namespace qv::test
