// Typing lines into the stand-in chat client, which runs as a program of its
// own beside the test and records every message its room receives.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chat/chat_commands.h"
#include "chat/chat_room.h"
#include "chat/send_chat.h"
#include "tests/support/responsiveness_probe.h"
#include "tests/support/standin_process.h"

namespace qv::test {
namespace {

// "window kind bytes" for every recorded event, bytes escaped.
std::vector<std::string> Describe(const std::vector<ClientEvent>& events) {
    std::vector<std::string> lines;
    for (const ClientEvent& event : events) {
        lines.push_back(event.window + " " + event.kind + " " + Escaped(event.bytes));
    }
    return lines;
}

// Under a foreign code page (see CMakeLists.txt) the bytes must still cross
// unchanged; this makes sure that the code page really is the foreign one.
TEST(SendChat, RunsUnderTheExpectedCodePage) {
    char expected[16];
    if (GetEnvironmentVariableA("QV_EXPECT_ACP", expected, sizeof expected) == 0) {
        GTEST_SKIP() << "no code page asked for";
    }
    EXPECT_EQ(GetACP(), static_cast<UINT>(std::stoul(expected)));
}

TEST(SendChat, HandsALongLineOverWholeAndByteForByte) {
    StandinProcess client;
    ASSERT_TRUE(client.Ready());
    std::string line = "<font color=#H0>\x95\xAF\xB4\xB7\xB2 ";
    while (line.size() < 400) {
        line += "(\xAF`\x95\xB7 .\xB7\xB4\xAF) ";
    }
    EXPECT_EQ(qv::SendChat(line), ChatResult::Sent);
    const std::string escaped = Escaped(line);
    EXPECT_EQ(Describe(client.Events()),
              (std::vector<std::string>{"room1 settext " + escaped, "room1 char \\x0D",
                                        "room1 post " + escaped}));
}

TEST(SendChat, SendsTextLeftInTheBoxFirstAsAMessageOfItsOwn) {
    StandinProcess client({"--leftover", "half typed"});
    ASSERT_TRUE(client.Ready());
    EXPECT_EQ(qv::SendChat("next line"), ChatResult::Sent);
    EXPECT_EQ(Describe(client.Events()), (std::vector<std::string>{
                                             "room1 char \\x0D",
                                             "room1 post half typed",
                                             "room1 settext next line",
                                             "room1 char \\x0D",
                                             "room1 post next line",
                                         }));
}

TEST(SendChat, EmptyLineEmptiesTheBoxAndTypesReturn) {
    StandinProcess client;
    ASSERT_TRUE(client.Ready());
    EXPECT_EQ(qv::SendChat(""), ChatResult::Sent);
    EXPECT_EQ(Describe(client.Events()),
              (std::vector<std::string>{"room1 settext ", "room1 char \\x0D"}));
}

// Text left in a box that never empties is entered once; the line is then
// not sent over it, and the sender says why.
TEST(SendChat, ABoxThatNeverEmptiesGetsItsLeftoverEnteredOnce) {
    StandinProcess client({"--stuck-box", "--leftover", "stuck"});
    ASSERT_TRUE(client.Ready());
    EXPECT_EQ(SendChat("after"), ChatResult::BoxStuck);
    EXPECT_EQ(Describe(client.Events()),
              (std::vector<std::string>{"room1 char \\x0D", "room1 post stuck"}));
    EXPECT_EQ(ChatStopText(ChatResult::BoxStuck), "stopped: chat box never empties");
}

// A client that stops answering is given up after about a second, and this
// program's windows handle their events all the while; the next chat
// command tries again.
TEST(SendChat, AClientThatStopsAnsweringIsGivenUpWhileTheWindowsStayAlive) {
    StandinProcess client({"--hung-box"});
    ASSERT_TRUE(client.Ready());
    ResponsivenessProbe probe;
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(SendChat("into the void"), ChatResult::NotAnswering);
    const ULONGLONG first = GetTickCount64() - start;
    EXPECT_EQ(SendBanner(Banner::StatusOn),
              ChatResult::NotAnswering);  // and the rest of it dropped
    const ULONGLONG second = GetTickCount64() - start - first;
    const double longestWait = probe.Finish();
    std::printf(
        "[ figures  ] given up after %llu ms, then %llu ms; longest wait of a posted message %.1f "
        "ms (%d handled)\n",
        first, second, longestWait, probe.Handled());
    EXPECT_LT(longestWait, 250.0) << "the windows were held while the client did not answer";
    // The line reached the box, but no carriage return followed it; the
    // banner found the client still asleep.
    EXPECT_EQ(Describe(client.Events()), std::vector<std::string>{"room1 settext into the void"});
    EXPECT_EQ(ChatStopText(ChatResult::NotAnswering), "stopped: chat client not answering");
}

TEST(SendChat, WithNoClientRunningReturnsAtOnce) {
    ASSERT_EQ(FindWindowA("AOL Frame25", nullptr), nullptr) << "a client is running";
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(qv::SendChat("nobody hears this"), ChatResult::NoRoom);
    EXPECT_LT(GetTickCount64() - start, 2000u);
}

// Client arrangements: which document window, if any, receives the line.
struct Arrangement {
    std::vector<std::string> options;
    std::string receiver;  // empty: the line is dropped
};

class SendChatArrangement : public testing::TestWithParam<Arrangement> {};

TEST_P(SendChatArrangement, ReachesOnlyTheEntryBoxOfTheUpperRoom) {
    StandinProcess client(GetParam().options);
    ASSERT_TRUE(client.Ready());
    EXPECT_EQ(qv::SendChat("hello"),
              GetParam().receiver.empty() ? ChatResult::NoRoom : ChatResult::Sent);
    const auto events = client.Events();
    if (GetParam().receiver.empty()) {
        EXPECT_EQ(Describe(events), std::vector<std::string>{});
        return;
    }
    const std::string& room = GetParam().receiver;
    EXPECT_EQ(Describe(events),
              (std::vector<std::string>{room + " settext hello", room + " char \\x0D",
                                        room + " post hello"}));
}

INSTANTIATE_TEST_SUITE_P(Client, SendChatArrangement,
                         testing::Values(Arrangement{{"--no-room"}, ""},          //
                                         Arrangement{{"--nested"}, ""},           //
                                         Arrangement{{"--single-richcntl"}, ""},  //
                                         Arrangement{{"--rooms", "2"}, "room1"},  //
                                         Arrangement{{"--decoy-without", "_AOL_Listbox"},
                                                     "room1"}));

}  // namespace
}  // namespace qv::test
