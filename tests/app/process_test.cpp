// The program as a separate process beside the stand-in chat client: the
// banners and the scroll arrive in the chat room, Exit and the close box end
// the program after exactly one status-off banner.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "winui/art_codec.h"
#include "app/editor_menus.h"
#include "chat/chat_lines.h"
#include "tests/app/menu_lookup.h"
#include "tests/support/child_process.h"
#include "tests/support/standin_process.h"

namespace qv::test {
namespace {


// Build paths come as host paths; under Wine the host's root is drive Z.
std::wstring WindowsPath(const char* path) {
    std::wstring wide = qv::WideFromArt(path);
    if (!wide.empty() && wide[0] == L'/') wide = L"Z:" + wide;
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return wide;
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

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

HWND FindOwnWindow(const wchar_t* windowClass, const wchar_t* caption, DWORD process) {
    HWND w = nullptr;
    while ((w = ::FindWindowExW(nullptr, w, windowClass, caption)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (owner == process) return w;
    }
    return nullptr;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        standin_ = std::make_unique<StandinProcess>(std::vector<std::string>{},
                                                            qv::ArtFromWide(WindowsPath(QV_STANDIN_EXE)));
        ASSERT_TRUE(standin_->Ready()) << "the stand-in chat client did not get ready";
        quillet_ = std::make_unique<ChildProcess>(L"\"" + WindowsPath(QV_QUILLET_EXE) + L"\"");
        ASSERT_TRUE(quillet_->Started());
    }
    void TearDown() override {
        quillet_.reset();
        standin_.reset();
    }

    // Clicks the splash and waits for the editor.
    void OpenEditor() {
        HWND splash = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            splash = FindOwnWindow(L"Form2", L"Form2", quillet_->Id());
            return splash && ::IsWindowVisible(splash);
        }, 60)) << "no splash window";
        EXPECT_TRUE(Posts(*standin_).empty()) << "nothing is sent before the click";
        ::PostMessageW(splash, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 40));
        ::PostMessageW(splash, WM_LBUTTONUP, 0, MAKELPARAM(100, 40));
        ASSERT_TRUE(WaitFor([&] {
            editor_ = FindOwnWindow(L"frmNotePad", L"Quillet Vuvod by Tarsk", quillet_->Id());
            return editor_ && ::IsWindowVisible(editor_);
        }, 30)) << "no editor window";
        EXPECT_FALSE(::IsWindowVisible(splash));
        ASSERT_TRUE(WaitFor([&] { return Posts(*standin_).size() >= 4; }, 30));
    }

    // The item's id from the editor's menu bar; where menus cannot be read
    // from another process (Wine), from a copy built by the same code.
    void Command(std::string_view caption) {
        std::optional<UINT> id = FindMenuId(::GetMenu(editor_), caption);
        if (!id) {
            static const HMENU copy = qv::BuildEditorMenuBar();
            id = FindMenuId(copy, caption);
        }
        ASSERT_TRUE(id) << caption;
        ::PostMessageW(editor_, WM_COMMAND, MAKEWPARAM(*id, 0), 0);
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
    HWND text1 = ::FindWindowExW(editor_, nullptr, L"Edit", nullptr);
    ASSERT_NE(text1, nullptr);
    const std::wstring art = qv::WideFromArt("  _\r\n(\xAF\xAF)\r\n \xB4`");
    ::SendMessageW(text1, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(art.c_str()));
    Command("Scroll AOL 2.5+");
    for (const std::string& line : qv::ScrollHeaderLines()) expected.push_back(line);
    for (const char* line : {"  _", "(\xAF\xAF)", " \xB4`"})
        expected.push_back(std::string(qv::kChatFontPrefix) + " " + line);
    for (const std::string& line : qv::ScrollClosingLines()) expected.push_back(line);
    ASSERT_TRUE(WaitFor([&] { return Posts(*standin_).size() >= expected.size(); }, 60)) << "the scroll did not end";
    EXPECT_EQ(Posts(*standin_), expected);

    Command("Exit");
    ASSERT_TRUE(quillet_->WaitForEnd(30000)) << "Exit did not end the program";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const std::vector<std::string> posts = Posts(*standin_);
    EXPECT_EQ(CountBanner(posts, qv::Banner::StatusOff), 1);
    EXPECT_EQ(posts.size(), expected.size() + 4);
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

}  // namespace
}  // namespace qv::test
