/*
 * Feeds input through SendInput from a helper thread while the calling thread keeps pumping its
 * events with DoEvents, so menus and drag loops that the input opens can run. WithRealHand and
 * DragWithRealMouse both count pumping rounds in an atomic that the helper watches. When the count
 * stops moving for five seconds after the input, the calling thread is held in a modal loop, and
 * Escape is sent to end it. Each input step sleeps afterwards so the system can deliver it.
 */
#include "tests/support/real_input.h"

#include <atomic>
#include <iterator>
#include <thread>

#include "winui/pause.h"

namespace qv::test {
namespace {

// Moves the mouse to (x, y) with the button `flags`, then waits a moment.
void SendMouse(int x, int y, DWORD flags) {
    const double width = ::GetSystemMetrics(SM_CXSCREEN) - 1;
    const double height = ::GetSystemMetrics(SM_CYSCREEN) - 1;
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the screen: on a 1920-wide screen, x = 959
    // maps to 959 * 65535 / 1919 + 0.5, which truncates to 32750.
    input.mi.dx = static_cast<LONG>(x * 65535.0 / width + 0.5);
    input.mi.dy = static_cast<LONG>(y * 65535.0 / height + 0.5);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof input);
    ::Sleep(250);
}

void PressEscape() {
    INPUT key[2] = {};
    key[0].type = key[1].type = INPUT_KEYBOARD;
    key[0].ki.wVk = key[1].ki.wVk = VK_ESCAPE;
    key[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, key, sizeof(INPUT));
}

}  // namespace

void RealMouse(POINT at, DWORD flags) {
    SendMouse(at.x, at.y, flags);
}

void RealWheel(POINT at, int notches) {
    SendMouse(at.x, at.y, 0);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Negative notches wrap through the cast, and the system reads the wheel amount as signed, so
    // -1 turns the wheel toward the user.
    input.mi.mouseData = static_cast<DWORD>(notches * WHEEL_DELTA);
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    ::SendInput(1, &input, sizeof input);
    ::Sleep(250);
}

void RealKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof input);
    ::Sleep(150);
}

void RealChord(std::initializer_list<WORD> keys) {
    for (WORD key : keys) RealKey(key, false);
    // Releases run in reverse: {Ctrl, Shift, S} lets go of S, then Shift, then Ctrl.
    for (auto it = std::rbegin(keys); it != std::rend(keys); ++it) RealKey(*it, true);
}

bool WithRealHand(const std::function<void()>& act) {
    std::atomic<int> rounds{0};  // event rounds of this thread: stuck in a modal loop when it stops
    std::atomic<bool> done{false}, stuck{false};
    std::thread hand([&] {
        act();
        const int seen = rounds.load();
        // Waits up to five seconds for the pump to finish another round; a finished round ends the
        // wait at once.
        for (int i = 0; i < 50 && rounds.load() == seen; ++i) ::Sleep(100);
        if (rounds.load() == seen) {
            stuck = true;
            PressEscape();
            ::Sleep(300);
            PressEscape();
        }
        done = true;
    });
    while (!done) {
        DoEvents();
        ++rounds;
        ::Sleep(10);
    }
    hand.join();
    // Another 300 ms of pumping lets the events caused by the input be handled before the caller
    // checks.
    const ULONGLONG end = ::GetTickCount64() + 300;
    while (::GetTickCount64() < end) {
        DoEvents();
        ::Sleep(10);
    }
    return !stuck;
}

void DragWithRealMouse(POINT press, POINT offset) {
    std::atomic<int> rounds{0};  // event rounds of this thread: stuck inside a move when it stops
    std::atomic<bool> done{false};
    // The points are copied, but the counter and flag are shared; they outlive the thread because
    // it is joined below.
    std::thread hand([=, &rounds, &done] {
        SendMouse(press.x, press.y, 0);
        SendMouse(press.x, press.y, MOUSEEVENTF_LEFTDOWN);
        SendMouse(press.x + offset.x / 2, press.y + offset.y / 2, 0);
        SendMouse(press.x + offset.x, press.y + offset.y, 0);
        SendMouse(press.x + offset.x, press.y + offset.y, MOUSEEVENTF_LEFTUP);
        const int seen = rounds.load();
        for (int i = 0; i < 50 && rounds.load() == seen; ++i) ::Sleep(100);
        if (rounds.load() == seen) PressEscape();  // the move missed the release
        done = true;
    });
    const ULONGLONG start = ::GetTickCount64();
    // Pumping lasts at least three seconds from the start, even after the helper is done.
    while (!done || ::GetTickCount64() - start < 3000) {
        DoEvents();
        ++rounds;
        ::Sleep(10);
    }
    hand.join();
    DoEvents();
}

}  // namespace qv::test
