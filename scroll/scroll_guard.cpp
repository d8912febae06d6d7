/*
 * Lets only one scroll run at a time, within the program and, through a CopyLock, across its
 * copies. It passes each change in a scroll's progress to the window's callbacks. Run lends a
 * ScrollRun on its stack to the destination's loop, which reports lines and reads stops.
 * RequestStop reaches that same ScrollRun through run_ while the loop waits.
 */
#include "scroll/scroll_guard.h"

#include <utility>

namespace qv {
namespace {

// Holds the lock of the copies for one command, when there is one.
class CopyHold {
public:
    explicit CopyHold(CopyLock* lock)
        : lock_(lock && lock->TryAcquire() ? lock : nullptr), held_(!lock || lock_) {}
    ~CopyHold() {
        if (lock_) lock_->Release();
    }
    CopyHold(const CopyHold&) = delete;
    CopyHold& operator=(const CopyHold&) = delete;
    bool Held() const { return held_; }

private:
    CopyLock* lock_;
    bool held_;
};

}  // namespace

void ScrollRun::ArtRead(std::size_t lines) {
    progress_.artRead = true;
    progress_.total = lines;
    if (report_) report_(progress_);
}

void ScrollRun::LineSent() {
    ++progress_.sent;
    if (report_) report_(progress_);
}

void ScrollRun::Count(const ScrollProgress& counted) {
    // The run's own stop and note win over the counted ones, so a count never undoes a stop;
    // identical counts report nothing.
    ScrollProgress next = counted;
    next.stop = progress_.stop;
    next.note = progress_.note;
    if (next == progress_) return;
    progress_ = next;
    if (report_) report_(progress_);
}

void ScrollRun::Note(std::string note) {
    if (note == note_) return;
    // note_ owns the text and progress_.note only views it, so the view stays valid until the run
    // ends.
    note_ = std::move(note);
    progress_.note = note_;
    if (report_) report_(progress_);
}

void ScrollRun::Abandon(std::string why) {
    Stop(ScrollStop::Abandon, std::move(why));
}

void ScrollRun::Stop(ScrollStop how, std::string why) {
    // With the order None, Finish, Abandon, a stop can only grow: a Finish after an Abandon, or a
    // repeat, is ignored and not reported.
    if (how <= progress_.stop) return;
    progress_.stop = how;
    // RequestStop passes an empty why, which leaves an earlier Abandon's reason in place.
    if (!why.empty()) why_ = std::move(why);
    if (report_) report_(progress_);
}

ScrollGuard::ScrollGuard(Events events, std::unique_ptr<CopyLock> copies)
    : events_(std::move(events)), copies_(std::move(copies)) {}

ScrollGuard::~ScrollGuard() = default;

ScrollGuard::Outcome ScrollGuard::Run(const std::function<void(ScrollRun&)>& scroll) {
    if (run_) return Outcome::Busy;
    ScrollRun run(events_.progress);
    {
        const CopyHold hold(copies_.get());
        if (!hold.Held()) return Outcome::OtherCopy;
        // Busy from here on, also should the scroll end by an exception.
        struct Current {
            ScrollRun*& slot;
            ~Current() { slot = nullptr; }
        } current{run_};
        run_ = &run;
        if (events_.started) events_.started();
        if (events_.progress) events_.progress(run.Progress());
        scroll(run);
    }
    // The lock and run_ are let go before ended is called. An exception from scroll leaves the
    // block before this line, so ended is skipped.
    if (events_.ended) events_.ended(run.why_);
    return Outcome::Ran;
}

ScrollGuard::Outcome ScrollGuard::RunBrief(const std::function<void()>& send) {
    if (run_) return Outcome::Busy;
    // No ScrollRun and no events: send runs while the lock is held, and run_ stays null.
    const CopyHold hold(copies_.get());
    if (!hold.Held()) return Outcome::OtherCopy;
    send();
    return Outcome::Ran;
}

void ScrollGuard::RequestStop(ScrollStop how) {
    if (run_) run_->Stop(how, {});
}

}  // namespace qv
