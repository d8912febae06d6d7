// The two rich-text controls of a room, both of window class "RICHCNTL": the
// transcript that shows the room's messages, and the entry box into which
// lines are typed. Each holds its text as Windows-1252 bytes, exactly.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "standin/recorder.h"
#include "standin/window_base.h"

namespace standin {

class RichControl : public WindowBase<RichControl> {
public:
    virtual ~RichControl() = default;

    static void RegisterWindowClass(HINSTANCE instance);
    // Window() stays nullptr when the control cannot be created.
    void Create(HWND parent, int id);

protected:
    RichControl() = default;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void Paint(HDC dc, const RECT& area) = 0;
};

// The room's messages, newest at the bottom.
class Transcript final : public RichControl {
public:
    Transcript(std::string room, Recorder& recorder)
        : room_(std::move(room)), recorder_(recorder) {}
    void Post(std::string_view line);

private:
    void Paint(HDC dc, const RECT& area) override;

    std::string room_;
    Recorder& recorder_;
    std::vector<std::string> lines_;
};

// The line being typed; a carriage return hands it to `onEnter` and empties
// the box (unless the box is stuck, for tests of senders that must not
// wait for it forever). A hung box stops the whole client for a while once
// its text is set, for tests of senders that must not hang with it.
class EntryBox final : public RichControl {
public:
    EntryBox(std::string room, Recorder& recorder, std::string text, bool stuck, bool hung)
        : room_(std::move(room)),
          recorder_(recorder),
          text_(std::move(text)),
          stuck_(stuck),
          hung_(hung) {}
    std::function<void(const std::string&)> onEnter;
    void Enter();

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& area) override;
    void TypeCharacter(WPARAM code);

    std::string room_;
    Recorder& recorder_;
    std::string text_;
    bool stuck_;
    bool hung_;
};

}  // namespace standin
