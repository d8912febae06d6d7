/*
 * Helpers for tests that drive the program's windows from outside: registering the status bar
 * class, polling until a condition holds, finding top-level windows by class, caption and owning
 * process, and reading status bar panels. The editor and splash lookups go through ShownOwnWindow,
 * which goes through FindOwnWindow; panel text comes back as Windows-1252 bytes through
 * ArtFromWide, whether the bar lives in this process or in another one.
 */
#include "tests/support/test_windows.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "winui/art_codec.h"

namespace qv::test {

void InitBarControls() {
    // The function-local static runs the registration once, even when several tests call this; its
    // result is not used.
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
        return ::InitCommonControlsEx(&icc) != 0;
    }();
    (void)done;
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is checked before the deadline, so it is asked at least once and wins if it
    // holds on the last pass.
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool PopupMenuShown() {
    HWND menu = nullptr;  // class "#32768"; a closed one may stay, hidden
    // Each call continues the search after the previous match, so every top-level window of that
    // class is visited.
    while ((menu = ::FindWindowExW(nullptr, menu, MAKEINTATOM(0x8000), nullptr)) != nullptr)
        if (::IsWindowVisible(menu)) return true;
    return false;
}

HWND FindOwnWindow(const wchar_t* windowClass, const wchar_t* caption, DWORD process) {
    HWND w = nullptr;
    // The first window whose owning process matches wins; windows of the same class in other
    // processes are skipped.
    while ((w = ::FindWindowExW(nullptr, w, windowClass, caption)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (owner == process) return w;
    }
    return nullptr;
}

HWND ShownOwnWindow(const wchar_t* windowClass, const wchar_t* caption, DWORD process) {
    const HWND window = FindOwnWindow(windowClass, caption, process);
    // Only the first match is tested for visibility, so a hidden match found first gives null.
    return window && ::IsWindowVisible(window) ? window : nullptr;
}

HWND ShownSplash(DWORD process) {
    return ShownOwnWindow(L"Form2", L"Form2", process);
}

HWND ShownEditor(DWORD process) {
    return ShownOwnWindow(L"frmNotePad", L"Quillet Vuvod by Tarsk", process);
}

void ClickSplash(HWND splash) {
    ::PostMessageW(splash, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 40));
    ::PostMessageW(splash, WM_LBUTTONUP, 0, MAKELPARAM(100, 40));
}

std::string PanelText(HWND bar, int panel) {
    // The low word of the result is the text length in characters, without the terminating NUL.
    const LRESULT len = ::SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(panel), 0);
    // One more character leaves room for the NUL that SB_GETTEXTW writes; the resize below drops
    // it.
    std::wstring text(LOWORD(len) + 1, L'\0');
    ::SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(panel),
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(LOWORD(len));
    return ArtFromWide(text);
}

std::string RemotePanelText(HWND bar, int panel) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(bar, &process);
    const HANDLE other =
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (!other) return "(cannot open the program's process)";
    constexpr std::size_t kChars = 512;
    // SB_GETTEXTW writes through its pointer in the bar's own address space, so the buffer must be
    // made in that process and copied back.
    void* remote =
        ::VirtualAllocEx(other, nullptr, kChars * sizeof(wchar_t), MEM_COMMIT, PAGE_READWRITE);
    std::wstring text(kChars, L'\0');
    if (remote) {
        const LRESULT length = ::SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(panel),
                                              reinterpret_cast<LPARAM>(remote));
        SIZE_T read = 0;
        ::ReadProcessMemory(other, remote, text.data(), kChars * sizeof(wchar_t), &read);
        // The length is clamped so a longer panel text cannot exceed the 512-character buffer.
        text.resize(std::min<std::size_t>(LOWORD(length), kChars - 1));
        ::VirtualFreeEx(other, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(other);
    return ArtFromWide(text);
}

}  // namespace qv::test
