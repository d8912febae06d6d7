// One scroll at a time, its progress, and a way to stop it. A scroll
// destination (the chat room, or any other) runs its whole scroll inside
// ScrollGuard::Run and asks the ScrollRun it is given before each line; the
// window shows the progress and offers Stop. No platform header: the lock
// shared with other copies of the program comes in as a CopyLock.
//
//   ScrollGuard guard({.progress = ShowText, .ended = ShowVersion}, ScrollLockAcrossCopies());
//   guard.Run([&](ScrollRun& run) {
//       run.ArtRead(lines.size());
//       for (const auto& line : lines) {
//           if (run.Stopping()) break;
//           Send(line);
//           run.LineSent();
//       }
//   });
//   ...  // Esc, from the event loop inside a wait of that scroll:
//   guard.RequestStop();
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "scroll/scroll_progress.h"

namespace qv {

// A lock held by at most one copy of the program at a time.
class CopyLock {
public:
    virtual ~CopyLock() = default;
    // False while another copy holds it; never waits.
    [[nodiscard]] virtual bool TryAcquire() = 0;
    virtual void Release() = 0;
};

// The running scroll, as its destination's sending loop sees it.
class ScrollRun {
public:
    ScrollRun(const ScrollRun&) = delete;
    ScrollRun& operator=(const ScrollRun&) = delete;

    // A stop was asked for: no further art line may go out.
    bool Stopping() const { return progress_.stop != ScrollStop::None; }
    // Not even the closing lines may go out.
    bool Abandoned() const { return progress_.stop == ScrollStop::Abandon; }

    // The art has been read and holds `lines` lines.
    void ArtRead(std::size_t lines);
    // One more art line has gone out.
    void LineSent();
    // The lines read and sent as a destination that counts them itself
    // reports them (over IRC, the lines the server has handled); the stop
    // stays as it was asked for.
    void Count(const ScrollProgress& counted);
    // A word shown with the progress from now to the scroll's end
    // (ScrollProgress::note).
    void Note(std::string note);

    // Stops the scroll from the sending side, for a destination that cannot
    // take more lines: nothing further goes out, and `why` is shown once the
    // scroll has ended.
    void Abandon(std::string why);

    const ScrollProgress& Progress() const { return progress_; }

private:
    friend class ScrollGuard;
    explicit ScrollRun(const std::function<void(const ScrollProgress&)>& report)
        : report_(report) {}
    void Stop(ScrollStop how, std::string why);

    const std::function<void(const ScrollProgress&)>& report_;
    ScrollProgress progress_;
    std::string note_;  // progress_.note's
    std::string why_;
};

class ScrollGuard {
public:
    struct Events {
        std::function<void()> started;                        // a scroll began
        std::function<void(const ScrollProgress&)> progress;  // it moved on, or was asked to stop
        std::function<void(const std::string& why)>
            ended;  // it ended; `why` empty unless abandoned with a reason
    };

    enum class Outcome {
        Ran,
        Busy,       // a scroll of this program is running; nothing was done
        OtherCopy,  // another copy of the program holds the lock; nothing was done
    };

    explicit ScrollGuard(Events events = {}, std::unique_ptr<CopyLock> copies = nullptr);
    ~ScrollGuard();
    ScrollGuard(const ScrollGuard&) = delete;
    ScrollGuard& operator=(const ScrollGuard&) = delete;

    bool Busy() const { return run_ != nullptr; }

    // Runs `scroll` as the one scroll of this program and of every copy of
    // it. Returns at once, doing nothing, while another scroll runs here or
    // in another copy; that includes a call made from inside a running
    // scroll's event processing.
    [[nodiscard]] Outcome Run(const std::function<void(ScrollRun&)>& scroll);

    // Runs a short chat command that lets no events in (a banner) under the
    // same rule, so that its lines never fall between a scroll's.
    [[nodiscard]] Outcome RunBrief(const std::function<void()>& send);

    // Asks the running scroll to stop; nothing happens when none runs. A
    // stop already asked for is only ever made stronger (Finish to Abandon).
    void RequestStop(ScrollStop how = ScrollStop::Finish);

private:
    Events events_;
    std::unique_ptr<CopyLock> copies_;
    ScrollRun* run_ = nullptr;
};

}  // namespace qv
