#include "tests/support/standin_process.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "winui/art_codec.h"

namespace qv::test {

namespace {

std::wstring BesideThisProgram(const wchar_t* fileName) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    // The folder keeps its separator: C:\t\run.exe gives C:\t\.
    folder.erase(folder.find_last_of(L"\\/") + 1);
    return folder + fileName;
}

std::wstring TemporaryFile() {
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // With 0 as the unique number, GetTempFileNameW creates the empty file, so the record path
    // exists before the child starts.
    GetTempFileNameW(folder, L"qvc", 0, path);
    return path;
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    // Hex digits are read in pairs: "41FF" gives the bytes 0x41 and 0xFF; a trailing odd digit is
    // dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

std::wstring Quoted(const std::wstring& argument) {
    return L'"' + argument + L'"';
}

}  // namespace

StandinProcess::StandinProcess(const std::vector<std::string>& options, const std::string& program)
    : recordPath_(TemporaryFile()) {
    std::wstring commandLine = Quoted(
        program.empty() ? BesideThisProgram(L"quillet-chat-standin.exe") : WideFromArt(program));
    commandLine += L" --record ";
    commandLine += Quoted(recordPath_);
    for (const std::string& option : options) {
        commandLine += L' ';
        commandLine += Quoted(WideFromArt(option));
    }
    process_ = std::make_unique<ChildProcess>(commandLine);
    if (!process_->Started()) {
        ADD_FAILURE() << "cannot start the stand-in: " << ArtFromWide(commandLine);
        return;
    }
    // Each try waits up to 20 ms for the process to end, so a live process that never gets ready
    // is given about 30 seconds.
    for (int tries = 0; tries < 1500 && !ready_; ++tries) {
        std::ifstream record{std::filesystem::path(recordPath_)};
        std::string line;
        ready_ = std::getline(record, line) && line == "ready";
        // A process that has ended will never write ready, so the loop stops at once.
        if (!ready_ && process_->WaitForEnd(20)) {
            break;
        }
    }
    if (!ready_) {
        ADD_FAILURE() << "the stand-in did not come up: " << ArtFromWide(commandLine);
    }
}

StandinProcess::~StandinProcess() {
    if (process_) {
        process_->Stop();
        process_.reset();  // by force, should it not have ended
    }
    DeleteFileW(recordPath_.c_str());
}

std::vector<ClientEvent> StandinProcess::Events() const {
    std::vector<ClientEvent> events;
    std::ifstream record{std::filesystem::path(recordPath_)};
    std::string line;
    double previous = 0;
    while (std::getline(record, line)) {
        // eof after getline means the line had no newline, so it is left for a later read.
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
        // Each line holds milliseconds, window, kind and hex bytes, separated by whitespace.
        fields >> milliseconds >> event.window >> event.kind >> hex;
        event.seconds = static_cast<double>(milliseconds) / 1000.0;
        // A stamp more than half a day behind the previous one gets a day added: after 86399.5 s,
        // a stamp of 0.2 s becomes 86400.2 s, so times keep rising.
        while (event.seconds < previous - 43200.0) {
            event.seconds += 86400.0;
        }
        previous = event.seconds;
        event.bytes = FromHex(hex);
        events.push_back(event);
    }
    return events;
}

std::vector<ClientEvent> StandinProcess::Posts() const {
    std::vector<ClientEvent> posts;
    for (const ClientEvent& event : Events()) {
        if (event.kind == "post") {
            posts.push_back(event);
        }
    }
    return posts;
}

std::vector<std::string> BytesOf(const std::vector<ClientEvent>& events) {
    std::vector<std::string> bytes;
    for (const ClientEvent& event : events) {
        bytes.push_back(Escaped(event.bytes));
    }
    return bytes;
}

std::string Escaped(const std::string& bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // A backslash is escaped too, so a bare backslash always begins an escape: a backslash
        // byte becomes \x5C and a tab \x09.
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

}  // namespace qv::test
