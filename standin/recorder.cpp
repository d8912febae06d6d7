/*
 * Writes the record file line by line as events come. The constructor creates or truncates the
 * file at the given path; with an empty path or the default constructor, file_ stays invalid and
 * every Write does nothing. A failed open or write sets failed_, which WinMain checks only once,
 * at startup.
 */
#include "standin/recorder.h"

#include "standin/text_1252.h"

namespace standin {

namespace {

long long MillisecondsSinceMidnight() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // For example, 13:05:07.250 gives ((13·60+5)·60+7)·1000+250 = 47107250.
    return ((now.wHour * 60LL + now.wMinute) * 60LL + now.wSecond) * 1000LL + now.wMilliseconds;
}

}  // namespace

Recorder::Recorder(const std::wstring& path) {
    if (path.empty()) {
        return;
    }
    // The sharing flags let a test read the file, or delete it, while the program is still
    // writing.
    file_ = CreateFileW(path.c_str(), GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    failed_ = file_ == INVALID_HANDLE_VALUE;
}

Recorder::~Recorder() {
    if (file_ != INVALID_HANDLE_VALUE) {
        CloseHandle(file_);
    }
}

void Recorder::Ready() {
    Write("ready\n");
}

void Recorder::Event(std::string_view window, std::string_view event, std::string_view bytes) {
    std::string line = std::to_string(MillisecondsSinceMidnight());
    line += ' ';
    line += window;
    line += ' ';
    line += event;
    if (!bytes.empty()) {
        line += ' ';
        line += Hex(bytes);
    }
    line += '\n';
    Write(line);
}

// Each line goes straight to the file in one write, so a reader sees whole
// lines as soon as they happen.
void Recorder::Write(const std::string& line) {
    if (file_ == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    if (!WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
        written != line.size()) {
        failed_ = true;
    }
}

}  // namespace standin
