// The program as a separate process beside the stand-in chat client: the
// banners and the scroll arrive in the chat room, Exit and the close box end
// the program after exactly one status-off banner; a scroll can be stopped,
// shows its progress, and no other chat line (of this copy or another) falls
// between its lines.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/editor_menus.h"
#include "app/status_counts.h"
#include "artview/art_view.h"
#include "chat/chat_lines.h"
#include "scroll/art_lines.h"
#include "tests/support/child_process.h"
#include "tests/support/menu_lookup.h"
#include "tests/support/standin_process.h"
#include "tests/support/test_windows.h"
#include "winui/art_codec.h"

namespace qv::test {
namespace {

// The lines posted to the stand-in's rooms, in order.
std::vector<std::string> Posts(const StandinProcess& standin) {
    std::vector<std::string> posts;
    for (const ClientEvent& event : standin.Posts()) posts.push_back(event.bytes);
    return posts;
}

std::vector<std::string> Lines(qv::Banner banner) {
    const auto lines = qv::BannerLines(banner);
    return {lines.begin(), lines.end()};
}

int CountBanner(const std::vector<std::string>& posts, qv::Banner banner) {
    const std::vector<std::string> lines = Lines(banner);
    int count = 0;
    for (size_t i = 0; i + lines.size() <= posts.size(); ++i)
        if (std::equal(lines.begin(), lines.end(), posts.begin() + static_cast<long>(i))) ++count;
    return count;
}

// "line 01" to "line NN".
std::vector<std::string> NumberedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back((i < 10 ? "line 0" : "line ") + std::to_string(i));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string art;
    for (const std::string& line : lines) art += (art.empty() ? "" : "\r\n") + line;
    return art;
}

// The chat lines of a scroll of the first `sent` of `lines`; with `closing`
// the closing lines after them.
std::vector<std::string> ScrollPosts(const std::vector<std::string>& lines, std::size_t sent,
                                     bool closing = true) {
    std::vector<std::string> posts;
    for (const std::string& line : qv::ScrollHeaderLines()) posts.push_back(line);
    for (std::size_t i = 0; i < sent; ++i)
        posts.push_back(std::string(qv::kChatFontPrefix) + " " + lines[i]);
    if (closing)
        for (const std::string& line : qv::ScrollClosingLines()) posts.push_back(line);
    return posts;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

double SecondsOfDay() {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return now.wHour * 3600.0 + now.wMinute * 60.0 + now.wSecond + now.wMilliseconds / 1000.0;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        standin_ = std::make_unique<StandinProcess>(std::vector<std::string>{},
                                                    qv::ArtFromWide(WindowsPath(QV_STANDIN_EXE)));
        ASSERT_TRUE(standin_->Ready()) << "the stand-in chat client did not get ready";
        quillet_ = std::make_unique<ChildProcess>(L"\"" + WindowsPath(QV_QUILLET_EXE) + L"\"");
        ASSERT_TRUE(quillet_->Started()) << "error " << quillet_->StartError();
    }
    void TearDown() override {
        quillet_.reset();
        standin_.reset();
    }

    // Clicks the splash and waits for the editor.
    void OpenEditor() { OpenEditorOf(*quillet_, editor_); }

    // The same for `program`, one of possibly several copies.
    void OpenEditorOf(const ChildProcess& program, HWND& editor) {
        const std::size_t before = Posts(*standin_).size();
        HWND splash = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (splash = ShownSplash(program.Id())) != nullptr; }, 60))
            << "no splash window";
        EXPECT_EQ(Posts(*standin_).size(), before) << "nothing is sent before the click";
        ClickSplash(splash);
        ASSERT_TRUE(WaitFor([&] { return (editor = ShownEditor(program.Id())) != nullptr; }, 30))
            << "no editor window";
        EXPECT_FALSE(::IsWindowVisible(splash));
        ASSERT_TRUE(WaitFor([&] { return Posts(*standin_).size() >= before + 4; }, 30));
    }

    // The item's id from the editor's menu bar; where menus cannot be read
    // from another process (Wine), from a copy built by the same code.
    void Command(std::string_view caption) { CommandTo(editor_, caption); }
    void CommandTo(HWND editor, std::string_view caption) {
        std::optional<UINT> id = FindMenuId(::GetMenu(editor), caption);
        if (!id) {
            static const HMENU copy = qv::BuildEditorMenuBar();
            id = FindMenuId(copy, caption);
        }
        ASSERT_TRUE(id) << caption;
        ::PostMessageW(editor, WM_COMMAND, MAKEWPARAM(*id, 0), 0);
    }

    static HWND Text1Of(HWND editor) {
        return ::FindWindowExW(editor, nullptr, qv::kArtViewClass, nullptr);
    }
    static void SetArt(HWND editor, std::string_view art) {
        const std::wstring wide = qv::WideFromArt(art);
        ::SendMessageW(Text1Of(editor), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    static std::string Panel3(HWND editor) {
        return RemotePanelText(::FindWindowExW(editor, nullptr, STATUSCLASSNAMEW, nullptr), 2);
    }

    // Waits until `count` lines have been posted; false after a minute.
    bool WaitForPosts(std::size_t count) {
        return WaitFor([&] { return Posts(*standin_).size() >= count; }, 60);
    }
    // Waits until the closing lines of a scroll have come, then a moment
    // longer, so that a line that should not come would be seen.
    bool WaitForClosing(std::size_t atLeast) {
        const std::string last = qv::ScrollClosingLines()[1];
        const bool closed = WaitFor(
            [&] {
                const std::vector<std::string> posts = Posts(*standin_);
                return posts.size() >= atLeast && posts.back() == last;
            },
            60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        return closed;
    }

    std::unique_ptr<StandinProcess> standin_;
    std::unique_ptr<ChildProcess> quillet_;
    HWND editor_ = nullptr;
};

TEST_F(Program, BannersScrollAndExitReachTheChatRoom) {
    OpenEditor();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(Posts(*standin_), Lines(qv::Banner::StatusOn));

    Command("Adv 1");
    Command("Adv 2");
    Command("Adv 3");
    ASSERT_TRUE(WaitFor([&] { return Posts(*standin_).size() >= 16; }, 30));
    std::vector<std::string> expected = Lines(qv::Banner::StatusOn);
    for (qv::Banner b : {qv::Banner::Adv1, qv::Banner::Adv2, qv::Banner::Adv3})
        for (const std::string& line : Lines(b)) expected.push_back(line);
    EXPECT_EQ(Posts(*standin_), expected);

    // A small art, typed into the editor, scrolls in whole.
    HWND text1 = ::FindWindowExW(editor_, nullptr, qv::kArtViewClass, nullptr);
    ASSERT_NE(text1, nullptr);
    const std::wstring art = qv::WideFromArt("  _\r\n(\xAF\xAF)\r\n \xB4`");
    ::SendMessageW(text1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(art.c_str()));
    Command("Scroll AOL 2.5+");
    for (const std::string& line : qv::ScrollHeaderLines()) expected.push_back(line);
    for (const char* line : {"  _", "(\xAF\xAF)", " \xB4`"})
        expected.push_back(std::string(qv::kChatFontPrefix) + " " + line);
    for (const std::string& line : qv::ScrollClosingLines()) expected.push_back(line);
    ASSERT_TRUE(WaitFor([&] { return Posts(*standin_).size() >= expected.size(); }, 60))
        << "the scroll did not end";
    EXPECT_EQ(Posts(*standin_), expected);

    Command("Exit");
    ASSERT_TRUE(quillet_->WaitForEnd(30000)) << "Exit did not end the program";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<std::string> posts = Posts(*standin_);
    EXPECT_EQ(CountBanner(posts, qv::Banner::StatusOff), 1);
    EXPECT_EQ(posts.size(), expected.size() + 4);
}

// An art of nothing but spaces and line ends is not scrolled: the status bar
// says so and the chat room gets nothing, not even the header (the banner
// chosen after it comes right after the status-on banner).
TEST_F(Program, AnEmptyArtIsNotScrolled) {
    OpenEditor();
    std::vector<std::string> expected = Lines(qv::Banner::StatusOn);
    const qv::Banner after[] = {qv::Banner::Adv1, qv::Banner::Adv2};
    const char* arts[] = {"", "  \r\n\r\n\t"};
    for (int i = 0; i < 2; ++i) {
        SetArt(editor_, arts[i]);
        Command("Scroll AOL 2.5+");
        ASSERT_TRUE(WaitFor([&] { return Panel3(editor_) == qv::kNothingToScrollText; }, 30))
            << Panel3(editor_);
        Command(i == 0 ? "Adv 1" : "Adv 2");
        for (const std::string& line : Lines(after[i])) expected.push_back(line);
        ASSERT_TRUE(WaitForPosts(expected.size()));
        EXPECT_EQ(Posts(*standin_), expected);
    }
}

// A chat client that stops answering holds the editor back by about a second
// at start-up, the status bar says why, and a scroll then ends at once.
TEST_F(Program, AChatClientThatStopsAnsweringHoldsTheProgramBackBrieflyAndIsNamed) {
    standin_ = std::make_unique<StandinProcess>(std::vector<std::string>{"--hung-box"},
                                                qv::ArtFromWide(WindowsPath(QV_STANDIN_EXE)));
    ASSERT_TRUE(standin_->Ready());
    HWND splash = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (splash = ShownSplash(quillet_->Id())) != nullptr; }, 60));
    const auto clicked = std::chrono::steady_clock::now();
    ClickSplash(splash);
    ASSERT_TRUE(WaitFor([&] { return (editor_ = ShownEditor(quillet_->Id())) != nullptr; }, 30));
    const double shownAfter =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - clicked).count();
    EXPECT_TRUE(
        WaitFor([&] { return Panel3(editor_) == "stopped: chat client not answering"; }, 10))
        << Panel3(editor_);

    SetArt(editor_, Joined(NumberedLines(30)));
    const auto scrolled = std::chrono::steady_clock::now();
    Command("Scroll AOL 2.5+");
    // The scroll shows its progress, then why it ended.
    ASSERT_TRUE(WaitFor([&] { return Panel3(editor_).find("scroll") != std::string::npos; }, 10))
        << Panel3(editor_);
    EXPECT_TRUE(
        WaitFor([&] { return Panel3(editor_) == "stopped: chat client not answering"; }, 10))
        << Panel3(editor_);
    const double scrollEnded =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - scrolled).count();
    std::printf(
        "[ figures  ] editor shown %.2f s after the click (the click's own wait is about "
        "1 s); a 30-line scroll ended after %.2f s\n",
        shownAfter, scrollEnded);
    EXPECT_EQ(Posts(*standin_), std::vector<std::string>{});
    // The status-on banner's first line reached the box; nothing else did.
    const std::vector<ClientEvent> events = standin_->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].bytes, Lines(qv::Banner::StatusOn)[0]);
}

TEST_F(Program, TheCloseBoxSendsOneStatusOffBannerAndEnds) {
    OpenEditor();
    ::PostMessageW(editor_, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(quillet_->WaitForEnd(30000)) << "closing did not end the program";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<std::string> posts = Posts(*standin_);
    EXPECT_EQ(CountBanner(posts, qv::Banner::StatusOn), 1);
    EXPECT_EQ(CountBanner(posts, qv::Banner::StatusOff), 1);
    EXPECT_EQ(posts.size(), 8u);
}

// Stopped in the middle of a long scroll, by Esc in the art or by Scroll,
// Stop Scroll: no art line after the one that was going out, then the two
// closing lines, the progress gives way to the version text, and the next
// scroll runs whole.
class StopMidScroll : public Program, public ::testing::WithParamInterface<const char*> {};

TEST_P(StopMidScroll, SendsNoFurtherArtLineAndThenTheClosingLines) {
    OpenEditor();
    const std::vector<std::string> art = NumberedLines(30);
    SetArt(editor_, Joined(art));
    Command("Scroll AOL 2.5+");
    ASSERT_TRUE(WaitForPosts(4 + 2 + 5)) << "the scroll did not begin";

    const std::string progress = Panel3(editor_);
    EXPECT_EQ(progress.rfind("scrolling ", 0), 0u) << progress;
    EXPECT_NE(progress.find(" of 30 \xB7 Esc stops"), std::string::npos) << progress;

    const std::size_t artSentBefore = Posts(*standin_).size() - 4 - 2;
    const double stoppedAt = SecondsOfDay();
    if (std::string_view(GetParam()) == "Esc")
        ::PostMessageW(Text1Of(editor_), WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    else
        Command("Stop Scroll");
    ASSERT_TRUE(WaitForClosing(4 + 2 + artSentBefore + 2)) << "no closing lines after the stop";

    const std::vector<ClientEvent> events = standin_->Posts();
    const std::size_t artSent = events.size() - 4 - 2 - 2;
    EXPECT_GE(artSent, artSentBefore);
    EXPECT_LE(artSent, artSentBefore + 1) << "at most the line going out at the stop follows it";
    EXPECT_LT(artSent, art.size());
    EXPECT_EQ(Posts(*standin_), Lines(qv::Banner::StatusOn) + ScrollPosts(art, artSent));
    std::cout << "stopped by " << GetParam() << ": " << artSent - artSentBefore
              << " art line(s) after the stop, last line " << events.back().seconds - stoppedAt
              << " s after it\n";
    EXPECT_EQ(Panel3(editor_), qv::kVersionPanelText);

    const std::size_t before = events.size();
    const std::vector<std::string> next{"  _", "(\xAF\xAF)"};
    SetArt(editor_, Joined(next));
    Command("Scroll AOL 2.5+");
    ASSERT_TRUE(WaitForClosing(before + 6)) << "the next scroll did not run";
    const std::vector<std::string> posts = Posts(*standin_);
    EXPECT_EQ(std::vector<std::string>(posts.begin() + static_cast<long>(before), posts.end()),
              ScrollPosts(next, next.size()));
}

INSTANTIATE_TEST_SUITE_P(By, StopMidScroll, ::testing::Values("Esc", "StopScroll"));

TEST_F(Program, ScrollAndBannersChosenDuringAScrollAreIgnored) {
    OpenEditor();
    const std::vector<std::string> art = NumberedLines(4);
    SetArt(editor_, Joined(art));
    Command("Scroll AOL 2.5+");
    ASSERT_TRUE(WaitForPosts(4 + 2 + 1));
    for (const char* caption : {"Scroll AOL 2.5+", "Adv 1", "Adv 2", "Adv 3"}) Command(caption);
    ASSERT_TRUE(WaitForClosing(4 + 8));
    EXPECT_EQ(Posts(*standin_), Lines(qv::Banner::StatusOn) + ScrollPosts(art, art.size()));

    // Once the scroll has ended they work again.
    Command("Adv 2");
    ASSERT_TRUE(WaitForPosts(4 + 8 + 4));
    EXPECT_EQ(Posts(*standin_),
              Lines(qv::Banner::StatusOn) + ScrollPosts(art, art.size()) + Lines(qv::Banner::Adv2));
}

TEST_F(Program, ASecondCopyIsRefusedWhileTheFirstScrolls) {
    OpenEditor();
    ChildProcess second(L"\"" + WindowsPath(QV_QUILLET_EXE) + L"\"");
    ASSERT_TRUE(second.Started()) << "error " << second.StartError();
    HWND secondEditor = nullptr;
    OpenEditorOf(second, secondEditor);
    const std::vector<std::string> both = Lines(qv::Banner::StatusOn) + Lines(qv::Banner::StatusOn);

    const std::vector<std::string> art = NumberedLines(4);
    SetArt(editor_, Joined(art));
    Command("Scroll AOL 2.5+");
    ASSERT_TRUE(WaitForPosts(8 + 2 + 1));
    const std::vector<std::string> other{"other"};
    SetArt(secondEditor, Joined(other));
    CommandTo(secondEditor, "Scroll AOL 2.5+");
    CommandTo(secondEditor, "Adv 1");
    ASSERT_TRUE(WaitForClosing(8 + 8));
    EXPECT_EQ(Posts(*standin_), both + ScrollPosts(art, art.size()));
    EXPECT_EQ(Panel3(secondEditor), "another copy is scrolling");

    // The first copy's scroll is over: the second may scroll now.
    CommandTo(secondEditor, "Scroll AOL 2.5+");
    ASSERT_TRUE(WaitForClosing(8 + 8 + 5));
    EXPECT_EQ(Posts(*standin_),
              both + ScrollPosts(art, art.size()) + ScrollPosts(other, other.size()));
}

// Exit or the close box during a scroll: the status-off banner once, no
// further art line, no closing lines, and the program ends.
class EndDuringScroll : public Program, public ::testing::WithParamInterface<const char*> {};

TEST_P(EndDuringScroll, SendsTheStatusOffBannerOnceAndNothingElse) {
    OpenEditor();
    const std::vector<std::string> art = NumberedLines(30);
    SetArt(editor_, Joined(art));
    Command("Scroll AOL 2.5+");
    ASSERT_TRUE(WaitForPosts(4 + 2 + 2));
    const std::size_t artSentBefore = Posts(*standin_).size() - 4 - 2;
    if (std::string_view(GetParam()) == "Exit")
        Command("Exit");
    else
        ::PostMessageW(editor_, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(quillet_->WaitForEnd(30000)) << "the program did not end";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    const std::vector<std::string> posts = Posts(*standin_);
    ASSERT_GE(posts.size(), 4u + 2 + artSentBefore + 4);
    const std::size_t artSent = posts.size() - 4 - 2 - 4;
    EXPECT_LE(artSent, artSentBefore + 1);
    EXPECT_EQ(posts, Lines(qv::Banner::StatusOn) + ScrollPosts(art, artSent, false) +
                         Lines(qv::Banner::StatusOff));
}

INSTANTIATE_TEST_SUITE_P(By, EndDuringScroll, ::testing::Values("Exit", "CloseBox"));

}  // namespace
}  // namespace qv::test
