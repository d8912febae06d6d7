/*
 * Starts a helper program with CreateProcessW and owns its process and thread handles from then
 * on. A failed start is retried up to three times, half a second apart. Running and WaitForEnd
 * poll the process handle, and both report false when no start succeeded. Stop posts WM_QUIT and
 * waits. The destructor ends whatever still runs and closes both handles, but only after a
 * successful start.
 */
#include "tests/support/child_process.h"

#include "winui/art_codec.h"

namespace qv::test {

std::wstring WindowsPath(std::string_view hostPath) {
    std::wstring wide = WideFromArt(hostPath);
    // A rooted host path such as /tmp/x becomes Z:/tmp/x and then Z:\tmp\x; a relative path only
    // gets its slashes turned.
    if (!wide.empty() && wide[0] == L'/') wide = L"Z:" + wide;
    for (wchar_t& c : wide)
        if (c == L'/') c = L'\\';
    return wide;
}

ChildProcess::ChildProcess(std::wstring commandLine) {
    for (int attempt = 0; attempt < 3 && !started_; ++attempt) {
        if (attempt > 0) ::Sleep(500);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // The loop copies the line again on each attempt, so a retry never sees text altered by an
        // earlier call.
        std::wstring line = commandLine;  // the system may write into it
        started_ = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    nullptr, &startup, &info_) != 0;
        startError_ = started_ ? 0 : ::GetLastError();
    }
}

ChildProcess::~ChildProcess() {
    if (!started_) return;
    if (Running()) {
        ::TerminateProcess(info_.hProcess, 1);
        ::WaitForSingleObject(info_.hProcess, 10000);
    }
    ::CloseHandle(info_.hThread);
    ::CloseHandle(info_.hProcess);
}

bool ChildProcess::Running() const {
    return started_ && ::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

bool ChildProcess::WaitForEnd(DWORD milliseconds) const {
    return started_ && ::WaitForSingleObject(info_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

void ChildProcess::Stop() {
    if (!started_) return;
    ::PostThreadMessageW(info_.dwThreadId, WM_QUIT, 0, 0);
    WaitForEnd(10000);
}

}  // namespace qv::test
