// The timed wait: its arithmetic on a clock of the test's own, then the real
// wait under the window system.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "winui/pause.h"

namespace qv::test {
namespace {

using qv::detail::PauseSystem;
using qv::detail::PauseWith;

// A clock that moves only when the wait sleeps; the time of day restarts
// at midnight, the steady clock runs on.
class ScriptedSystem final : public PauseSystem {
public:
    explicit ScriptedSystem(double startOfDay) : startOfDay_(startOfDay) {}

    double TimeOfDay() override { return std::fmod(startOfDay_ + elapsed_, 86400.0); }
    double Steady() override { return 1000.0 + elapsed_; }
    bool ProcessEvents() override {
        ++eventRounds;
        if (eventRounds > 10000) {
            ADD_FAILURE() << "the wait never ends";
            return false;
        }
        return !quitAfter || eventRounds < quitAfter;
    }
    void WaitForEvents(double seconds) override {
        EXPECT_GT(seconds, 0.0);
        elapsed_ += std::min(seconds, 0.25);  // an event may end a sleep early
    }

    double Elapsed() const { return elapsed_; }
    int eventRounds = 0;
    int quitAfter = 0;  // ProcessEvents reports a WM_QUIT on this round

private:
    double startOfDay_;
    double elapsed_ = 0.0;
};

struct PauseCase {
    double startOfDay;
    double seconds;
    double endsAt;  // time of day (unwrapped) at which the wait is over
    bool processesEvents;
};

class PauseArithmetic : public testing::TestWithParam<PauseCase> {};

TEST_P(PauseArithmetic, EndsOnceTheRoundedReferencePlusSecondsIsReached) {
    const PauseCase& c = GetParam();
    ScriptedSystem system(c.startOfDay);
    PauseWith(c.seconds, system);
    const double end = c.startOfDay + system.Elapsed();
    EXPECT_GE(end, c.endsAt - 1e-9);
    EXPECT_LT(end, c.endsAt + 0.26);
    EXPECT_EQ(system.eventRounds > 0, c.processesEvents);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, PauseArithmetic,
    testing::Values(PauseCase{100.4, 0.0, 100.4, false},   // reference 100: already over
                    PauseCase{100.6, 0.0, 101.0, true},    // reference 101 lies ahead
                    PauseCase{100.4, -1.0, 100.4, false},  // never waits
                    PauseCase{100.6, -1.0, 100.6, false}, PauseCase{100.6, -0.5, 100.6, false},
                    PauseCase{100.4, 1.1, 101.1, true}, PauseCase{100.6, 1.1, 102.1, true},
                    PauseCase{100.5, 0.5, 100.5, false},     // halves go to the even second: 100
                    PauseCase{101.5, 0.5, 102.5, true},      // ... and here to 102
                    PauseCase{86399.7, 1.1, 86401.1, true},  // reference is midnight itself
                    PauseCase{86399.2, 1.43, 86400.43, true}));

TEST(PauseArithmetic, EndsWhenTheEventsBringAQuit) {
    ScriptedSystem system(100.0);
    system.quitAfter = 2;
    PauseWith(10.0, system);
    EXPECT_EQ(system.eventRounds, 2);
    EXPECT_LT(system.Elapsed(), 1.0);
}

TEST(PauseArithmetic, AStopEndsTheWaitRightAfterTheEventsThatAskedForIt) {
    struct Case {
        int stopAfterRound;  // 0: asked for before the wait began
        int rounds;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
        ScriptedSystem system(100.0);
        PauseWith(10.0, system, [&] { return system.eventRounds >= c.stopAfterRound; });
        EXPECT_EQ(system.eventRounds, c.rounds) << c.stopAfterRound;
        EXPECT_LT(system.Elapsed(), 1.0) << c.stopAfterRound;
    }
}

TEST(PauseArithmetic, RoundsHalvesToEven) {
    using qv::detail::NearestWholeHalfEven;
    EXPECT_EQ(NearestWholeHalfEven(100.5), 100.0);
    EXPECT_EQ(NearestWholeHalfEven(101.5), 102.0);
    EXPECT_EQ(NearestWholeHalfEven(100.49), 100.0);
    EXPECT_EQ(NearestWholeHalfEven(100.51), 101.0);
    EXPECT_EQ(NearestWholeHalfEven(0.5), 0.0);
    EXPECT_EQ(NearestWholeHalfEven(86399.5), 86400.0);
}

// A window that counts the messages it is sent.
constexpr UINT kPing = WM_APP + 1;
int g_pings = 0;

LRESULT CALLBACK PingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPing) {
        ++g_pings;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class RealPause : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &PingProcedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QvPauseTestWindow";
        RegisterClassExA(&windowClass);
        window_ = CreateWindowExA(0, "QvPauseTestWindow", "", 0, 0, 0, 10, 10, HWND_MESSAGE,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        g_pings = 0;
    }
    void TearDown() override {
        DestroyWindow(window_);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    static double Now() {
        LARGE_INTEGER ticks, frequency;
        QueryPerformanceCounter(&ticks);
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(ticks.QuadPart) / static_cast<double>(frequency.QuadPart);
    }

    HWND window_ = nullptr;
};

TEST_F(RealPause, HandlesMessagesPostedDuringTheWait) {
    PostMessageA(window_, kPing, 0, 0);
    const double start = Now();
    qv::Pause(1.0);
    const double lasted = Now() - start;
    EXPECT_EQ(g_pings, 1);
    EXPECT_GE(lasted, 0.49);
    EXPECT_LE(lasted, 2.5);
}

TEST_F(RealPause, GivesTheProcessorUpWhileWaiting) {
    auto cpuSeconds = [] {
        FILETIME created, exited, kernel, user;
        GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
        auto seconds = [](FILETIME t) {
            return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                       t.dwLowDateTime) /
                   1e7;
        };
        return seconds(kernel) + seconds(user);
    };
    const double cpuBefore = cpuSeconds();
    const double start = Now();
    qv::Pause(2.0);
    const double wall = Now() - start;
    const double cpu = cpuSeconds() - cpuBefore;
    std::cout << "Pause(2.0): " << wall << " s wall, " << cpu << " s processor ("
              << 100.0 * cpu / wall << "%)\n";
    RecordProperty("processor_percent", static_cast<int>(100.0 * cpu / wall));
    EXPECT_GE(wall, 1.49);
    // Under Wine much of a busy loop's cost lands in the wine server rather
    // than in this process, so the bound is well below one half.
    EXPECT_LT(cpu, 0.1 * wall);
}

TEST_F(RealPause, PassesAQuitOnToTheOuterLoop) {
    PostQuitMessage(7);
    const double start = Now();
    qv::Pause(30.0);
    EXPECT_LT(Now() - start, 5.0);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(RealPause, DoEventsHandlesWhatIsPendingAndPassesAQuitOn) {
    PostMessageA(window_, kPing, 0, 0);
    PostMessageA(window_, kPing, 0, 0);
    qv::DoEvents();
    EXPECT_EQ(g_pings, 2);

    PostQuitMessage(3);
    qv::DoEvents();
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 3u);
}

}  // namespace
}  // namespace qv::test
