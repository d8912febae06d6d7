/*
 * The POSIX side of the platform layer: a SIGINT or SIGTERM handler installed by CatchInterrupt
 * sets one atomic flag, which Interrupted() reports and AskPassword's read loop checks. Arguments,
 * the environment and files pass through as bytes, since UTF-8 is taken as the native encoding.
 * The password prompt uses the controlling terminal directly, so standard input stays free for the
 * art.
 */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "irc_tool/platform.h"

namespace qv::scroll_tool {

namespace {

// Set only by the signal handler and never cleared here, so an interrupt stays visible for the
// rest of the run.
std::atomic<bool> gInterrupted{false};

extern "C" void OnInterrupt(int) {
    gInterrupted = true;
}

}  // namespace

bool Interrupted() {
    return gInterrupted.load();
}

const std::string_view kClientCertHelp =
    "one PEM file\n"
    "                        holding the certificate and its private key\n";

void CatchInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a wait ends at once
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
bool StandardErrorIsTerminal() {
    return isatty(2) != 0;
}

// The arguments as the system gives them: UTF-8 in any usual locale.
bool ReadArguments(int argc, char** argv, std::vector<std::string>& arguments) {
    arguments.assign(argv, argv + argc);
    return true;
}

void WriteStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

bool PasswordFromEnvironment(const char* name, std::string& password) {
    const char* given = std::getenv(name);
    if (!given || !*given) return false;
    password = given;
    return true;
}

std::ifstream OpenFile(const std::string& file) {
    return std::ifstream(file, std::ios::binary);
}

// POSIX streams do no line-end translation, so there is nothing to switch.
void StandardInputAsBytes() {}

bool AskPassword(const std::string& account, std::string& password) {
    // Fails, and so returns false, when the process has no controlling terminal; O_NOCTTY keeps
    // this open from making one.
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return false;
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) {
        close(tty);
        return false;
    }
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ICANON;
    // Echo off and earlier typing dropped before the prompt shows: what is
    // typed once it shows is the password, not discarded with the typeahead.
    tcsetattr(tty, TCSAFLUSH, &quiet);
    const std::string prompt = "Password for " + account + ": ";
    (void)!write(tty, prompt.data(), prompt.size());
    bool ok = true;
    for (;;) {
        char c = 0;
        const ssize_t got = read(tty, &c, 1);
        // A read cut short by some other signal is retried; after our own handler has run it is
        // not, so Ctrl+C ends the wait.
        if (got < 0 && errno == EINTR && !gInterrupted) continue;
        if (got <= 0 || gInterrupted) {
            // Only end of input without an interrupt counts as success: Ctrl+D at the prompt
            // returns true with what was typed so far, while a read error or Ctrl+C returns false.
            ok = got == 0 && !gInterrupted;
            break;
        }
        if (c == '\n' || c == '\r') break;
        password += c;
    }
    // Runs on every exit from the loop, so echo always comes back.
    tcsetattr(tty, TCSAFLUSH, &saved);
    (void)!write(tty, "\n", 1);
    close(tty);
    return ok;
}

}  // namespace qv::scroll_tool
