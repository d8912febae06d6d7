// libFuzzer target: the IRC session (registration, capabilities, SASL, the
// join, the paced scroll, delivery) fed arbitrary server bytes at arbitrary
// times, with the user's scrolls, stops and quits in between.
//
// The input is a script of steps separated by the byte FE. Its first byte
// picks the settings (the login, the window, a least delay) and whether the
// script is played over and over (see 3); then each step's first byte is
// its kind (its value modulo 8) and how far the clock moves before it
// ((value / 8)² tenths of a second), and the rest its bytes:
//   0-2  the bytes arrive from the server
//   3    time passes (Tick)
//   4    a scroll of the bytes as art (UTF-8, control bytes made visible)
//   5    a scroll of the bytes as art (Windows-1252, control bytes as they are)
//   6    Stop
//   7    Quit (no bytes), or the connection is lost (the bytes say why)
//
//  1. Every line the session sends ends in CR LF and holds no other CR, LF
//     or NUL.
//  2. A failed session says why, in one line of visible text.
//  3. Nothing the session holds grows without bound: played until it has
//     been fed 512 KiB (or for 300 rounds), the session holds no more than kMostHeld bytes of
//     memory at the end of each round, however the script repeats.
#include <sanitizer/allocator_interface.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "irc/irc_session.h"
#include "irc/scroll_plan.h"
#include "tests/fuzz/fuzz_check.h"

namespace qv::fuzz {
namespace {

// Twice the longest server line the session waits for (64 KiB) and the
// string's slack, and room for the rest.
constexpr std::size_t kMostHeld = std::size_t{256} << 10;
constexpr std::size_t kFedWhenRepeated = std::size_t{512} << 10;
constexpr int kMostRounds = 300;

struct Step {
    int kind = 0;
    double advance = 0;
    std::string_view bytes;
};

void CheckOutput(std::string_view out) {
    Require(out.empty() || out.ends_with("\r\n"), "what the session sends ends in CR LF");
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find("\r\n", start);
        Require(end != std::string_view::npos, "every line sent ends in CR LF");
        Require(out.substr(start, end - start).find_first_of(std::string_view("\r\n\0", 3)) ==
                    std::string_view::npos,
                "a line sent holds no other CR, LF or NUL");
        start = end + 2;
    }
}

void CheckState(const irc::Session& s) {
    if (s.Phase() != irc::Phase::Failed) return;
    Require(!s.Failure().empty(), "a failed session says why");
    Require(s.Failure().find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
            "the failure is one line of visible text");
}

// Plays the steps once; returns the bytes fed.
std::size_t Play(irc::Session& s, const std::vector<Step>& steps, double& now) {
    std::size_t fed = 0;
    for (const Step& step : steps) {
        now += step.advance;
        switch (step.kind) {
            case 0:
            case 1:
            case 2:
                s.Receive(step.bytes, now);
                fed += step.bytes.size() + 1;
                break;
            case 3:
                s.Tick(now);
                break;
            case 4:
            case 5:
                if (s.Phase() == irc::Phase::Ready) {
                    const bool utf8 = step.kind == 4;
                    irc::ScrollPlan plan = irc::PlanScroll(
                        step.bytes, utf8 ? irc::Encoding::Utf8 : irc::Encoding::Windows1252,
                        irc::IrcScrollFrame(),
                        utf8 ? irc::Controls::Visible : irc::Controls::AsTheyAre);
                    plan.CutLongLines(s.RelayOverhead());
                    s.Scroll(std::move(plan.messages), now, plan.frame);
                }
                break;
            case 6:
                s.Stop(now, step.bytes.empty());
                break;
            default:
                if (step.bytes.empty())
                    s.Quit(now, "bye");
                else
                    s.ConnectionLost(step.bytes);
                break;
        }
        CheckOutput(s.TakeOutput());
        CheckState(s);
    }
    return fed + 1;
}

void Run(std::string_view input) {
    if (input.empty()) return;
    const auto choice = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    irc::SessionSettings settings{.nick = "artist", .channel = "#art"};
    settings.login = static_cast<irc::Login>(choice % 3);
    if (settings.login == irc::Login::Plain) {
        settings.account = "artist";
        settings.password = "secret";
    }
    settings.window = 1 + (choice / 3) % 4;
    settings.minDelay = (choice / 12) % 2 == 0 ? 0 : 0.5;
    const bool repeated = choice >= 248;  // a slow run: one input in 32

    std::vector<Step> steps;
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\xFE', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view piece = input.substr(start, end - start);
        Step step;
        if (!piece.empty()) {
            const auto head = static_cast<unsigned char>(piece[0]);
            step.kind = head % 8;
            step.advance = (head / 8) * (head / 8) * 0.1;
            step.bytes = piece.substr(1);
        }
        steps.push_back(step);
        start = end + 1;
    }

    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    {
        irc::Session s(settings);
        double now = 0;
        s.Start(now);
        CheckOutput(s.TakeOutput());
        std::size_t fed = Play(s, steps, now);
        for (int round = 0; repeated && round < kMostRounds && fed < kFedWhenRepeated &&
                            s.Phase() != irc::Phase::Failed && s.Phase() != irc::Phase::Closed;
             ++round) {
            fed += Play(s, steps, now);
            const std::size_t held = __sanitizer_get_current_allocated_bytes();
            Require(held <= before || held - before <= kMostHeld,
                    "the session holds a bounded amount of memory");
        }
    }
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::fuzz::Run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
