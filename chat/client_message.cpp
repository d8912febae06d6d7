#include "chat/client_message.h"

#include <memory>
#include <utility>
#include <vector>

#include "winui/handles.h"

namespace qv {
namespace {

// At most this many helper threads; one that waits on a client that does
// not answer stays busy until the client answers or goes.
constexpr std::size_t kMostHelpers = 8;

// One message on its way to the client. Shared by the waiting thread and
// the helper, which may still hold it after the wait was given up; a text
// the message points at lives here, so it outlives both.
struct Delivery {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::string text;  // what WM_SETTEXT sends or WM_GETTEXT fills
    DWORD_PTR answer = 0;
    bool answered = false;
    EventHandle done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

// A thread that sends one message at a time, for the program's whole run.
class Helper {
public:
    Helper() {
        DWORD id = 0;
        thread_.reset(::CreateThread(nullptr, 64 * 1024, &Helper::Run, this, 0, &id));
    }
    bool Ready() const { return thread_ && wake_; }
    bool Idle() const { return ::WaitForSingleObject(idle_.get(), 0) == WAIT_OBJECT_0; }

    void Start(std::shared_ptr<Delivery> delivery) {
        ::ResetEvent(idle_.get());
        job_ = std::move(delivery);
        ::SetEvent(wake_.get());
    }

private:
    static DWORD WINAPI Run(void* self) {
        auto& helper = *static_cast<Helper*>(self);
        for (;;) {
            ::WaitForSingleObject(helper.wake_.get(), INFINITE);
            const std::shared_ptr<Delivery> d = std::move(helper.job_);
            const LPARAM lParam = d->message == WM_SETTEXT || d->message == WM_GETTEXT
                                      ? reinterpret_cast<LPARAM>(d->text.data())
                                      : d->lParam;
            d->answered = ::SendMessageTimeoutA(d->window, d->message, d->wParam, lParam,
                                                SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                                kClientAnswerMilliseconds, &d->answer) != 0;
            ::SetEvent(d->done.get());
            ::SetEvent(helper.idle_.get());
        }
    }

    EventHandle wake_{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    EventHandle idle_{::CreateEventW(nullptr, TRUE, TRUE, nullptr)};
    std::shared_ptr<Delivery> job_;  // set before wake_
    EventHandle thread_;
};

// Dispatches the pending window events but commands (WM_COMMAND): those
// wait for the program's own loop, so that no other command starts inside a
// chat command's message to the client, and commands keep their order.
// False once a WM_QUIT came up; it is posted again for the outer loop.
bool PumpAllButCommands() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, WM_COMMAND - 1, PM_REMOVE) ||
           ::PeekMessageW(&message, nullptr, WM_COMMAND + 1, 0xFFFFFFFFu, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return true;
}

// Waits for `handle` until `deadline` (GetTickCount64), keeping the windows
// alive meanwhile (PumpAllButCommands); once the program is quitting, only
// waits. True when the handle was signalled.
bool WaitKeepingWindowsAlive(HANDLE handle, ULONGLONG deadline) {
    bool quitting = !PumpAllButCommands();
    for (;;) {
        const ULONGLONG now = ::GetTickCount64();
        const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        // Woken by events that arrive after the last look at the queue, so a
        // command left waiting there does not wake it again and again.
        const DWORD woke = quitting
                               ? ::WaitForSingleObject(handle, left)
                               : ::MsgWaitForMultipleObjectsEx(1, &handle, left, QS_ALLINPUT, 0);
        if (woke == WAIT_OBJECT_0) return true;
        if (woke != WAIT_OBJECT_0 + 1) return false;  // time is up
        quitting = !PumpAllButCommands();
    }
}

class Messenger {
public:
    static Messenger& Get() {
        static Messenger* const messenger = new Messenger;  // lives as long as the process
        return *messenger;
    }

    // Sends the delivery and waits for it. A client still busy with an
    // earlier message it never answered is still not answering.
    ClientAnswer Deliver(const std::shared_ptr<Delivery>& delivery) {
        if (inFlight_ && !WaitKeepingWindowsAlive(inFlight_->done.get(), inFlightDeadline_))
            return ClientAnswer::Silent;
        Helper* helper = IdleHelper();
        if (helper == nullptr) return ClientAnswer::Silent;
        const std::shared_ptr<Delivery> outer = std::exchange(inFlight_, delivery);
        const ULONGLONG outerDeadline = std::exchange(
            inFlightDeadline_, ::GetTickCount64() + kClientAnswerMilliseconds + kGrace);
        helper->Start(delivery);
        const bool done = WaitKeepingWindowsAlive(delivery->done.get(), inFlightDeadline_);
        inFlight_ = outer;
        inFlightDeadline_ = outerDeadline;
        if (done && delivery->answered) return ClientAnswer::Answered;
        return ::IsWindow(delivery->window) ? ClientAnswer::Silent : ClientAnswer::Gone;
    }

private:
    // Beyond the helper's own time-out, for the helper to come back with it.
    static constexpr ULONGLONG kGrace = 50;

    Helper* IdleHelper() {
        for (const auto& helper : helpers_)
            if (helper->Idle()) return helper.get();
        if (helpers_.size() >= kMostHelpers) return nullptr;
        auto helper = std::make_unique<Helper>();
        if (!helper->Ready()) return nullptr;
        helpers_.push_back(std::move(helper));
        return helpers_.back().get();
    }

    std::vector<std::unique_ptr<Helper>> helpers_;
    std::shared_ptr<Delivery> inFlight_;
    ULONGLONG inFlightDeadline_ = 0;
};

std::shared_ptr<Delivery> NewDelivery(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto delivery = std::make_shared<Delivery>();
    delivery->window = window;
    delivery->message = message;
    delivery->wParam = wParam;
    delivery->lParam = lParam;
    return delivery;
}

ClientAnswer Send(const std::shared_ptr<Delivery>& delivery, LRESULT& result) {
    result = 0;
    if (delivery->window == nullptr || !::IsWindow(delivery->window)) return ClientAnswer::Gone;
    if (!delivery->done) return ClientAnswer::Silent;
    const ClientAnswer answer = Messenger::Get().Deliver(delivery);
    if (answer == ClientAnswer::Answered) result = static_cast<LRESULT>(delivery->answer);
    return answer;
}

}  // namespace

ClientAnswer SendToClient(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                          LRESULT& result) {
    return Send(NewDelivery(window, message, wParam, lParam), result);
}

ClientAnswer SendToClient(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT ignored = 0;
    return SendToClient(window, message, wParam, lParam, ignored);
}

ClientAnswer SetClientText(HWND window, std::string_view text) {
    auto delivery = NewDelivery(window, WM_SETTEXT, 0, 0);
    delivery->text.assign(text);  // null-terminated by the string
    LRESULT ignored = 0;
    return Send(delivery, ignored);
}

ClientAnswer ReadClientText(HWND window, std::string& text) {
    text.clear();
    LRESULT length = 0;
    if (const ClientAnswer answer = SendToClient(window, WM_GETTEXTLENGTH, 0, 0, length);
        answer != ClientAnswer::Answered || length <= 0)
        return answer;
    // One more byte than the length for the terminating null that WM_GETTEXT
    // writes; the text is the first `length` bytes as they stand.
    auto delivery = NewDelivery(window, WM_GETTEXT, static_cast<WPARAM>(length) + 1, 0);
    delivery->text.assign(static_cast<std::size_t>(length) + 1, '\0');
    LRESULT ignored = 0;
    const ClientAnswer answer = Send(delivery, ignored);
    if (answer == ClientAnswer::Answered) {
        text = std::move(delivery->text);
        text.resize(static_cast<std::size_t>(length));
    }
    return answer;
}

}  // namespace qv
