#include "standin_process.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace qvtest {

namespace {

std::string BesideThisProgram(const char* fileName)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + fileName;
}

std::string TemporaryFile()
{
    char folder[MAX_PATH];
    char path[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "qvc", 0, path);
    return path;
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

std::string Quoted(const std::string& argument)
{
    std::string quoted;
    quoted.reserve(argument.size() + 2);
    quoted += '"';
    quoted += argument;
    quoted += '"';
    return quoted;
}

}  // namespace

StandinProcess::StandinProcess(const std::vector<std::string>& options, const std::string& program)
    : recordPath_(TemporaryFile())
{
    std::string commandLine = Quoted(program.empty() ? BesideThisProgram("quillet-chat-standin.exe") : program);
    commandLine += " --record ";
    commandLine += Quoted(recordPath_);
    for (const std::string& option : options) {
        commandLine += ' ';
        commandLine += Quoted(option);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process_)) {
        ADD_FAILURE() << "cannot start the stand-in: " << commandLine;
        return;
    }
    for (int tries = 0; tries < 1500 && !ready_; ++tries) {
        std::ifstream record(recordPath_);
        std::string line;
        ready_ = std::getline(record, line) && line == "ready";
        if (!ready_) {
            if (WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) {
                break;
            }
        }
    }
    if (!ready_) {
        ADD_FAILURE() << "the stand-in did not come up: " << commandLine;
    }
}

StandinProcess::~StandinProcess()
{
    if (process_.hProcess != nullptr) {
        PostThreadMessageA(process_.dwThreadId, WM_QUIT, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 10000) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 10000);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    DeleteFileA(recordPath_.c_str());
}

std::vector<ClientEvent> StandinProcess::Events() const
{
    std::vector<ClientEvent> events;
    std::ifstream record(recordPath_);
    std::string line;
    double previous = 0;
    while (std::getline(record, line)) {
        if (record.eof()) {
            break;  // the last line is still being written
        }
        if (line == "ready") {
            continue;
        }
        std::istringstream fields(line);
        long long milliseconds = 0;
        ClientEvent event;
        std::string hex;
        fields >> milliseconds >> event.window >> event.kind >> hex;
        event.seconds = static_cast<double>(milliseconds) / 1000.0;
        while (event.seconds < previous - 43200.0) {
            event.seconds += 86400.0;
        }
        previous = event.seconds;
        event.bytes = FromHex(hex);
        events.push_back(event);
    }
    return events;
}

std::vector<ClientEvent> StandinProcess::Posts() const
{
    std::vector<ClientEvent> posts;
    for (const ClientEvent& event : Events()) {
        if (event.kind == "post") {
            posts.push_back(event);
        }
    }
    return posts;
}

std::vector<std::string> BytesOf(const std::vector<ClientEvent>& events)
{
    std::vector<std::string> bytes;
    for (const ClientEvent& event : events) {
        bytes.push_back(Escaped(event.bytes));
    }
    return bytes;
}

std::string Escaped(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text += c;
        } else {
            text += "\\x";
            text += kDigits[byte >> 4];
            text += kDigits[byte & 0x0F];
        }
    }
    return text;
}

}  // namespace qvtest
