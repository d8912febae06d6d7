/*
 * Measures how long the creating thread leaves posted messages waiting. The constructor registers
 * a window class and creates a message-only window with this object as its creation parameter. It
 * then starts a thread that posts a message stamped with the performance counter every 10 ms. As
 * the creating thread pumps, the window procedure keeps the largest delay and a count. Finish
 * stops and joins the poster, then pumps once so messages already queued are counted.
 */
#include "tests/support/responsiveness_probe.h"

#include <algorithm>

#include "winui/pause.h"

namespace qv::test {
namespace {

constexpr wchar_t kClassName[] = L"QuilletResponsivenessProbe";
constexpr UINT kProbeMessage = WM_APP + 77;
constexpr DWORD kEveryMilliseconds = 10;

LONGLONG Ticks() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double Milliseconds(LONGLONG ticks) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    // Ticks over frequency give seconds: 30000 ticks at 10,000,000 per second make 3 ms.
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

ResponsivenessProbe::ResponsivenessProbe() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ResponsivenessProbe::Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClassName;
    ::RegisterClassExW(&windowClass);  // fails harmlessly the second time
    window_ = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                windowClass.hInstance, this);
    poster_ = std::thread([this] {
        // posting_ is atomic because Finish clears it from the other thread.
        while (posting_) {
            ::PostMessageW(window_, kProbeMessage, 0, static_cast<LPARAM>(Ticks()));
            ::Sleep(kEveryMilliseconds);
        }
    });
}

ResponsivenessProbe::~ResponsivenessProbe() {
    Finish();
    ::DestroyWindow(window_);
}

double ResponsivenessProbe::Finish() {
    // Only the first call stops the thread; later calls, the destructor's among them, just return
    // the same maximum.
    if (poster_.joinable()) {
        posting_ = false;
        poster_.join();
        DoEvents();
    }
    return longest_;
}

LRESULT CALLBACK ResponsivenessProbe::Procedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    // WM_NCCREATE carries the creation parameter, so the probe pointer is stored then; any message
    // before it finds a null pointer and goes to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* probe =
        reinterpret_cast<ResponsivenessProbe*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kProbeMessage && probe != nullptr) {
        probe->longest_ =
            std::max(probe->longest_, Milliseconds(Ticks() - static_cast<LONGLONG>(lParam)));
        ++probe->handled_;
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace qv::test
