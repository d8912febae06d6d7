// "Scroll to IRC..." in-process under Wine: the editor's menu item is chosen,
// the dialog is filled in as a user would, through its fields and its OK
// button, and the editor's art goes to a real IRC server. tests/irc/program_scroll_test.py starts
// the server and an observer in the channel, runs this test, and checks what reached the channel.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "app/channel/irc_dialog.h"
#include "app/channel/irc_settings.h"
#include "app/editor_window.h"
#include "app/program.h"
#include "scroll/art_lines.h"
#include "tests/support/menu_lookup.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/test_windows.h"
#include "winui/art_codec.h"
#include "winui/text_box.h"

namespace qv::test {
namespace {

constexpr int kScrollMenu = 3;  // File, Options, Filters, Scroll, then the program's own

std::wstring Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::wstring(value, value + std::strlen(value)) : std::wstring();
}

bool gFilled = false;
std::wstring gChannel;  // the channel the dialog is filled in with
// With TLS: the server's TLS port and its certificate's fingerprint; empty:
// plain text on QV_IRC_PORT.
std::wstring gTlsPort;
std::wstring gFingerprint;
// A plain-text port other than QV_IRC_PORT, and the login to fill in.
std::wstring gPlainPort;
std::wstring gAccount;
std::wstring gPassword;
bool gRemember = false;
std::wstring gNick;  // the nickname to fill in; empty: QV_IRC_NICK
bool gDialogShown = false;
HWND gStatusBar = nullptr;
std::vector<std::wstring> gPanelTexts;  // the scroll's panel, as it changed

// Notes the status bar's third panel while the scroll runs.
void CALLBACK NotePanel(HWND, UINT, UINT_PTR, DWORD) {
    std::wstring text(256, L'\0');
    const LRESULT length =
        ::SendMessageW(gStatusBar, SB_GETTEXTW, 2, reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(length));
    if (gPanelTexts.empty() || gPanelTexts.back() != text) gPanelTexts.push_back(text);
}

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
    const bool tls = !gTlsPort.empty();
    ::SendMessageW(::GetDlgItem(dialog, kIrcTlsField), BM_SETCHECK,
                   tls ? BST_CHECKED : BST_UNCHECKED, 0);
    set(kIrcFingerprintField, gFingerprint);
    set(kIrcPortField, tls ? gTlsPort : !gPlainPort.empty() ? gPlainPort : Env("QV_IRC_PORT"));
    set(kIrcAccountField, gAccount);
    set(kIrcPasswordField, gPassword);
    ::SendMessageW(::GetDlgItem(dialog, kIrcRememberField), BM_SETCHECK,
                   gRemember ? BST_CHECKED : BST_UNCHECKED, 0);
    set(kIrcNickField, gNick.empty() ? Env("QV_IRC_NICK") : gNick);
    set(kIrcChannelField, gChannel);
    set(kIrcKeyField, L"");
    ::SendMessageW(::GetDlgItem(dialog, kIrcEncodingField), CB_SETCURSEL, 0, 0);
    gFilled = true;
    ::SendMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

// The editor with the program's own services, but the end of the program
// stays a test's.
struct ShownEditor {
    static EditorServices Services() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
        ::InitCommonControlsEx(&controls);  // for the status bar
        EditorServices services = StandardEditorServices();
        services.endProgram = [] {};
        return services;
    }
    ShownEditor() { editor.Show(); }
    EditorWindow editor{::GetModuleHandleW(nullptr), Services()};
};

TEST(IrcScroll, TheFilledInDialogScrollsTheArtIntoTheChannel) {
    ASSERT_FALSE(Env("QV_IRC_PORT").empty()) << "run through tests/irc/program_scroll_test.py";
    ShownEditor shown;
    EditorWindow& editor = shown.editor;
    SetBoxText(editor.Text1(), "  /\\_/\\\r\n ( o.o )\r\n\r\n  > ^ <  \xAF\xAF\x95");

    const HMENU bar = ::GetMenu(editor.Window());
    EXPECT_EQ(MenuCaption(::GetSubMenu(bar, kScrollMenu), 1), "Scroll to IRC...");
    const std::optional<UINT> item = FindMenuId(bar, "Scroll to IRC...");
    ASSERT_TRUE(item);
    gChannel = Env("QV_IRC_CHANNEL");
    ::SetTimer(nullptr, 0, 100, FillDialog);
    gStatusBar = editor.StatusBar1();
    const UINT_PTR noting = ::SetTimer(nullptr, 0, 20, NotePanel);
    // The whole command, dialog and scroll, runs inside this call.
    ::SendMessageW(editor.Window(), WM_COMMAND, *item, 0);
    ::KillTimer(nullptr, noting);
    EXPECT_TRUE(gFilled);
    EXPECT_TRUE(::IsWindowEnabled(editor.Window()));
    // The chat scroll's progress text, counting the art's four lines.
    bool progressShown = false;
    for (const std::wstring& text : gPanelTexts) {
        if (text.find(L"scrolling") != std::wstring::npos &&
            text.find(L" of 4") != std::wstring::npos)
            progressShown = true;
    }
    EXPECT_TRUE(progressShown) << "panel texts: " << gPanelTexts.size();

    // The values are remembered for the next run.
    const auto [remembered, problem] = LoadIrcSettings();
    EXPECT_EQ(problem, L"");
    EXPECT_EQ(remembered.server, L"127.0.0.1");
    EXPECT_EQ(remembered.port, Env("QV_IRC_PORT"));
    EXPECT_EQ(remembered.channel, Env("QV_IRC_CHANNEL"));
    EXPECT_FALSE(remembered.windows1252);
}

// With TLS ticked and the certificate's fingerprint given, the same scroll
// goes over TLS (the observer on the server's plain-text port checks it), and
// the choice is remembered.
TEST(IrcScroll, TheDialogWithTlsScrollsOverTls) {
    ASSERT_FALSE(Env("QV_IRC_TLS_PORT").empty()) << "run through tests/irc/program_scroll_test.py";
    ShownEditor shown;
    EditorWindow& editor = shown.editor;
    SetBoxText(editor.Text1(), "  /\\_/\\\r\n ( o.o )\r\n\r\n  > ^ <  \xAF\xAF\x95");
    const std::optional<UINT> item = FindMenuId(::GetMenu(editor.Window()), "Scroll to IRC...");
    ASSERT_TRUE(item);
    gChannel = Env("QV_IRC_TLS_CHANNEL");
    gTlsPort = Env("QV_IRC_TLS_PORT");
    gFingerprint = Env("QV_IRC_TLS_FINGERPRINT");
    gFilled = false;
    ::SetTimer(nullptr, 0, 100, FillDialog);
    ::SendMessageW(editor.Window(), WM_COMMAND, *item, 0);
    gTlsPort.clear();
    gFingerprint.clear();
    EXPECT_TRUE(gFilled);
    const auto [remembered, problem] = LoadIrcSettings();
    EXPECT_EQ(problem, L"");
    EXPECT_TRUE(remembered.tls);
    EXPECT_EQ(remembered.port, Env("QV_IRC_TLS_PORT"));
    EXPECT_EQ(remembered.fingerprint, Env("QV_IRC_TLS_FINGERPRINT"));
}

HWND gEditor = nullptr;
UINT gStopItem = 0;
bool gStopChosen = false;

// Chooses "Scroll to IRC..." in `editor`, fills in the dialog with
// `channel`, and calls `watch` every `period` ms while the command runs.
void ScrollWatched(EditorWindow& editor, const std::wstring& channel, TIMERPROC watch,
                   UINT period) {
    const std::optional<UINT> item = FindMenuId(::GetMenu(editor.Window()), "Scroll to IRC...");
    ASSERT_TRUE(item);
    gChannel = channel;
    gFilled = false;
    gPanelTexts.clear();
    gEditor = editor.Window();
    gStatusBar = editor.StatusBar1();
    ::SetTimer(nullptr, 0, 100, FillDialog);
    const UINT_PTR watching = ::SetTimer(nullptr, 0, period, watch);
    ::SendMessageW(editor.Window(), WM_COMMAND, *item, 0);
    ::KillTimer(nullptr, watching);
    EXPECT_TRUE(gFilled);
}

// Chooses Stop Scroll once the scroll's third art line has gone out.
void CALLBACK StopAtTheThirdLine(HWND, UINT, UINT_PTR timer, DWORD) {
    NotePanel(nullptr, 0, 0, 0);
    // The server acknowledges lines in groups, so the count may skip 3.
    int sent = 0, total = 0;
    if (gPanelTexts.empty() ||
        std::swscanf(gPanelTexts.back().c_str(), L"scrolling %d of %d", &sent, &total) != 2 ||
        sent < 3)
        return;
    ::KillTimer(nullptr, timer);
    gStopChosen = true;
    ::PostMessageW(gEditor, WM_COMMAND, gStopItem, 0);
}

// Stopped, the scroll sends no art line after the one going out and then the
// two closing lines, so the channel sees its end (the observer checks).
TEST(IrcScroll, StopEndsTheArtAndStillClosesTheScroll) {
    ASSERT_FALSE(Env("QV_IRC_STOP_CHANNEL").empty())
        << "run through tests/irc/program_scroll_test.py";
    ShownEditor shown;
    EditorWindow& editor = shown.editor;
    std::string art;
    for (int line = 1; line <= 40; ++line)
        art += (line == 1 ? "art " : "\r\nart ") + std::to_string(line);
    SetBoxText(editor.Text1(), art);

    const std::optional<UINT> stop = FindMenuId(::GetMenu(editor.Window()), "Stop Scroll");
    ASSERT_TRUE(stop);
    gStopItem = *stop;
    ScrollWatched(editor, Env("QV_IRC_STOP_CHANNEL"), StopAtTheThirdLine, 10);
    EXPECT_TRUE(gStopChosen);
}

UINT gDisconnectItem = 0;
bool gDisconnectChosen = false;
bool gDisconnectGreyed = false;

// Once the scroll's second art line has gone out, notes whether Disconnect
// is greyed and chooses it all the same.
void CALLBACK DisconnectMidScroll(HWND, UINT, UINT_PTR timer, DWORD) {
    NotePanel(nullptr, 0, 0, 0);
    int sent = 0, total = 0;
    if (gPanelTexts.empty() ||
        std::swscanf(gPanelTexts.back().c_str(), L"scrolling %d of %d", &sent, &total) != 2 ||
        sent < 2)
        return;
    ::KillTimer(nullptr, timer);
    const UINT state = ::GetMenuState(::GetMenu(gEditor), gDisconnectItem, MF_BYCOMMAND);
    gDisconnectGreyed = (state & MF_GRAYED) != 0;
    gDisconnectChosen = true;
    ::PostMessageW(gEditor, WM_COMMAND, gDisconnectItem, 0);
}

// Disconnect is greyed while a scroll runs (Stop ends a scroll), so choosing
// it then changes nothing: the whole art and the closing lines arrive (the
// observer checks); once the scroll has ended it is there again.
TEST(IrcScroll, DisconnectIsGreyedWhileAScrollRuns) {
    ASSERT_FALSE(Env("QV_IRC_DISCONNECT_CHANNEL").empty())
        << "run through tests/irc/program_scroll_test.py";
    ShownEditor shown;
    EditorWindow& editor = shown.editor;
    std::string art;
    for (int line = 1; line <= 20; ++line)
        art += (line == 1 ? "line " : "\r\nline ") + std::to_string(line);
    SetBoxText(editor.Text1(), art);

    const HMENU bar = ::GetMenu(editor.Window());
    const std::optional<UINT> disconnect = FindMenuId(bar, "Disconnect from IRC");
    ASSERT_TRUE(disconnect);
    // Not connected yet: greyed.
    EXPECT_TRUE(::GetMenuState(bar, *disconnect, MF_BYCOMMAND) & MF_GRAYED);
    gDisconnectItem = *disconnect;
    ScrollWatched(editor, Env("QV_IRC_DISCONNECT_CHANNEL"), DisconnectMidScroll, 10);
    EXPECT_TRUE(gDisconnectChosen);
    EXPECT_TRUE(gDisconnectGreyed);
    EXPECT_FALSE(::GetMenuState(bar, *disconnect, MF_BYCOMMAND) & MF_GRAYED);
    // Disconnected (the link leaves on its own thread), it is greyed again
    // when the Scroll menu next opens.
    ::SendMessageW(editor.Window(), WM_COMMAND, *disconnect, 0);
    const auto greyedWhenOpened = [&] {
        ::SendMessageW(editor.Window(), WM_INITMENUPOPUP,
                       reinterpret_cast<WPARAM>(::GetSubMenu(bar, kScrollMenu)), kScrollMenu);
        return (::GetMenuState(bar, *disconnect, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    EXPECT_TRUE(WaitFor(greyedWhenOpened, 10));
}

void CALLBACK NoteDialog(HWND, UINT, UINT_PTR, DWORD) {
    if (::FindWindowW(L"QuilletIrcDialog", kIrcDialogTitle)) gDialogShown = true;
}

// An art of nothing but spaces and line ends is not scrolled: the status bar
// says so, and no dialog asks for a server (so nothing can be sent).
TEST(IrcScroll, AnEmptyArtIsNotScrolled) {
    ShownEditor shown;
    EditorWindow& editor = shown.editor;
    const std::optional<UINT> item = FindMenuId(::GetMenu(editor.Window()), "Scroll to IRC...");
    ASSERT_TRUE(item);
    for (const char* art : {"", "  \r\n\t\r\n "}) {
        SetBoxText(editor.Text1(), art);
        gDialogShown = false;
        const UINT_PTR noting = ::SetTimer(nullptr, 0, 20, NoteDialog);
        ::SendMessageW(editor.Window(), WM_COMMAND, *item, 0);
        NoteDialog(nullptr, 0, 0, 0);
        ::KillTimer(nullptr, noting);
        EXPECT_FALSE(gDialogShown);
        std::wstring text(256, L'\0');
        text.resize(LOWORD(::SendMessageW(editor.StatusBar1(), SB_GETTEXTW, 2,
                                          reinterpret_cast<LPARAM>(text.data()))));
        EXPECT_EQ(ArtFromWide(text), kNothingToScrollText);
    }
}

// A nickname taken by someone in the channel: the scroll goes out under
// another, and the status bar says which, with why, for the whole scroll.
TEST(IrcScroll, ANicknameTakenIsShownForTheWholeScroll) {
    ASSERT_FALSE(Env("QV_IRC_TAKEN_NICK").empty())
        << "run through tests/irc/program_scroll_test.py";
    ShownEditor shown;
    EditorWindow& editor = shown.editor;
    std::string art;
    for (int line = 1; line <= 6; ++line)
        art += (line == 1 ? "line " : "\r\nline ") + std::to_string(line);
    SetBoxText(editor.Text1(), art);
    gNick = Env("QV_IRC_TAKEN_NICK");
    ScrollWatched(editor, Env("QV_IRC_RENAMED_CHANNEL"), NotePanel, 10);
    gNick.clear();
    int counted = 0;
    for (const std::wstring& text : gPanelTexts) {
        if (text.find(L"scrolling ") != 0) continue;
        ++counted;
        EXPECT_NE(text.find(L" as " + Env("QV_IRC_TAKEN_NICK")), std::wstring::npos) << text;
        EXPECT_NE(text.find(L"(" + Env("QV_IRC_TAKEN_NICK") + L" taken)"), std::wstring::npos)
            << text;
    }
    EXPECT_GT(counted, 0) << "no progress shown";
}

int gAnswer = IDNO;
std::vector<std::wstring> gQuestions;  // the long-line questions, as asked

// Answers the long-line question with gAnswer, noting what it said.
void CALLBACK AnswerLongLines(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND box = ::FindWindowW(L"#32770", kIrcDialogTitle);
    if (!box || !::IsWindowVisible(box) || !::GetDlgItem(box, gAnswer)) return;
    ::KillTimer(nullptr, timer);
    std::wstring text(1024, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetDlgItemTextW(box, 0xFFFF, text.data(), static_cast<int>(text.size()))));
    gQuestions.push_back(text);
    ::PostMessageW(box, WM_COMMAND, gAnswer, 0);
}

// Scrolls the editor's art into `channel` twice, answering the question
// first No, then Yes.
void ScrollAnsweringNoThenYes(EditorWindow& editor, const std::wstring& channel) {
    gQuestions.clear();
    for (const int answer : {IDNO, IDYES}) {
        gAnswer = answer;
        ScrollWatched(editor, channel, AnswerLongLines, 50);
    }
}

// A line longer than the server passes on is named before anything is
// sent: No sends nothing, Yes sends it cut at the limit (the observer checks
// the channel).
TEST(IrcScroll, LongLinesAreNamedFirstAndSentOnlyWhenTheUserSaysSo) {
    ASSERT_FALSE(Env("QV_IRC_LONG_CHANNEL").empty())
        << "run through tests/irc/program_scroll_test.py";
    ShownEditor shown;
    EditorWindow& editor = shown.editor;
    // 300 macrons: 600 bytes in UTF-8.
    SetBoxText(editor.Text1(), "short\r\n" + std::string(300, '\xAF') + "\r\nend");
    ScrollAnsweringNoThenYes(editor, Env("QV_IRC_LONG_CHANNEL"));
    ASSERT_EQ(gQuestions.size(), 2u);
    EXPECT_NE(gQuestions[0].find(L"art line 2: "), std::wstring::npos) << gQuestions[0];
    EXPECT_EQ(gQuestions[0].find(L"art line 1"), std::wstring::npos) << gQuestions[0];
    EXPECT_EQ(gQuestions[0].find(L"art line 3"), std::wstring::npos) << gQuestions[0];
}

// Control bytes in the art (01 would make a line a request to every client
// in the channel) are named first, by line and column: No sends nothing, Yes
// sends them as ^A and so on (the observer checks the channel).
TEST(IrcScroll, ControlBytesAreNamedFirstAndSentVisibleOnlyWhenTheUserSaysSo) {
    ASSERT_FALSE(Env("QV_IRC_CONTROL_CHANNEL").empty())
        << "run through tests/irc/program_scroll_test.py";
    ShownEditor shown;
    EditorWindow& editor = shown.editor;
    SetBoxText(editor.Text1(), "ok\r\n\x01VERSION\x01");
    ScrollAnsweringNoThenYes(editor, Env("QV_IRC_CONTROL_CHANNEL"));
    ASSERT_EQ(gQuestions.size(), 2u);
    EXPECT_NE(gQuestions[0].find(L"art line 2, column 1: 01 (^A)"), std::wstring::npos)
        << gQuestions[0];
    EXPECT_NE(gQuestions[0].find(L"art line 2, column 9: 01 (^A)"), std::wstring::npos)
        << gQuestions[0];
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
    EXPECT_EQ(ParseIrcSettings(FormatIrcSettings(odd).text), odd);
    IrcDialogValues defaults;
    defaults.port = L"6697";
    EXPECT_EQ(ParseIrcSettings("junk\r\nport=6697\r\n"), defaults);
}

// Every field is bounded, in the dialog and in the settings file, and the
// file is read no further than a settings file goes; a byte-order mark
// before the first setting is no part of its name.
TEST(IrcScroll, SettingsAreBoundedAndMayStartWithAByteOrderMark) {
    const std::wstring longest(kMostIrcFieldBytes, L'n');
    IrcDialogValues values{L"irc.example.net", L"6667", longest, L"#ascii", L"", false, true, L""};
    EXPECT_EQ(CheckIrcDialogValues(values), L"");
    values.nick += L'n';
    EXPECT_EQ(CheckIrcDialogValues(values),
              L"The nickname is longer than the 255 bytes a setting may hold.");
    values.nick = L"artist";
    values.channel = L"#" + std::wstring(kMostIrcFieldBytes / 2 + 1, L'\u00e4');  // 2 bytes each
    EXPECT_EQ(CheckIrcDialogValues(values),
              L"The channel's name is longer than the 255 bytes a setting may hold.");

    const ScratchFolder folder;
    struct Case {
        const wchar_t* name;
        std::string text;
        IrcDialogValues expected;
        std::wstring problem;  // the sentence's middle, or empty for none
    };
    const IrcDialogValues kept{L"irc.example.net", L"7000", L"", L"", L"", false, true, L""};
    const Case cases[] = {
        {L"bom.txt", "\xEF\xBB\xBFserver=irc.example.net\r\nport=7000\r\n", kept, L""},
        {L"huge-nick.txt",
         "server=irc.example.net\r\nport=7000\r\nnick=" + std::string(50u << 20, 'n') +
             "\r\nchannel=#ascii\r\n",
         kept,
         L"the nickname is longer than the 255 bytes a setting may hold; and the file is "
         L"larger than the 4 KB a settings file may have, so only its start was read"},
        {L"long-key.txt",
         "server=irc.example.net\r\nport=7000\r\nkey=" + std::string(256, 'k') +
             "\r\nchannel=" + std::string(300, 'c') + "\r\n",
         kept, L"the key and the channel are longer than the 255 bytes a setting may hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        const std::wstring path = folder.File(c.name);
        WriteBytes(path, c.text);
        const auto [settings, problem] = ReadIrcSettings(path);
        EXPECT_EQ(settings, c.expected);
        if (c.problem.empty()) {
            EXPECT_EQ(problem, L"");
        } else {
            EXPECT_EQ(problem, L"Some of the IRC settings in " + path + L" were left out: " +
                                   c.problem + L". Enter them again in the dialog.");
        }
    }
}

// TLS settings: a file from before TLS keeps plain text on 6667 (and only
// there); a fingerprint must be a SHA-256 and needs TLS.
TEST(IrcScroll, TlsSettingsAreCheckedAndRemembered) {
    EXPECT_TRUE(IrcDialogValues{}.tls);
    EXPECT_FALSE(ParseIrcSettings("server=irc.example.net\r\nport=6667\r\n").tls);
    EXPECT_TRUE(ParseIrcSettings("server=irc.example.net\r\nport=6697\r\n").tls);
    EXPECT_TRUE(ParseIrcSettings("port=6667\r\ntls=on\r\n").tls);
    IrcDialogValues pinned{L"irc.example.net",
                           L"6697",
                           L"artist",
                           L"#ascii",
                           L"",
                           false,
                           true,
                           std::wstring(32, L'a') + L":" + std::wstring(32, L'B')};
    EXPECT_EQ(CheckIrcDialogValues(pinned), L"");
    EXPECT_EQ(ParseIrcSettings(FormatIrcSettings(pinned).text), pinned);
    IrcDialogValues plain = pinned;
    plain.tls = false;
    EXPECT_NE(CheckIrcDialogValues(plain), L"");  // a fingerprint without TLS
    EXPECT_EQ(ParseIrcSettings(FormatIrcSettings(plain).text), plain);
    for (const wchar_t* bad : {L"abc", L"zz", L"\u00e9"}) {
        IrcDialogValues values = pinned;
        values.fingerprint = bad;
        EXPECT_NE(CheckIrcDialogValues(values), L"") << bad;
    }
}

// The password is kept only when asked for, and then only encrypted for the
// user: neither its UTF-8 nor its UTF-16 bytes are in the file, and it reads
// back; unchecking Remember drops it, and a blob that does not decrypt here
// is read as no password.
TEST(IrcScroll, APasswordIsKeptOnlyEncryptedAndOnlyWhenAsked) {
    IrcDialogValues values{
        L"irc.example.net", L"6697",           L"artist", L"#ascii", L"", false, true, L"",
        L"artacct",         L"s\u00e9same-42", true};
    EXPECT_EQ(CheckIrcDialogValues(values), L"");
    const auto [kept, what] = FormatIrcSettings(values);
    const bool leftOut = what == IrcSettingsKept::kPasswordLeftOut;
    EXPECT_FALSE(leftOut);
    EXPECT_NE(kept.find("account=artacct\r\n"), std::string::npos) << kept;
    EXPECT_NE(kept.find("password-dpapi="), std::string::npos) << kept;
    const std::wstring wide = L"s\u00e9same-42";
    for (const std::string& plain :
         {std::string("s\xC3\xA9same-42"), std::string("same-42"),
          std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)}) {
        EXPECT_EQ(kept.find(plain), std::string::npos) << kept;
    }
    EXPECT_EQ(ParseIrcSettings(kept), values);

    IrcDialogValues forgotten = values;
    forgotten.rememberPassword = false;
    const std::string text = FormatIrcSettings(forgotten).text;
    EXPECT_EQ(text.find("password"), std::string::npos) << text;
    forgotten.password.clear();
    EXPECT_EQ(ParseIrcSettings(text), forgotten);

    const IrcDialogValues foreign = ParseIrcSettings("account=artacct\r\npassword-dpapi=AQID\r\n");
    EXPECT_EQ(foreign.password, L"");
    EXPECT_EQ(foreign.account, L"artacct");

    struct Case {
        const wchar_t* account;
        const wchar_t* password;
    };
    for (const Case& c : {Case{L"artacct", L""}, Case{L"", L"sesame"}, Case{L"art acct", L"x"}}) {
        IrcDialogValues bad = values;
        bad.account = c.account;
        bad.password = c.password;
        EXPECT_NE(CheckIrcDialogValues(bad), L"") << c.account << L"/" << c.password;
    }
}

std::wstring gRefusal;  // the text of the failure's message box

void CALLBACK NoteRefusal(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND box = ::FindWindowW(L"#32770", kIrcDialogTitle);
    if (!box || !::IsWindowVisible(box)) return;
    ::KillTimer(nullptr, timer);
    std::wstring text(1024, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetDlgItemTextW(box, 0xFFFF, text.data(), static_cast<int>(text.size()))));
    gRefusal = text;
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// The dialog's login: with the right password and Remember ticked the art
// goes out under the account and the file holds the password encrypted
// only; a wrong one is refused with the server's reason, nothing reaches
// the channel (the observer checks), and unticking Remember drops the
// stored password.
TEST(IrcScroll, TheDialogLogsInAndRemembersThePasswordEncrypted) {
    ASSERT_FALSE(Env("QV_IRC_SASL_PORT").empty()) << "run through tests/irc/program_scroll_test.py";
    ShownEditor shown;
    EditorWindow& editor = shown.editor;
    SetBoxText(editor.Text1(), "  /\\_/\\\r\n ( o.o )\r\n\r\n  > ^ <  \xAF\xAF\x95");
    gPlainPort = Env("QV_IRC_SASL_PORT");
    gAccount = Env("QV_IRC_SASL_ACCOUNT");
    gPassword = Env("QV_IRC_SASL_PASSWORD");
    gRemember = true;
    gRefusal.clear();
    ScrollWatched(editor, Env("QV_IRC_SASL_CHANNEL"), NoteRefusal, 50);
    EXPECT_EQ(gRefusal, L"");
    const std::string password(gPassword.begin(), gPassword.end());
    std::string file = ReadBytes(IrcSettingsPath());
    EXPECT_NE(file.find("password-dpapi="), std::string::npos) << file;
    EXPECT_EQ(file.find(password), std::string::npos) << file;
    IrcDialogValues remembered = LoadIrcSettings().values;
    EXPECT_EQ(remembered.account, gAccount);
    EXPECT_EQ(remembered.password, gPassword);
    EXPECT_TRUE(remembered.rememberPassword);

    gPassword = L"not-" + gPassword;
    gRemember = false;
    ScrollWatched(editor, Env("QV_IRC_SASL_CHANNEL"), NoteRefusal, 50);
    EXPECT_NE(gRefusal.find(L"the server refused the login for account " + gAccount),
              std::wstring::npos)
        << gRefusal;
    EXPECT_EQ(gRefusal.find(gPassword), std::wstring::npos) << gRefusal;
    file = ReadBytes(IrcSettingsPath());
    EXPECT_EQ(file.find("password"), std::string::npos) << file;
    remembered = LoadIrcSettings().values;
    EXPECT_EQ(remembered.password, L"");
    EXPECT_FALSE(remembered.rememberPassword);
    gPlainPort.clear();
    gAccount.clear();
    gPassword.clear();
}

}  // namespace
}  // namespace qv::test
