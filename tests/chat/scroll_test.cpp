// Scrolling art and posting banners into the stand-in chat client: the exact
// chat lines that reach the room, and the waits between them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "chat/chat_commands.h"
#include "tests/support/responsiveness_probe.h"
#include "tests/support/standin_process.h"

namespace qv::test {
namespace {

// The expected lines, written out here on their own (Windows-1252 bytes).
const std::string kPrefix = "<font color=#H0><font . color=color face=\"Arial\">";
const std::string kTitle =
    "<font color=#00aaff>q<font color=#H0>uillet <font color=#00aaff>a<font color=#H0>scii : "
    "<font color=#00aaff>t<font color=#H0>arsk";
const std::string kHeader1 = kPrefix + "(\xAF`\x95\xB7 " + kTitle;
const std::string kHeader2 = kPrefix +
                             " `\xB7._)\x95\xB7 <font color=#00aaff>s<font color=#H0>tatus : <font "
                             "color=#00aaff>i<font color=#H0>ncoming";
const std::string kClosing2 = kPrefix +
                              " `\xB7._)\x95\xB7 <font color=#00aaff>s<font color=#H0>tatus : "
                              "<font color=#00aaff>d<font color=#H0>one";

class ChatRoomFixture {
public:
    static StandinProcess*& Client() {
        static StandinProcess* client = nullptr;
        return client;
    }
    static void Start() { Client() = new StandinProcess(); }
    static void Stop() {
        delete Client();
        Client() = nullptr;
    }
};

// Where the clock stands after these waits, started at `t` (seconds of the
// day): each wait runs from its start rounded to the whole second (halves
// to even) and is over at once when that point has passed. `delay` is added
// after each wait, for the work done between waits.
double AfterWaits(double t, const std::vector<double>& waits, double delay) {
    for (const double seconds : waits) {
        const double end = std::nearbyint(t) + seconds;
        if (end > t) {
            t = end;
        }
        t += delay;
    }
    return t;
}

// The waits between each two neighbouring chat lines of a scroll of `lines`
// art lines: header, art, closing.
std::vector<std::vector<double>> ScrollWaits(std::size_t lines) {
    std::vector<std::vector<double>> gaps;
    gaps.push_back({});     // the two header lines
    gaps.push_back({1.4});  // header to the first art line
    for (std::size_t line = 1; line <= lines; ++line) {
        std::vector<double> waits = {0.01};
        if (line % 3 == 0) {
            waits.push_back(1.43);
        }
        if (line == lines) {
            waits.push_back(1.43);
            waits.push_back(1.2);
        }
        gaps.push_back(waits);
    }
    gaps.push_back({});  // the two closing lines
    return gaps;
}

struct ScrollCase {
    const char* name;
    std::string art;
    std::vector<std::string> artLines;
    friend void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }
};

class ScrollCommand : public testing::TestWithParam<ScrollCase> {
protected:
    static void SetUpTestSuite() { ChatRoomFixture::Start(); }
    static void TearDownTestSuite() { ChatRoomFixture::Stop(); }
};

TEST_P(ScrollCommand, SendsHeaderArtLinesAndClosingWithTheirWaits) {
    StandinProcess& client = *ChatRoomFixture::Client();
    ASSERT_TRUE(client.Ready());
    const std::size_t before = client.Posts().size();

    int reads = 0;
    std::size_t postsWhenRead = 0;
    qv::ScrollCommand([&] {
        ++reads;
        postsWhenRead = client.Posts().size() - before;
        return GetParam().art;
    });
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(postsWhenRead, 2u) << "the art is read after the header has gone out";

    const std::vector<ClientEvent> all = client.Posts();
    const std::vector<ClientEvent> posts(all.begin() + static_cast<std::ptrdiff_t>(before),
                                         all.end());
    std::vector<std::string> expected = {kHeader1, kHeader2};
    for (const std::string& line : GetParam().artLines) {
        expected.push_back(kPrefix + " " + line);
    }
    expected.push_back(kHeader1);
    expected.push_back(kClosing2);
    for (std::string& line : expected) {
        line = Escaped(line);
    }
    ASSERT_EQ(BytesOf(posts), expected);

    // Each line arrives no earlier than its waits allow, and not much later.
    const auto gaps = ScrollWaits(GetParam().artLines.size());
    ASSERT_EQ(gaps.size() + 1, posts.size());
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        const double previous = posts[i].seconds;
        const double earliest = AfterWaits(previous, gaps[i], 0.0);
        const double latest = AfterWaits(previous, gaps[i], 0.3) + 0.6;
        std::ostringstream where;
        where << "between chat lines " << i + 1 << " and " << i + 2 << ": " << previous << " -> "
              << posts[i + 1].seconds << " (expected " << earliest << " to " << latest << ")";
        EXPECT_GE(posts[i + 1].seconds, earliest - 0.02) << where.str();
        EXPECT_LE(posts[i + 1].seconds, latest) << where.str();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Art, ScrollCommand,
    testing::Values(ScrollCase{"Empty", "", {""}},
                    // Ends with a line break: a blank third line, then two long waits in a row.
                    ScrollCase{"EndsWithLineBreak", "top\r\nbottom\r\n", {"top", "bottom", ""}},
                    ScrollCase{"FourLines",
                               " _\xAF_ <b>\r\n\r\n(\xB7\xB4)\tx\r\n\xAF\xAF",
                               {" _\xAF_ <b>", "", "(\xB7\xB4)\tx", "\xAF\xAF"}},
                    // A carriage return without a line feed ends its line and
                    // loses nothing; a bare line feed stays inside its line.
                    ScrollCase{"StrayBreaks", "a\rbc\nd", {"a", "bc\nd"}}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

// A scroll told to stop: after the line at which the stop came no art line
// goes out; a stop sends the closing lines still, an abandoned scroll not.
struct StopCase {
    const char* name;
    int stopAfterLine;  // 0: as the scroll begins, before the art is read
    qv::ScrollStop how;
    bool header;
    std::size_t artLinesSent;
    bool artRead;
    bool closing;
    friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }
};

class StoppedScroll : public testing::TestWithParam<StopCase> {
protected:
    static void SetUpTestSuite() { ChatRoomFixture::Start(); }
    static void TearDownTestSuite() { ChatRoomFixture::Stop(); }
};

TEST_P(StoppedScroll, SendsNoArtLineAfterTheStop) {
    const StopCase& c = GetParam();
    StandinProcess& client = *ChatRoomFixture::Client();
    ASSERT_TRUE(client.Ready());
    const std::size_t before = client.Posts().size();
    const std::vector<std::string> art = {"one", "two", "three", "four", "five", "six", "seven"};
    std::string text;
    for (const std::string& line : art) {
        text += (text.empty() ? "" : "\r\n") + line;
    }

    qv::ScrollGuard* self = nullptr;
    qv::ScrollGuard guard({[&] {
                               if (c.stopAfterLine == 0) {
                                   self->RequestStop(c.how);
                               }
                           },
                           [&](const qv::ScrollProgress& progress) {
                               if (progress.sent == static_cast<std::size_t>(c.stopAfterLine)) {
                                   self->RequestStop(c.how);
                               }
                           },
                           nullptr});
    self = &guard;
    bool read = false;
    ASSERT_EQ(guard.Run([&](qv::ScrollRun& run) {
        qv::ScrollCommand(
            [&] {
                read = true;
                return text;
            },
            run);
    }),
              qv::ScrollGuard::Outcome::Ran);
    EXPECT_EQ(read, c.artRead);

    const std::vector<ClientEvent> all = client.Posts();
    std::vector<std::string> expected;
    if (c.header) {
        expected = {kHeader1, kHeader2};
    }
    for (std::size_t i = 0; i < c.artLinesSent; ++i) {
        expected.push_back(kPrefix + " " + art[i]);
    }
    if (c.closing) {
        expected.push_back(kHeader1);
        expected.push_back(kClosing2);
    }
    for (std::string& line : expected) {
        line = Escaped(line);
    }
    EXPECT_EQ(BytesOf({all.begin() + static_cast<std::ptrdiff_t>(before), all.end()}), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StoppedScroll,
    testing::Values(
        StopCase{"BeforeTheArtIsRead", 0, qv::ScrollStop::Finish, true, 0, false, true},
        StopCase{"InsideAGroupOfThree", 2, qv::ScrollStop::Finish, true, 2, true, true},
        StopCase{"AtTheEndOfAGroup", 3, qv::ScrollStop::Finish, true, 3, true, true},
        StopCase{"AbandonedInsideAGroup", 2, qv::ScrollStop::Abandon, true, 2, true, false},
        StopCase{"AbandonedAsItBegins", 0, qv::ScrollStop::Abandon, false, 0, false, false}),
    [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

class Banners : public testing::Test {
protected:
    static void SetUpTestSuite() { ChatRoomFixture::Start(); }
    static void TearDownTestSuite() { ChatRoomFixture::Stop(); }
};

TEST_F(Banners, GoOutByteForByte) {
    StandinProcess& client = *ChatRoomFixture::Client();
    ASSERT_TRUE(client.Ready());
    const std::string shared1 = "   \x95\xB4\xAF)   .\xB7\xB4\xAF)";
    const std::string shared2 = "   .\xB7\xB4 '.\xB7\xB4  .\xB7\xB4";
    const std::string shared3 = " (_.\xB7\xB4    (_.\xB7\xB4\xAF)\x95\xB7 " + kTitle;
    struct Expected {
        qv::Banner banner;
        std::vector<std::string> lines;
    };
    const std::vector<Expected> banners = {
        {qv::Banner::StatusOn,
         {shared1, shared2, shared3,
          "                (_.\xB7\xB4\xAF)\x95\xB7 <font color=#00aaff>s<font color=#H0>tatus : "
          "<font "
          "color=#00aaff>o<font color=#H0>n : <font color=#00aaff>b<font color=#H0>eta\xB2"}},
        {qv::Banner::StatusOff,
         {shared1, shared2, shared3,
          "                (_.\xB7\xB4\xAF)\x95\xB7 <font color=#00aaff>s<font color=#H0>tatus : "
          "<font "
          "color=#00aaff>o<font color=#H0>ff : <font color=#00aaff>b<font color=#H0>eta\xB2"}},
        {qv::Banner::Adv1,
         {shared1, shared2, shared3,
          "                (_.\xB7\xB4\xAF)\x95\xB7 <font color=#00aaff>r<font color=#H0>elease : "
          "<font "
          "color=#00aaff>s<font color=#H0>oon : <font color=#00aaff>b<font color=#H0>eta\xB2"}},
        {qv::Banner::Adv2,
         {"   \x95\xB4\xAF)  ' .\xB7\xB4\xAF)             .\xB7\xB4\xAF)",
          "     (_.\xB7\xB4  .\xB7\xB4  .\xB7\xB4\xAF)\x95\xB7 " + kTitle,
          "           (_.\xB7\xB4    (_.\xB7\xB4  .\xB7\xB4  .\xB7\xB4\xAF)\x95\xB7 <font "
          "color=#00aaff>v<font "
          "color=#H0>ostrand",
          "                           (_.\xB7\xB4    (_.\xB7\xB4\xAF)\x95\xB7 <font "
          "color=#00aaff>p<font "
          "color=#H0>roductions"}},
        {qv::Banner::Adv3,
         {"                       .\xB7\xB4\xAF)",
          "  \x95\xB4\xAF)   .\xB7\xB4\xAF)\x95\xB7 " + kTitle,
          "  .\xB7\xB4 '.\xB7\xB4  .\xB7\xB4  .\xB7\xB4 ' .\xB7\xB4  .\xB7\xB4\xAF)\x95\xB7 <font "
          "color=#00aaff>c<font color=#H0>oming <font color=#00aaff>s<font color=#H0>oon",
          "(_.\xB7\xB4    (_.\xB7\xB4     (_.\xB7\xB4    (_.\xB7\xB4\xAF)\x95\xB7 <font "
          "color=#00aaff><i>(</i><font "
          "color=#H0> beta\xB2 <font color=#00aaff><i>)</i><font color=#H0>"}},
    };
    for (const Expected& expected : banners) {
        const std::size_t before = client.Posts().size();
        static_cast<void>(qv::SendBanner(expected.banner));
        const std::vector<ClientEvent> all = client.Posts();
        std::vector<std::string> lines;
        for (const std::string& line : expected.lines) {
            lines.push_back(Escaped(kPrefix + line));
        }
        EXPECT_EQ(BytesOf({all.begin() + static_cast<std::ptrdiff_t>(before), all.end()}), lines)
            << "banner " << static_cast<int>(expected.banner);
    }
}

// A client that cannot take lines ends the scroll at once: nothing more goes
// to it, the scroll says why, and this program's windows stay alive.
struct MisbehavingClient {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> posts;  // what reaches the room, escaped
    std::string why;
    friend void PrintTo(const MisbehavingClient& c, std::ostream* out) { *out << c.name; }
};

class ScrollIntoAMisbehavingClient : public testing::TestWithParam<MisbehavingClient> {};

TEST_P(ScrollIntoAMisbehavingClient, StopsAtOnceAndSaysWhy) {
    const MisbehavingClient& c = GetParam();
    StandinProcess client(c.options);
    ASSERT_TRUE(client.Ready());
    std::string art;
    for (int line = 1; line <= 30; ++line) {
        art += (line == 1 ? "line " : "\r\nline ") + std::to_string(line);
    }
    std::string why = "(the scroll did not end)";
    qv::ScrollGuard guard({nullptr, nullptr, [&why](const std::string& reason) { why = reason; }});
    ResponsivenessProbe probe;
    const ULONGLONG start = GetTickCount64();
    ASSERT_EQ(
        guard.Run([&art](qv::ScrollRun& run) { qv::ScrollCommand([&art] { return art; }, run); }),
        qv::ScrollGuard::Outcome::Ran);
    const ULONGLONG took = GetTickCount64() - start;
    const double longestWait = probe.Finish();
    const std::vector<std::string> posts = BytesOf(client.Posts());
    std::printf(
        "[ figures  ] %s: a 30-line scroll ended after %llu ms with %zu posts; longest wait of a "
        "posted message %.1f ms\n",
        c.name, took, posts.size(), longestWait);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(posts, c.posts);
    EXPECT_LT(longestWait, 250.0) << "the windows were held while the client misbehaved";
}

INSTANTIATE_TEST_SUITE_P(Clients, ScrollIntoAMisbehavingClient,
                         testing::Values(
                             // The first line reaches the box and the client stops answering.
                             MisbehavingClient{
                                 "Hung", {"--hung-box"}, {}, "stopped: chat client not answering"},
                             // The first line is posted but stays in the box; entered once more
                             // before the second, it stays again.
                             MisbehavingClient{"StuckBox",
                                               {"--stuck-box"},
                                               {Escaped(kHeader1), Escaped(kHeader1)},
                                               "stopped: chat box never empties"}),
                         [](const testing::TestParamInfo<MisbehavingClient>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qv::test
