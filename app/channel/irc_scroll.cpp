#include "app/channel/irc_scroll.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "app/channel/irc_dialog.h"
#include "app/channel/irc_settings.h"
#include "chat/chat_lines.h"
#include "winui/art_codec.h"
#include "winui/pause.h"

namespace qv {

namespace {

constexpr std::size_t kFrameHeader = 2;
constexpr std::size_t kFrameClosing = 2;

// The chat scroll's header and closing lines, without their font prefix.
irc::ScrollFrame ChatFrame() {
    const auto text = [](const std::string& chatLine) {
        return chatLine.substr(kChatFontPrefix.size());
    };
    irc::ScrollFrame frame;
    for (const std::string& line : ScrollHeaderLines()) frame.header.push_back(text(line));
    for (const std::string& line : ScrollClosingLines()) frame.closing.push_back(text(line));
    return frame;
}

net::LinkSettings LinkSettingsFrom(const IrcDialogValues& values) {
    net::LinkSettings settings;
    settings.host = Utf8FromWide(values.server);
    settings.port = static_cast<std::uint16_t>(std::stoi(values.port));
    settings.nick = Utf8FromWide(values.nick);
    settings.channel = Utf8FromWide(values.channel);
    settings.key = Utf8FromWide(values.key);
    settings.encoding = values.windows1252 ? irc::Encoding::Windows1252 : irc::Encoding::Utf8;
    return settings;
}

// Where a message of the scroll comes from, for the user.
std::wstring Where(std::size_t index, std::size_t total) {
    if (index < kFrameHeader) return L"header line " + std::to_wstring(index + 1);
    if (index + kFrameClosing >= total) {
        return L"closing line " + std::to_wstring(index + kFrameClosing + 1 - total);
    }
    return L"art line " + std::to_wstring(index + 1 - kFrameHeader);
}

void Tell(HWND owner, const std::wstring& message, UINT icon) {
    ::MessageBoxW(owner, message.c_str(), kIrcDialogTitle, MB_OK | icon);
}

}  // namespace

IrcScrolls::IrcScrolls(HINSTANCE instance)
    : instance_(instance),
      changed_(::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      link_([event = changed_.get()] { ::SetEvent(event); }) {}

IrcScrolls::~IrcScrolls() = default;

bool IrcScrolls::Ask(HWND owner) {
    std::wstring problem;
    const IrcDialogValues start = values_ ? *values_ : LoadIrcSettings(problem);
    if (!problem.empty()) Tell(owner, problem, MB_ICONWARNING);
    const std::optional<IrcDialogValues> values = AskIrcDialogValues(instance_, owner, start);
    if (!values) return false;
    values_ = values;
    if (const FileResult<Written> saved = SaveIrcSettings(*values); !saved) {
        Tell(owner,
             L"The settings could not be remembered in " + IrcSettingsPath() + L": " +
                 saved.Error().Sentence(),
             MB_ICONWARNING);
    }
    return true;
}

void IrcScrolls::Scroll(HWND owner, const std::function<std::string()>& readArt, ScrollRun& run) {
    if (running_ || !values_ || run.Stopping()) return;
    const IrcDialogValues values = *values_;
    const std::string art = readArt ? readArt() : std::string();
    if (!link_.StartScroll(LinkSettingsFrom(values), art, ChatFrame())) return;
    running_ = true;

    bool asked = false;
    bool stopSent = false;
    bool artRead = false;
    std::size_t shown = 0;
    net::LinkStatus status;
    for (;;) {
        const HANDLE event = changed_.get();
        ::MsgWaitForMultipleObjects(1, &event, FALSE, 250, QS_ALLINPUT);
        DoEvents();
        status = link_.status();
        if (!stopSent && run.Stopping()) {
            stopSent = true;
            link_.Stop();
        }
        using S = net::LinkStatus::State;
        if (status.state == S::Done || status.state == S::Failed) break;
        if (status.state == S::Asking && !asked) {
            asked = true;
            std::wstring message = L"These lines are longer than the server passes on (" +
                                   std::to_wstring(irc::kMaxRelayedLine) +
                                   L" bytes with the sender's name and the channel):\n\n";
            for (const irc::LongLine& line : status.longLines) {
                message += Where(line.index, status.total) + L": " + std::to_wstring(line.excess) +
                           L" bytes too long\n";
            }
            message += L"\nSend them anyway, cut at the limit? No sends nothing.";
            const int answer =
                ::MessageBoxW(owner, message.c_str(), kIrcDialogTitle, MB_YESNO | MB_ICONQUESTION);
            link_.AnswerLongLines(answer == IDYES);
            continue;
        }
        if (status.state == S::Scrolling && status.total >= kFrameHeader + kFrameClosing) {
            const std::size_t artLines = status.total - kFrameHeader - kFrameClosing;
            if (!artRead) {
                artRead = true;
                run.ArtRead(artLines);
            }
            const std::size_t done = status.accepted <= kFrameHeader
                                         ? 0
                                         : std::min(status.accepted - kFrameHeader, artLines);
            // After a stop the closing lines follow the art at once; they
            // are not art lines.
            if (!stopSent)
                for (; shown < done; ++shown) run.LineSent();
        }
    }
    running_ = false;
    if (status.state == net::LinkStatus::State::Failed) {
        const std::wstring why = L"The scroll to " + values.channel + L" on " + values.server +
                                 L" ended: " + WideFromUtf8(status.failure) + L".";
        run.Abandon(ArtFromWide(why));
        Tell(owner, why, MB_ICONERROR);
    }
}

}  // namespace qv
