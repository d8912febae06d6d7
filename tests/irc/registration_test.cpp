/*
 * Drives a Registration through scripted server lines. Register calls Start, checks the opening
 * burst, sends each parsed line to the handler its command or numeric selects, and collects
 * whatever the registration queued after each line. The tests then check the bytes sent, the last
 * Step's failure and quit flag, the enabled capabilities and the account name. A separate test
 * covers nickname retries that respect the NICKLEN a 005 reply gives.
 */
#include "irc/registration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "irc/base64.h"

namespace qv::irc {
namespace {

// Start queues exactly these bytes. Register checks them before any server line is fed, so
// Exchange::sent holds only what comes after them.
constexpr std::string_view kOpening =
    "CAP LS 302\r\nNICK artist\r\nUSER quillet 0 * :Quillet Vuvod\r\n";

// The server's lines one by one; what registration sent after the opening
// lines, and how the last step ended.
struct Exchange {
    // TakeOutput gathered after every heard line, in order.
    std::string sent;
    // The Step from the last line that reached a handler. A line no route matches leaves it as it
    // was.
    Registration::Step last;
};

// Routing: CAP goes to OnCap, AUTHENTICATE to OnAuthenticate, numerics 900 and up to
// OnLoginNumeric, 421 (the reply to an unknown CAP) to OnNoCapabilities, and 001 to OnWelcome. Any
// other line is skipped, but its output is still taken.
Exchange Register(Registration& registration, const std::vector<std::string>& heard) {
    registration.Start();
    EXPECT_EQ(registration.TakeOutput(), kOpening);
    Exchange exchange;
    for (const std::string& line : heard) {
        const Message m = ParseMessage(line);
        const int numeric = m.Numeric();
        if (m.command == "CAP") {
            exchange.last = registration.OnCap(m);
        } else if (m.command == "AUTHENTICATE") {
            exchange.last = registration.OnAuthenticate();
        } else if (numeric >= 900) {
            exchange.last = registration.OnLoginNumeric(m, numeric);
        } else if (numeric == 421) {
            exchange.last = registration.OnNoCapabilities();
        } else if (numeric == 1) {
            exchange.last = registration.OnWelcome(m);
        }
        // Output is taken after every line, including lines no handler saw, so nothing queued is
        // missed.
        exchange.sent += registration.TakeOutput();
    }
    return exchange;
}

// Each case is a login choice, the lines the server says, and the exact bytes expected back. It
// also gives a failure substring or none, and the capabilities that must end up enabled.
TEST(IrcRegistration, NegotiatesAndLogsInOrSaysWhyNot) {
    struct Case {
        const char* what;
        Login login;
        std::vector<std::string> heard;
        std::string sent;
        std::string failure;  // a part of it; empty: none
        std::vector<std::string> enabled;
    };
    // The SASL PLAIN payload is authorization name, NUL, account, NUL, password. The explicit
    // length 14 (3+1+3+1+6) keeps the embedded NULs, which the C-string constructor would stop at.
    const std::string plain = Base64Encode(std::string("art\0art\0secret", 14));
    // In the second case, the LS line with "*" is continued by the next LS line. Only
    // echo-message, labeled-response and batch are requested: multi-prefix is offered but not
    // asked for, and neither is sasl, because no login is wanted.
    const Case cases[] = {
        {"a server without CAP", Login::None, {":irc.test 421 * CAP :Unknown command"}, "", "", {}},
        {"capabilities, those it uses asked for",
         Login::None,
         {":irc.test CAP * LS * :multi-prefix sasl=PLAIN echo-message",
          ":irc.test CAP * LS :batch labeled-response",
          ":irc.test CAP * ACK :echo-message labeled-response batch", ":irc.test 001 artist :Hi"},
         "CAP REQ :echo-message labeled-response batch\r\nCAP END\r\n",
         "",
         {"echo-message", "labeled-response", "batch"}},
        {"a PLAIN login",
         Login::Plain,
         {":irc.test CAP * LS :sasl=PLAIN,EXTERNAL", ":irc.test CAP * ACK :sasl", "AUTHENTICATE +",
          ":irc.test 900 artist artist!q@h art :You are now logged in as art",
          ":irc.test 903 artist :SASL authentication successful", ":irc.test 001 artist :Hi"},
         "CAP REQ :sasl\r\nAUTHENTICATE PLAIN\r\nAUTHENTICATE " + plain + "\r\nCAP END\r\n",
         "",
         {"sasl"}},
        {"a login the server does not offer",
         Login::Plain,
         {":irc.test CAP * LS :sasl=EXTERNAL"},
         "",
         "does not offer the SASL login PLAIN (it offers EXTERNAL)",
         {}},
        {"a wrong password",
         Login::Plain,
         {":irc.test CAP * LS :sasl", ":irc.test CAP * ACK :sasl", "AUTHENTICATE +",
          ":irc.test 904 artist :SASL authentication failed"},
         "CAP REQ :sasl\r\nAUTHENTICATE PLAIN\r\nAUTHENTICATE " + plain + "\r\n",
         "the account name or the password is wrong",
         {"sasl"}},
        {"a login and a server without CAP",
         Login::Plain,
         {":irc.test 001 artist :Hi"},
         "",
         "the server offers no SASL login",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The account "art" and password "secret" here are the values the plain payload above
        // encodes.
        Registration registration("artist", c.login, "art", "secret");
        const Exchange exchange = Register(registration, c.heard);
        EXPECT_EQ(exchange.sent, c.sent);
        if (c.failure.empty()) {
            EXPECT_EQ(exchange.last.failure, "");
        } else {
            // The failure is matched as a substring, so the full message may carry more context,
            // such as the mechanisms offered.
            EXPECT_NE(exchange.last.failure.find(c.failure), std::string::npos)
                << exchange.last.failure;
            // A refused login leaves the server at once.
            EXPECT_TRUE(exchange.last.quit);
        }
        for (const std::string& capability : c.enabled)
            EXPECT_TRUE(registration.Enabled(capability));
        // The account is "art" only when a login was asked for and nothing failed. With no login,
        // or after any failure, it is empty.
        EXPECT_EQ(registration.Account(), c.failure.empty() && c.login != Login::None ? "art" : "");
    }
}

// NICKLEN=6 leaves no room to append a digit to the six-letter "artist", so the variant replaces
// its last letter: "artis" plus "2".
TEST(IrcRegistration, TriesVariantsOfATakenNickThatFitTheServer) {
    Registration registration("artist", Login::None, "", "");
    registration.Start();
    (void)registration.TakeOutput();
    registration.OnFeatures(ParseMessage(":irc.test 005 artist NICKLEN=6 :are supported"));
    const Registration::Step step = registration.RetryNick();
    EXPECT_TRUE(step.progress);
    EXPECT_EQ(registration.TakeOutput(), "NICK artis2\r\n");
    // After the welcome, Nick() reports the variant, and NickNote names both the taken nickname
    // and the one in use.
    registration.OnWelcome(ParseMessage(":irc.test 001 artis2 :Hi"));
    EXPECT_EQ(registration.Nick(), "artis2");
    EXPECT_EQ(registration.NickNote(), "the nickname artist is in use; scrolling as artis2");

    // Without a 005 reply, nine retries use up eight variants. The ninth call fails, but with quit
    // false, unlike a refused login.
    Registration taken("artist", Login::None, "", "");
    Registration::Step last;
    for (int i = 0; i < 9; ++i) last = taken.RetryNick();
    EXPECT_EQ(last.failure, "the nickname artist and 8 variants of it are in use");
    EXPECT_FALSE(last.quit);
}

}  // namespace
}  // namespace qv::irc
