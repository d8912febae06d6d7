// How long this thread leaves its window events waiting: while it lives, a
// helper thread posts a message every few milliseconds to a window of the
// thread that made the probe, and the window notes how long each waited
// before it was handled.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

namespace qv::test {

class ResponsivenessProbe {
public:
    ResponsivenessProbe();
    ~ResponsivenessProbe();
    ResponsivenessProbe(const ResponsivenessProbe&) = delete;
    ResponsivenessProbe& operator=(const ResponsivenessProbe&) = delete;

    // Stops posting, handles what is still waiting, and returns the longest
    // wait of any posted message in milliseconds.
    double Finish();
    int Handled() const { return handled_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::atomic<bool> posting_{true};
    std::thread poster_;
    double longest_ = 0;
    int handled_ = 0;
};

}  // namespace qv::test
