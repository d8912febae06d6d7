// Typing lines into the stand-in chat client, which runs as a program of its
// own beside the test and records every message its room receives.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_room.h"
#include "chat/send_chat.h"
#include "tests/support/standin_process.h"

namespace qv::test {
namespace {


// "window kind bytes" for every recorded event, bytes escaped.
std::vector<std::string> Describe(const std::vector<ClientEvent>& events)
{
    std::vector<std::string> lines;
    for (const ClientEvent& event : events) {
        lines.push_back(event.window + " " + event.kind + " " + Escaped(event.bytes));
    }
    return lines;
}

// Under a foreign code page (see CMakeLists.txt) the bytes must still cross
// unchanged; this makes sure that the code page really is the foreign one.
TEST(SendChat, RunsUnderTheExpectedCodePage)
{
    char expected[16];
    if (GetEnvironmentVariableA("QV_EXPECT_ACP", expected, sizeof expected) == 0) {
        GTEST_SKIP() << "no code page asked for";
    }
    EXPECT_EQ(GetACP(), static_cast<UINT>(std::stoul(expected)));
}

TEST(SendChat, HandsALongLineOverWholeAndByteForByte)
{
    StandinProcess client;
    ASSERT_TRUE(client.Ready());
    std::string line = "<font color=#H0>\x95\xAF\xB4\xB7\xB2 ";
    while (line.size() < 400) {
        line += "(\xAF`\x95\xB7 .\xB7\xB4\xAF) ";
    }
    qv::SendChat(line);
    const std::string escaped = Escaped(line);
    EXPECT_EQ(Describe(client.Events()),
              (std::vector<std::string>{"room1 settext " + escaped, "room1 char \\x0D", "room1 post " + escaped}));
}

TEST(SendChat, SendsTextLeftInTheBoxFirstAsAMessageOfItsOwn)
{
    StandinProcess client({"--leftover", "half typed"});
    ASSERT_TRUE(client.Ready());
    qv::SendChat("next line");
    EXPECT_EQ(Describe(client.Events()), (std::vector<std::string>{
                                             "room1 char \\x0D",
                                             "room1 post half typed",
                                             "room1 settext next line",
                                             "room1 char \\x0D",
                                             "room1 post next line",
                                         }));
}

TEST(SendChat, EmptyLineEmptiesTheBoxAndTypesReturn)
{
    StandinProcess client;
    ASSERT_TRUE(client.Ready());
    qv::SendChat("");
    EXPECT_EQ(Describe(client.Events()), (std::vector<std::string>{"room1 settext ", "room1 char \\x0D"}));
}

TEST(SendChat, ABoxThatNeverEmptiesDoesNotHoldTheSender)
{
    StandinProcess client({"--stuck-box", "--leftover", "stuck"});
    ASSERT_TRUE(client.Ready());
    qv::SendChat("after");
    const auto events = Describe(client.Events());
    ASSERT_GE(events.size(), 3u);
    EXPECT_LE(events.size(), 40u) << "the leftover text was sent again and again";
    EXPECT_EQ(events[0], "room1 char \\x0D");
    EXPECT_EQ(events[events.size() - 3], "room1 settext after");
    EXPECT_EQ(events[events.size() - 2], "room1 char \\x0D");
    EXPECT_EQ(events[events.size() - 1], "room1 post after");
}

TEST(SendChat, AClientThatStopsAnsweringDoesNotHoldTheSender)
{
    StandinProcess client({"--hung-box"});
    ASSERT_TRUE(client.Ready());
    const ULONGLONG start = GetTickCount64();
    qv::SendChat("into the void");
    const ULONGLONG waited = GetTickCount64() - start;
    EXPECT_LT(waited, 9000u) << "the sender waited for the client for " << waited << " ms";
    // The line reached the box, but no carriage return followed it.
    EXPECT_EQ(Describe(client.Events()), std::vector<std::string>{"room1 settext into the void"});
}

TEST(SendChat, WithNoClientRunningReturnsAtOnce)
{
    ASSERT_EQ(FindWindowA("AOL Frame25", nullptr), nullptr) << "a client is running";
    const ULONGLONG start = GetTickCount64();
    qv::SendChat("nobody hears this");
    EXPECT_LT(GetTickCount64() - start, 2000u);
}

// Client arrangements: which document window, if any, receives the line.
struct Arrangement {
    std::vector<std::string> options;
    std::string receiver;  // empty: the line is dropped
};

class SendChatArrangement : public testing::TestWithParam<Arrangement> {};

TEST_P(SendChatArrangement, ReachesOnlyTheEntryBoxOfTheUpperRoom)
{
    StandinProcess client(GetParam().options);
    ASSERT_TRUE(client.Ready());
    qv::SendChat("hello");
    const auto events = client.Events();
    if (GetParam().receiver.empty()) {
        EXPECT_EQ(Describe(events), std::vector<std::string>{});
        return;
    }
    const std::string& room = GetParam().receiver;
    EXPECT_EQ(Describe(events),
              (std::vector<std::string>{room + " settext hello", room + " char \\x0D", room + " post hello"}));
}

INSTANTIATE_TEST_SUITE_P(Client, SendChatArrangement,
                         testing::Values(Arrangement{{"--no-room"}, ""},                //
                                         Arrangement{{"--nested"}, ""},                 //
                                         Arrangement{{"--single-richcntl"}, ""},        //
                                         Arrangement{{"--rooms", "2"}, "room1"},        //
                                         Arrangement{{"--decoy-without", "_AOL_Listbox"}, "room1"}));

}  // namespace
}  // namespace qv::test
