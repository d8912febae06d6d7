// Where a scroll stands, as every destination reports it: the chat room,
// IRC from the program and quillet-scroll. No platform header.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// How a scroll has been asked to stop.
enum class ScrollStop {
    None,
    Finish,   // no further art line; the closing lines still go out
    Abandon,  // nothing further at all, not even the closing lines
};

// Art lines and frame lines are counted apart, so that a destination that
// sends a frame (the header and closing lines) reports both without its
// reader knowing the frame's size. Over IRC a line counts once the server
// has handled it.
struct ScrollProgress {
    bool artRead = false;   // the art's lines are known
    std::size_t sent = 0;   // art lines sent so far
    std::size_t total = 0;  // art lines in all, once the art has been read
    ScrollStop stop = ScrollStop::None;
    std::size_t frameSent = 0;   // header and closing lines sent so far
    std::size_t frameTotal = 0;  // header and closing lines in all (0: none counted)
    // A word that holds for the whole scroll, shown with the count: over
    // IRC, the nickname used when the one asked for was taken ("as artist2
    // (artist taken)"). Empty: none. It is the ScrollRun's own (ScrollRun::
    // Note), valid while the scroll runs: whoever keeps it longer copies it.
    std::string_view note = {};

    // Every line of the scroll, frame included.
    std::size_t LinesSent() const { return sent + frameSent; }
    std::size_t Lines() const { return total + frameTotal; }
    // A stop left art lines unsent.
    bool CutShort() const { return stop != ScrollStop::None && sent < total; }

    friend bool operator==(const ScrollProgress&, const ScrollProgress&) = default;
};

// The status text of a running scroll, Windows-1252 (the dot is B7):
// "starting scroll · Esc stops", "scrolling 12 of 200 · Esc stops", and once
// a stop was asked for "stopping after 12 of 200"; a note follows the count
// ("scrolling 12 of 200 as artist2 (artist taken) · Esc stops").
std::string ScrollProgressText(const ScrollProgress& progress);

}  // namespace qv
