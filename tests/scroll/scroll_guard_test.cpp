// One scroll at a time, its stop and its progress text, without any window.
#include "scroll/scroll_guard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qv::test {
namespace {

// Stands for the lock shared with other copies of the program.
struct SharedLock {
    // When true, TryAcquire fails, as if another running copy held the lock.
    bool heldElsewhere = false;
    int holds = 0;  // by this copy, now
};

// Counts holds in SharedLock, so a test can see each acquire matched by a release.
class FakeCopyLock final : public CopyLock {
public:
    explicit FakeCopyLock(SharedLock& shared) : shared_(shared) {}
    bool TryAcquire() override {
        // A refused acquire does not count as a hold.
        if (shared_.heldElsewhere) return false;
        ++shared_.holds;
        return true;
    }
    void Release() override { --shared_.holds; }

private:
    SharedLock& shared_;
};

// What the window would be told, as one line each.
struct Seen {
    std::vector<std::string> events;
    // Handlers for start, progress and end. Progress is stored as its formatted text, and the end
    // as "ended " plus the reason.
    ScrollGuard::Events Events() {
        return {[this] { events.push_back("started"); },
                [this](const ScrollProgress& p) { events.push_back(ScrollProgressText(p)); },
                [this](const std::string& why) { events.push_back("ended " + why); }};
    }
};

TEST(ScrollProgressText, SaysWhereTheScrollStandsInWindows1252) {
    struct Case {
        ScrollProgress progress;
        std::string text;
    };
    // Before the art is read the text says "starting". After, it says "scrolling sent of total".
    // Once a Finish stop is asked, it says "stopping after sent of total" without the Esc hint,
    // even when nothing was read (0 of 0).
    const std::vector<Case> cases{
        {{false, 0, 0, ScrollStop::None}, "starting scroll \xB7 Esc stops"},
        {{true, 12, 200, ScrollStop::None}, "scrolling 12 of 200 \xB7 Esc stops"},
        {{true, 0, 1, ScrollStop::None}, "scrolling 0 of 1 \xB7 Esc stops"},
        {{true, 12, 200, ScrollStop::Finish}, "stopping after 12 of 200"},
        {{false, 0, 0, ScrollStop::Finish}, "stopping after 0 of 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScrollProgressText(c.progress), c.text);

    // A note follows the count.
    ScrollProgress noted;
    // The note goes after the count and before the Esc hint, in each of the three forms.
    noted.note = "as artist1 (artist taken)";
    EXPECT_EQ(ScrollProgressText(noted),
              "starting scroll as artist1 (artist taken) \xB7 Esc stops");
    noted.artRead = true;
    noted.sent = 3;
    noted.total = 20;
    EXPECT_EQ(ScrollProgressText(noted),
              "scrolling 3 of 20 as artist1 (artist taken) \xB7 Esc stops");
    noted.stop = ScrollStop::Finish;
    EXPECT_EQ(ScrollProgressText(noted), "stopping after 3 of 20 as artist1 (artist taken)");
}

TEST(ScrollGuard, RunsOneScrollAtATimeAndReportsItsCourse) {
    Seen seen;
    SharedLock shared;
    ScrollGuard guard(seen.Events(), std::make_unique<FakeCopyLock>(shared));
    int nestedRuns = 0;
    // The lock is held only while the callback runs. ArtRead(2) reports "0 of 2", and each
    // LineSent raises the count by one.
    EXPECT_EQ(guard.Run([&](ScrollRun& run) {
        EXPECT_TRUE(guard.Busy());
        EXPECT_EQ(shared.holds, 1);
        run.ArtRead(2);
        run.LineSent();
        // Commands that arrive from the event loop meanwhile are refused.
        EXPECT_EQ(guard.Run([&](ScrollRun&) { ++nestedRuns; }), ScrollGuard::Outcome::Busy);
        EXPECT_EQ(guard.RunBrief([&] { ++nestedRuns; }), ScrollGuard::Outcome::Busy);
        run.LineSent();
    }),
              ScrollGuard::Outcome::Ran);
    EXPECT_EQ(nestedRuns, 0);
    EXPECT_FALSE(guard.Busy());
    EXPECT_EQ(shared.holds, 0);
    // A normal end reports an empty reason, hence "ended " with nothing after it.
    const std::vector<std::string> expected{"started",
                                            "starting scroll \xB7 Esc stops",
                                            "scrolling 0 of 2 \xB7 Esc stops",
                                            "scrolling 1 of 2 \xB7 Esc stops",
                                            "scrolling 2 of 2 \xB7 Esc stops",
                                            "ended "};
    EXPECT_EQ(seen.events, expected);

    // Free again: the next scroll and a banner run.
    EXPECT_EQ(guard.Run([](ScrollRun&) {}), ScrollGuard::Outcome::Ran);
    EXPECT_EQ(guard.RunBrief([] {}), ScrollGuard::Outcome::Ran);
}

// A note (the nickname used over IRC) stays with every report to the
// scroll's end, through the counts a destination reports itself.
TEST(ScrollGuard, ANoteStaysWithTheProgressToTheEnd) {
    Seen seen;
    // This guard is made without a copy lock.
    ScrollGuard guard(seen.Events());
    (void)guard.Run([](ScrollRun& run) {
        // Note reports a progress line of its own right away. The later Count values carry no
        // note, yet each report still shows it.
        run.Note("as a1 (a taken)");
        ScrollProgress counted;
        counted.artRead = true;
        counted.total = 2;
        // sent goes 0, 1, 2, giving three reports.
        for (counted.sent = 0; counted.sent <= 2; ++counted.sent) run.Count(counted);
    });
    const std::vector<std::string> expected{"started",
                                            "starting scroll \xB7 Esc stops",
                                            "starting scroll as a1 (a taken) \xB7 Esc stops",
                                            "scrolling 0 of 2 as a1 (a taken) \xB7 Esc stops",
                                            "scrolling 1 of 2 as a1 (a taken) \xB7 Esc stops",
                                            "scrolling 2 of 2 as a1 (a taken) \xB7 Esc stops",
                                            "ended "};
    EXPECT_EQ(seen.events, expected);
}

TEST(ScrollGuard, RefusesWhileAnotherCopyHoldsTheLock) {
    Seen seen;
    SharedLock shared{true, 0};
    ScrollGuard guard(seen.Events(), std::make_unique<FakeCopyLock>(shared));
    int runs = 0;
    // While the lock is held elsewhere, both calls return OtherCopy without running a callback or
    // reporting any event.
    EXPECT_EQ(guard.Run([&](ScrollRun&) { ++runs; }), ScrollGuard::Outcome::OtherCopy);
    EXPECT_EQ(guard.RunBrief([&] { ++runs; }), ScrollGuard::Outcome::OtherCopy);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_FALSE(guard.Busy());

    shared.heldElsewhere = false;
    // Once the lock is free, RunBrief holds it during its callback and releases it afterwards.
    EXPECT_EQ(guard.RunBrief([&] { EXPECT_EQ(shared.holds, 1); }), ScrollGuard::Outcome::Ran);
    EXPECT_EQ(shared.holds, 0);
}

// Stops rank None, then Finish, then Abandon. A later, weaker request never lowers the stop.
// Abandon from the sending side carries its reason to the end report.
TEST(ScrollGuard, AStopOnlyEverGetsStronger) {
    struct Case {
        const char* name;
        std::vector<ScrollStop> requests;  // from the window, in order
        const char* abandonWhy;            // from the sending side, last; nullptr: none
        ScrollStop result;
        std::string ended;
    };
    const std::vector<Case> cases{
        {"none", {}, nullptr, ScrollStop::None, "ended "},
        {"stop", {ScrollStop::Finish}, nullptr, ScrollStop::Finish, "ended "},
        {"stop twice",
         {ScrollStop::Finish, ScrollStop::Finish},
         nullptr,
         ScrollStop::Finish,
         "ended "},
        {"stop then exit",
         {ScrollStop::Finish, ScrollStop::Abandon},
         nullptr,
         ScrollStop::Abandon,
         "ended "},
        {"exit then stop",
         {ScrollStop::Abandon, ScrollStop::Finish},
         nullptr,
         ScrollStop::Abandon,
         "ended "},
        {"client gone", {}, "no answer", ScrollStop::Abandon, "ended no answer"},
        {"stop, then client gone",
         {ScrollStop::Finish},
         "no answer",
         ScrollStop::Abandon,
         "ended no answer"},
    };
    for (const Case& c : cases) {
        std::string ended;
        // Only the end handler is given. The start and progress handlers are null, and the guard
        // runs without them.
        ScrollGuard guard(
            {nullptr, nullptr, [&](const std::string& why) { ended = "ended " + why; }});
        ScrollStop seen = ScrollStop::None;
        (void)guard.Run([&](ScrollRun& run) {
            for (ScrollStop request : c.requests) guard.RequestStop(request);
            if (c.abandonWhy) run.Abandon(c.abandonWhy);
            seen = run.Progress().stop;
            // Stopping is true for any stop, and Abandoned only for Abandon.
            EXPECT_EQ(run.Stopping(), c.result != ScrollStop::None) << c.name;
            EXPECT_EQ(run.Abandoned(), c.result == ScrollStop::Abandon) << c.name;
        });
        EXPECT_EQ(seen, c.result) << c.name;
        EXPECT_EQ(ended, c.ended) << c.name;
    }
}

TEST(ScrollGuard, AStopAskedForWhileIdleDoesNotReachTheNextScroll) {
    ScrollGuard guard;
    // A stop asked for while no scroll runs is dropped, so the next Run starts with no stop.
    guard.RequestStop(ScrollStop::Abandon);
    bool stopping = true;
    (void)guard.Run([&](ScrollRun& run) { stopping = run.Stopping(); });
    EXPECT_FALSE(stopping);
}

}  // namespace
}  // namespace qv::test
