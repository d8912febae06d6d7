/*
 * Runs the IRC command: Ask shows the dialog, filled with the values confirmed earlier in this run
 * or else those loaded from the settings file, and saves the answer. Scroll turns those values
 * into link settings, starts the link, then loops, processing window events until the link reports
 * Done or Failed. The link's callback, set in the constructor, posts a registered message to
 * whichever window notified_ holds, and that message wakes the loop's wait. Between status reads
 * the loop passes a stop request on once, asks the user once about control bytes or overlong
 * lines, and reports progress to the ScrollRun.
 */
#include "app/channel/irc_scroll.h"

#include <optional>
#include <string_view>

#include "app/channel/irc_dialog.h"
#include "app/channel/irc_settings.h"
#include "winui/art_codec.h"
#include "winui/pause.h"

namespace qv {

namespace {

// Posted to the window that runs a scroll whenever the link's status has
// changed; the window's own procedure ignores it, the scroll's wait wakes.
UINT LinkChangedMessage() {
    // The function-local static registers the message on the first call and returns the same id
    // afterwards; its initialisation is thread-safe, which matters because the link's callback
    // calls this from the link's own thread.
    static const UINT message = ::RegisterWindowMessageW(L"Quillet Vuvod IRC link changed");
    return message;
}

// Sleeps until a window event arrives (one already waiting included).
void WaitForEvents() {
    ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

// Converts the dialog's wide strings into the link's UTF-8 settings. The fingerprint is passed
// only with TLS on, and a PLAIN login is set up only when an account is given; with an empty
// account a typed password is not passed at all.
net::LinkSettings LinkSettingsFrom(const IrcDialogValues& values) {
    net::LinkSettings settings;
    settings.host = Utf8FromWide(values.server);
    // Precondition: the port text holds a number that fits in 16 bits; std::stoi throws on text
    // that does not start with one.
    settings.port = static_cast<std::uint16_t>(std::stoi(values.port));
    settings.session.nick = Utf8FromWide(values.nick);
    settings.session.channel = Utf8FromWide(values.channel);
    settings.session.key = Utf8FromWide(values.key);
    settings.encoding = values.windows1252 ? irc::Encoding::Windows1252 : irc::Encoding::Utf8;
    settings.tls.enabled = values.tls;
    if (values.tls) settings.tls.fingerprint = Utf8FromWide(values.fingerprint);
    if (!values.account.empty()) {
        settings.session.login = irc::Login::Plain;
        settings.session.account = Utf8FromWide(values.account);
        settings.session.password = Utf8FromWide(values.password);
    }
    return settings;
}

// A one-button box titled like the dialog; `icon` picks its warning, error or other icon.
void Tell(HWND owner, const std::wstring& message, UINT icon) {
    ::MessageBoxW(owner, message.c_str(), kIrcDialogTitle, MB_OK | icon);
}

}  // namespace

// The callback only reads notified_, atomically because it runs on the link's thread, and posts to
// it; while notified_ is null, with no scroll waiting, it does nothing.
IrcScrolls::IrcScrolls(HINSTANCE instance)
    : instance_(instance), link_([this] {
          if (const HWND window = notified_.load())
              ::PostMessageW(window, LinkChangedMessage(), 0, 0);
      }) {}

// notified_ is cleared before Close, so a status change during the close posts to no window.
IrcScrolls::~IrcScrolls() {
    notified_ = nullptr;
    link_.Close();
}

bool IrcScrolls::Ask(HWND owner) {
    // Once a dialog answer has been confirmed, the in-memory values are used and the file is not
    // read again, so there is no problem to report then.
    const IrcSettingsRead start = values_ ? IrcSettingsRead{*values_, {}} : LoadIrcSettings();
    if (!start.problem.empty()) Tell(owner, start.problem, MB_ICONWARNING);
    const std::optional<IrcDialogValues> values =
        AskIrcDialogValues(instance_, owner, start.values);
    if (!values) return false;
    // The values are kept for Scroll even when saving fails below, and true is returned either
    // way.
    values_ = values;
    if (const FileResult<IrcSettingsKept> saved = SaveIrcSettings(*values); !saved) {
        Tell(owner,
             L"The settings could not be remembered in " + IrcSettingsPath() + L": " +
                 saved.Error().Sentence(),
             MB_ICONWARNING);
    } else if (*saved == IrcSettingsKept::kPasswordLeftOut) {
        Tell(owner,
             L"The password could not be encrypted for your account, so it was not remembered "
             L"(the other settings were). It is still used for this connection.",
             MB_ICONWARNING);
    }
    return true;
}

void IrcScrolls::Scroll(HWND owner, const std::function<std::string()>& readArt, ScrollRun& run) {
    // Nothing happens while a scroll is already running (the loop below processes window events,
    // so this command can be reached again from within it), before Ask has been confirmed once, or
    // when the run is already stopping.
    if (running_ || !values_ || run.Stopping()) return;
    // A copy, because Ask, reachable through the event processing below, could replace values_
    // while this scroll runs.
    const IrcDialogValues values = *values_;
    const std::string art = readArt ? readArt() : std::string();
    const irc::ScrollFrame frame = irc::IrcScrollFrame();
    // Set before the link starts, so a status change posted at once still wakes the wait.
    notified_ = owner;
    if (!link_.StartScroll(LinkSettingsFrom(values), art, frame)) return;
    running_ = true;

    // asked keeps the question to one per scroll; stopSent sends Stop once, however long the link
    // then takes to end.
    bool asked = false;
    bool stopSent = false;
    net::LinkStatus status = link_.Status();
    using S = net::LinkStatus::State;
    // Each pass handles the status last read, then sleeps until a window event or the link's
    // posted message arrives, processes the waiting events and reads the status again.
    while (status.state != S::Done && status.state != S::Failed) {
        if (!stopSent && run.Stopping()) {
            stopSent = true;
            link_.Stop();
        }
        // While Asking, the link waits for AnswerLongLines. The message lists the control bytes
        // and the overlong lines, then asks one question worded for the lists that are non-empty;
        // with both it reads "Send them anyway, cut at the limit, and the control bytes shown as
        // ^A and so on?".
        if (status.state == S::Asking && !asked) {
            asked = true;
            std::wstring message;
            if (!status.controlBytes.empty()) {
                message +=
                    L"The art holds control bytes that IRC does not show as text (01 "
                    L"would reach everyone in the channel as a request):\n\n";
                for (const irc::ControlByte& found : status.controlBytes)
                    message += L"art " + WideFromUtf8(irc::DescribeControlByte(found)) + L"\n";
                message += L"\n";
            }
            if (!status.longLines.empty()) {
                message += L"These lines are longer than the server passes on (" +
                           std::to_wstring(irc::kMaxRelayedLine) +
                           L" bytes with the sender's name and the channel):\n\n";
                for (const irc::LongLine& line : status.longLines) {
                    message += WideFromUtf8(irc::DescribeMessage(line.index,
                                                                 status.progress.Lines(), frame)) +
                               L": " + std::to_wstring(line.excess) + L" bytes too long\n";
                }
                message += L"\n";
            }
            message += status.longLines.empty() ? L"Send the art anyway" : L"Send them anyway";
            if (!status.longLines.empty()) message += L", cut at the limit";
            if (!status.controlBytes.empty())
                message += status.longLines.empty()
                               ? L", with the control bytes shown as ^A and so on"
                               : L", and the control bytes shown as ^A and so on";
            message += L"? No sends nothing.";
            const int answer =
                ::MessageBoxW(owner, message.c_str(), kIrcDialogTitle, MB_YESNO | MB_ICONQUESTION);
            // Only Yes lets the link send; No gives false, and then no line is sent.
            link_.AnswerLongLines(answer == IDYES);
        }
        // While connected under a substitute nick because the asked one is taken, the run is given
        // the nick in use and the asked one on every pass.
        if (status.connected && status.nickTaken && !status.nick.empty())
            run.Note(
                ArtFromWide(L"as " + WideFromUtf8(status.nick) + L" (" + values.nick + L" taken)"));
        // Progress is counted only while lines are going out.
        if (status.state == S::Scrolling) run.Count(status.progress);
        WaitForEvents();
        DoEvents();
        status = link_.Status();
    }
    // The wait is over: the link no longer posts to the window, and a new scroll may start.
    notified_ = nullptr;
    running_ = false;
    // On failure the reason both ends the run and is shown in a box; otherwise the final progress
    // is counted once more, so the run sees the last lines the server took.
    if (status.state == S::Failed) {
        const std::wstring why = L"The scroll to " + values.channel + L" on " + values.server +
                                 L" ended: " + WideFromUtf8(status.failure) + L".";
        run.Abandon(ArtFromWide(why));
        Tell(owner, why, MB_ICONERROR);
    } else {
        run.Count(status.progress);
    }
}

}  // namespace qv
