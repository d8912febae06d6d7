// A program started by a test, ended when the test is done with it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace qv::test {

// A host path (as the build gives it) as a Windows path: under Wine the
// host's root is drive Z.
std::wstring WindowsPath(std::string_view hostPath);

class ChildProcess {
public:
    // Starts the command line (the program's path first, quoted as needed).
    // A start that fails is tried twice more: under Wine, a busy machine now
    // and then refuses a new process once.
    explicit ChildProcess(std::wstring commandLine);
    // Ends a program still running: `Stop` first, then by force.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return started_; }
    // The system's error code when the program could not be started.
    DWORD StartError() const { return startError_; }
    bool Running() const;
    // True once the program has ended, waiting at most `milliseconds`.
    bool WaitForEnd(DWORD milliseconds) const;
    DWORD Id() const { return info_.dwProcessId; }
    // Asks the program to end by posting WM_QUIT to its first thread, and
    // waits for it for a while.
    void Stop();

private:
    PROCESS_INFORMATION info_{};
    bool started_ = false;
    DWORD startError_ = 0;
};

}  // namespace qv::test
