#include "irc/registration.h"

#include <algorithm>
#include <utility>

#include "irc/base64.h"
#include "irc/irc_text.h"

namespace qv::irc {

namespace {

constexpr int kNickTries = 9;
// A SASL payload goes in base64 pieces of this many bytes.
constexpr std::size_t kLoginPiece = 400;
// The capabilities the session can use; no other is kept from the list.
constexpr std::string_view kUsable[] = {"sasl", "echo-message", "labeled-response", "batch"};

// The words of a space-separated list, empty ones skipped.
std::vector<std::string_view> Words(std::string_view list) {
    std::vector<std::string_view> words;
    while (!list.empty()) {
        const std::size_t space = list.find(' ');
        const std::string_view word = list.substr(0, space);
        if (!word.empty()) words.push_back(word);
        if (space == std::string_view::npos) break;
        list.remove_prefix(space + 1);
    }
    return words;
}

bool InCommaList(std::string_view list, std::string_view name) {
    while (true) {
        const std::size_t comma = list.find(',');
        if (list.substr(0, comma) == name) return true;
        if (comma == std::string_view::npos) return false;
        list.remove_prefix(comma + 1);
    }
}

std::string_view MechanismName(Login login) {
    return login == Login::External ? "EXTERNAL" : "PLAIN";
}

// Why a login failed, for the SASL numerics.
std::string_view LoginReason(int numeric, Login login) {
    switch (numeric) {
        case 902:
            return "the nickname belongs to another account";
        case 904:
            return login == Login::External ? "the client certificate is not registered to it"
                                            : "the account name or the password is wrong";
        case 905:
            return "the login was too long for the server";
        case 906:
            return "the login was aborted";
        case 907:
            return "the connection is already logged in";
        case 908:
            return "the server does not offer this kind of login";
        default:
            return "the login failed";
    }
}

// A step that is progress, whatever else it is.
Registration::Step Forward(Registration::Step step) {
    step.progress = true;
    return step;
}

}  // namespace

Registration::Registration(std::string nick, irc::Login login, std::string account,
                           std::string password)
    : wantedNick_(std::move(nick)),
      login_(login),
      loginAccount_(std::move(account)),
      password_(std::move(password)),
      nick_(wantedNick_) {}

void Registration::Start() {
    // The server holds registration back from CAP LS until CAP END; one
    // that knows no CAP answers 421 or simply welcomes us.
    Send("CAP LS 302");
    Send("NICK " + nick_);
    Send("USER quillet 0 * :Quillet Vuvod");
}

void Registration::Send(std::string_view line) {
    output_.append(line);
    output_.append("\r\n");
}

Registration::Step Registration::OnCap(const Message& m) {
    // "CAP <target> <subcommand> [*] :<list>": a "*" before the list says
    // that more lines of the same reply follow.
    const std::string_view sub = m.Param(1);
    const bool more = m.params.size() >= 4 && m.params[2] == "*";
    const std::string_view list = m.params.size() >= 3 ? std::string_view(m.params.back()) : "";
    if (sub == "LS") {
        if (caps_ != Caps::Listing) return {};
        // Only the capabilities the session can use are kept, so a server
        // that lists without end holds a few names at most; and only the
        // last line of the list is progress.
        for (const std::string_view word : Words(list)) {
            const std::size_t equals = word.find('=');
            const std::string_view name = word.substr(0, equals);
            if (std::ranges::find(kUsable, name) == std::end(kUsable) || Offered(name)) continue;
            offered_.emplace_back(std::string(name), equals == std::string_view::npos
                                                         ? std::string()
                                                         : std::string(word.substr(equals + 1)));
        }
        if (!more) return Forward(RequestCapabilities());
    } else if (sub == "ACK") {
        // Only what was asked for counts; an ACK that grants none of it is
        // no answer to the request.
        bool granted = false;
        for (std::string_view word : Words(list)) {
            const bool removed = word.starts_with('-');
            while (!word.empty() && (word[0] == '-' || word[0] == '~' || word[0] == '='))
                word.remove_prefix(1);
            if (std::ranges::find(requested_, word) == requested_.end()) continue;
            granted = true;
            std::erase(enabled_, word);
            if (!removed) enabled_.emplace_back(word);
        }
        if (caps_ == Caps::Requesting && !more && granted) return Forward(AfterCapabilities());
    } else if (sub == "NAK") {
        if (caps_ == Caps::Requesting) return Forward(AfterCapabilities());
    } else if (sub == "DEL") {
        for (const std::string_view word : Words(list)) std::erase(enabled_, word);
    }
    return {};
}

bool Registration::Offered(std::string_view capability) const {
    return std::ranges::any_of(offered_, [&](const auto& c) { return c.first == capability; });
}

bool Registration::Enabled(std::string_view capability) const {
    return std::ranges::find(enabled_, capability) != enabled_.end();
}

Registration::Step Registration::RequestCapabilities() {
    const bool login = login_ != Login::None;
    if (login) {
        const auto sasl =
            std::ranges::find_if(offered_, [](const auto& c) { return c.first == "sasl"; });
        if (sasl == offered_.end()) {
            return RefuseLogin("the server offers no SASL login");
        }
        if (!sasl->second.empty() && !InCommaList(sasl->second, MechanismName(login_))) {
            return RefuseLogin("the server does not offer the SASL login " +
                               std::string(MechanismName(login_)) + " (it offers " + sasl->second +
                               ")");
        }
    }
    std::string wanted;
    const auto want = [&](std::string_view capability) {
        if (!Offered(capability)) return;
        if (!wanted.empty()) wanted += ' ';
        wanted += capability;
    };
    if (login) want("sasl");
    want("echo-message");
    // A labelled response may come as a batch, so the one goes with the other.
    if (Offered("batch")) want("labeled-response");
    want("batch");
    if (wanted.empty()) {
        EndCapabilities();
        return {};
    }
    Send("CAP REQ :" + wanted);
    for (const std::string_view name : Words(wanted)) requested_.emplace_back(name);
    caps_ = Caps::Requesting;
    return {};
}

Registration::Step Registration::AfterCapabilities() {
    if (login_ == Login::None) {
        EndCapabilities();
        return {};
    }
    if (!Enabled("sasl")) return RefuseLogin("the server refused the SASL capability");
    caps_ = Caps::Authenticating;
    Send("AUTHENTICATE " + std::string(MechanismName(login_)));
    return {};
}

Registration::Step Registration::OnAuthenticate() {
    if (caps_ != Caps::Authenticating || loginSent_) return {};
    SendLogin();
    return {.progress = true, .failure = {}, .quit = false};
}

Registration::Step Registration::OnUnknownSubcommand() {
    if (caps_ != Caps::Requesting) return {};
    return AfterCapabilities();
}

void Registration::SendLogin() {
    loginSent_ = true;
    std::string payload;
    if (login_ == Login::Plain) {
        payload = loginAccount_;
        payload += '\0';
        payload += loginAccount_;
        payload += '\0';
        payload += password_;
    }
    const std::string encoded = Base64Encode(payload);
    for (std::size_t at = 0; at < encoded.size(); at += kLoginPiece)
        Send("AUTHENTICATE " + encoded.substr(at, kLoginPiece));
    // A last piece of full length, or no payload at all, is closed by "+".
    if (encoded.size() % kLoginPiece == 0) Send("AUTHENTICATE +");
}

void Registration::EndCapabilities() {
    caps_ = Caps::Done;
    Send("CAP END");
}

Registration::Step Registration::RefuseLogin(std::string message) {
    return {.progress = false, .failure = std::move(message), .quit = true};
}

Registration::Step Registration::OnLoginNumeric(const Message& m, int numeric) {
    if (caps_ != Caps::Authenticating) return {};
    // Steps forward are progress: the first word of being logged in, and
    // the end of the login. Repeats of 900 and 901 are not.
    if (numeric == 900) {
        // "900 nick nick!user@host account :You are now logged in as account"
        const bool first = account_.empty();
        account_ = m.Param(2);
        return {.progress = first, .failure = {}, .quit = false};
    } else if (numeric == 903) {
        loggedIn_ = true;
        EndCapabilities();
        return {.progress = true, .failure = {}, .quit = false};
    } else if (numeric != 901) {
        std::string message = "the server refused the login";
        if (!loginAccount_.empty()) message += " for account " + loginAccount_;
        message.append(": ").append(LoginReason(numeric, login_));
        if (numeric == 908) message.append(" (it offers ").append(m.Param(1)).append(")");
        message.append(" (server: ").append(m.command);
        const std::string_view text =
            m.params.size() > 1 ? std::string_view(m.params.back()) : std::string_view();
        if (!text.empty()) message.append(" ").append(text);
        message.append(")");
        return RefuseLogin(std::move(message));
    }
    return {};
}

Registration::Step Registration::OnNoCapabilities() {
    // A server that knows no capabilities: registration goes on without.
    if (caps_ == Caps::Done) return {};
    if (login_ != Login::None) {
        return Forward(RefuseLogin("the server offers no SASL login"));
    }
    caps_ = Caps::Done;
    return {.progress = true, .failure = {}, .quit = false};
}

Registration::Step Registration::OnWelcome(const Message& m) {
    // Welcomed without a login: the server ignored CAP altogether.
    if (login_ != Login::None && !loggedIn_) return RefuseLogin("the server offers no SASL login");
    caps_ = Caps::Done;
    const std::string_view welcomed = m.Param(0);
    if (!welcomed.empty() && welcomed != nick_) {
        nickNote_ =
            (nickTries_ > 0 ? "the nickname " + wantedNick_ + " is in use, and " : std::string()) +
            (std::string_view(nick_).starts_with(welcomed)
                 ? "the server shortened the nickname " + nick_ + " to " + std::string(welcomed) +
                       ", the longest it allows"
                 : "the server renamed " + nick_ + " to " + std::string(welcomed));
        nick_ = welcomed;
    } else if (nickTries_ > 0) {
        nickNote_ = "the nickname " + wantedNick_ + " is in use; scrolling as " + nick_;
    }
    nickNote_ = VisibleText(nickNote_);
    return {};
}

void Registration::OnFeatures(const Message& m) {
    // "NICKLEN=9" among the server's features: variants of a nickname
    // in use are made to fit.
    for (std::size_t i = 1; i + 1 < m.params.size(); ++i) {
        const std::string_view feature = m.params[i];
        if (!feature.starts_with("NICKLEN=")) continue;
        std::size_t length = 0;
        for (const char c : feature.substr(8)) {
            if (c < '0' || c > '9' || length > 1000) break;
            length = length * 10 + static_cast<std::size_t>(c - '0');
        }
        nickLength_ = length;
    }
}

Registration::Step Registration::RetryNick() {
    if (++nickTries_ >= kNickTries) {
        return {.progress = false,
                .failure = "the nickname " + wantedNick_ + " and " +
                           std::to_string(kNickTries - 1) + " variants of it are in use",
                .quit = false};
    }
    const std::string digit = std::to_string(nickTries_ + 1);
    std::string base = wantedNick_;
    if (nickLength_ > digit.size() && base.size() + digit.size() > nickLength_)
        base.resize(nickLength_ - digit.size());
    nick_ = base + digit;
    Send("NICK " + nick_);
    return {.progress = true, .failure = {}, .quit = false};
}

void Registration::OnNick(const Message& m) {
    if (SameName(m.Nick(), nick_)) nick_ = m.Param(0);
}

}  // namespace qv::irc
