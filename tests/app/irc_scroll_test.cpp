// "Scroll to IRC..." in-process under Wine: the dialog is filled in as a user
// would, through its fields and its OK button, and the art goes to a real IRC
// server. tests/irc/program_scroll_test.py starts the server and an observer
// in the channel, runs this test, and checks what reached the channel.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/irc_dialog.h"
#include "app/irc_scroll.h"
#include "app/irc_settings.h"

namespace qv::test {
namespace {

std::wstring Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::wstring(value, value + std::strlen(value)) : std::wstring();
}

bool gFilled = false;

// Runs inside the dialog's own message loop: fills in the fields once the
// dialog is up, and presses OK.
void CALLBACK FillDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND dialog = ::FindWindowW(L"QuilletIrcDialog", kIrcDialogTitle);
    if (!dialog || !::IsWindowVisible(dialog)) return;
    ::KillTimer(nullptr, timer);
    const auto set = [dialog](int id, const std::wstring& text) {
        ::SetWindowTextW(::GetDlgItem(dialog, id), text.c_str());
    };
    set(kIrcServerField, L"127.0.0.1");
    set(kIrcPortField, Env("QV_IRC_PORT"));
    set(kIrcNickField, Env("QV_IRC_NICK"));
    set(kIrcChannelField, Env("QV_IRC_CHANNEL"));
    set(kIrcKeyField, L"");
    ::SendMessageW(::GetDlgItem(dialog, kIrcEncodingField), CB_SETCURSEL, 0, 0);
    gFilled = true;
    ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

TEST(IrcScroll, TheFilledInDialogScrollsTheArtIntoTheChannel) {
    ASSERT_FALSE(Env("QV_IRC_PORT").empty()) << "run through tests/irc/program_scroll_test.py";
    IrcScrolls scrolls(::GetModuleHandleW(nullptr));
    std::size_t artLines = 0;
    std::size_t lastProgress = 0;
    IrcScrollHooks hooks;
    hooks.started = [&](std::size_t lines) { artLines = lines; };
    hooks.progress = [&](std::size_t lines) { lastProgress = lines; };
    hooks.stopping = [] { return false; };

    ::SetTimer(nullptr, 0, 100, FillDialog);
    scrolls.Run(
        nullptr, [] { return std::string("  /\\_/\\\r\n ( o.o )\r\n\r\n  > ^ <  \xAF\xAF\x95"); },
        hooks);
    EXPECT_TRUE(gFilled);
    EXPECT_EQ(artLines, 4u);
    EXPECT_EQ(lastProgress, 4u);
    EXPECT_TRUE(scrolls.Connected());  // the join lasts for the next scroll

    // The values are remembered for the next run.
    const IrcDialogValues remembered = LoadIrcSettings();
    EXPECT_EQ(remembered.server, L"127.0.0.1");
    EXPECT_EQ(remembered.port, Env("QV_IRC_PORT"));
    EXPECT_EQ(remembered.channel, Env("QV_IRC_CHANNEL"));
    EXPECT_FALSE(remembered.windows1252);
}

TEST(IrcScroll, DialogValuesAreCheckedAndSettingsRoundTrip) {
    IrcDialogValues good{L"irc.example.net", L"6667", L"artist", L"#ascii", L"", false};
    EXPECT_EQ(CheckIrcDialogValues(good), L"");
    struct Case {
        std::wstring IrcDialogValues::*field;
        const wchar_t* value;
    };
    const Case bad[] = {
        {&IrcDialogValues::server, L""},        {&IrcDialogValues::server, L"a b"},
        {&IrcDialogValues::port, L"0"},         {&IrcDialogValues::port, L"65536"},
        {&IrcDialogValues::port, L"66x"},       {&IrcDialogValues::nick, L""},
        {&IrcDialogValues::nick, L"two words"}, {&IrcDialogValues::channel, L"ascii"},
        {&IrcDialogValues::channel, L"#a,b"},   {&IrcDialogValues::key, L"a key"},
    };
    for (const Case& c : bad) {
        IrcDialogValues values = good;
        values.*c.field = c.value;
        EXPECT_NE(CheckIrcDialogValues(values), L"") << c.value;
    }
    IrcDialogValues odd{
        L"irc.\u00e9xample.net", L"7000", L"k\u00fcnstler", L"#\u00e4rt", L"s=1", true};
    EXPECT_EQ(ParseIrcSettings(FormatIrcSettings(odd)), odd);
    IrcDialogValues defaults;
    defaults.port = L"6697";
    EXPECT_EQ(ParseIrcSettings("junk\r\nport=6697\r\n"), defaults);
}

}  // namespace
}  // namespace qv::test
