// Runs the chat client stand-in beside the test and reads what it recorded.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace qv::test {

// One line of the stand-in's record.
struct ClientEvent {
    double seconds = 0;  // local time of day, unwrapped across midnight
    std::string window;  // room1, room2, decoy
    std::string kind;    // post, settext, char
    std::string bytes;
};

class StandinProcess {
public:
    // Starts the stand-in with these options and waits until its windows
    // exist. `program` is its path; by default the copy beside this test.
    explicit StandinProcess(const std::vector<std::string>& options = {},
                            const std::string& program = {});
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    bool Ready() const { return ready_; }
    std::vector<ClientEvent> Events() const;
    std::vector<ClientEvent> Posts() const;  // the lines that reached a transcript

private:
    std::wstring recordPath_;
    std::unique_ptr<ChildProcess> process_;
    bool ready_ = false;
};

// The events' bytes, for comparisons that print readably.
std::vector<std::string> BytesOf(const std::vector<ClientEvent>& events);

// Bytes written as C escapes wherever they are not printable ASCII.
std::string Escaped(const std::string& bytes);

}  // namespace qv::test
