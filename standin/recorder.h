// The record file: one line per event that reaches the stand-in's room, so
// that tests (and curious people) can see exactly what arrived and when.
//
//   ready
//   <ms> <window> <event> [<hex>]
//
// <ms> is the local time of day in milliseconds, <window> the document
// window's name (room1, room2, decoy), <event> one of "post" (a line posted
// to the transcript), "settext" (WM_SETTEXT to the entry box) and "char"
// (WM_CHAR to the entry box), and <hex> the bytes, two hex digits each,
// left out when there are none.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace standin {

class Recorder {
public:
    Recorder() = default;
    explicit Recorder(const std::wstring& path);  // empty path: records nothing
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool Failed() const { return failed_; }
    void Ready();
    void Event(std::string_view window, std::string_view event, std::string_view bytes);

private:
    void Write(const std::string& line);

    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool failed_ = false;
};

}  // namespace standin
