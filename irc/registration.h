// Registration with an IRC server, without I/O: capability negotiation
// (CAP LS 302, CAP REQ, CAP END), the SASL login when the settings hold one,
// and other nicknames when ours is taken. Each call answers with a Step and
// leaves the lines to send in TakeOutput(); the session joins once welcomed.
//
//   Registration r("artist", Login::None, "", "");
//   r.Start();  send(r.TakeOutput());
//   const Registration::Step step = r.OnCap(message);  send(r.TakeOutput());
//   if (!step.failure.empty()) ...  // the login was refused, or no nick left
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "irc/irc_message.h"

namespace qv::irc {

// How the session logs in to an account during registration (SASL).
enum class Login {
    None,
    Plain,     // account and password
    External,  // the client certificate the connection presented
};

class Registration {
public:
    // What came of a message from the server.
    struct Step {
        bool progress = false;  // a step forward: the silence clock starts again
        std::string failure;    // not empty: registration cannot go on
        bool quit = false;      // with a failure: QUIT was sent (a refused login)
    };

    // `account` and `password` for Login::Plain (the account is named in
    // messages, the password never).
    Registration(std::string nick, irc::Login login, std::string account, std::string password);

    // Asks for the capabilities and registers the nickname.
    void Start();
    // The lines to send, each ended by CR LF, handed over once.
    [[nodiscard]] std::string TakeOutput() { return std::exchange(output_, std::string()); }

    Step OnCap(const Message& m);
    Step OnAuthenticate();
    // 900 to 908: the login's numerics.
    Step OnLoginNumeric(const Message& m, int numeric);
    // 421 for CAP: a server that knows no capabilities.
    Step OnNoCapabilities();
    // 410: a CAP subcommand the server does not know.
    Step OnUnknownSubcommand();
    // 001: ends the negotiation and notes the nickname the server gave us.
    Step OnWelcome(const Message& m);
    // 005: the server's features (NICKLEN).
    void OnFeatures(const Message& m);
    // 433 or 437 while registering: the next variant of the nickname.
    Step RetryNick();
    // NICK from the server: ours changed.
    void OnNick(const Message& m);

    const std::string& Nick() const { return nick_; }
    const std::string& NickNote() const { return nickNote_; }
    // The nickname asked for was in use, so the server knows us by another.
    bool NickTaken() const { return nickTries_ > 0; }
    bool Enabled(std::string_view capability) const;
    const std::string& Account() const { return account_; }

private:
    enum class Caps { Listing, Requesting, Authenticating, Done };
    void Send(std::string_view line);
    Step RequestCapabilities();
    Step AfterCapabilities();
    void SendLogin();
    void EndCapabilities();
    Step RefuseLogin(std::string message);
    bool Offered(std::string_view capability) const;

    std::string wantedNick_;
    irc::Login login_;
    std::string loginAccount_;
    std::string password_;
    std::string output_;

    std::string nick_;
    int nickTries_ = 0;
    std::size_t nickLength_ = 0;  // the server's NICKLEN, 0 while unknown
    std::string nickNote_;

    Caps caps_ = Caps::Listing;
    std::vector<std::pair<std::string, std::string>> offered_;  // name, value
    std::vector<std::string> requested_;                        // names in our CAP REQ
    std::vector<std::string> enabled_;
    bool loginSent_ = false;
    bool loggedIn_ = false;
    std::string account_;
};

}  // namespace qv::irc
