#include "irc/scroll_plan.h"

namespace qv::irc {

ScrollPlan PlanScroll(std::string_view art, Encoding encoding, const ScrollFrame& frame,
                      Controls controls) {
    ScrollPlan plan;
    plan.encoding = encoding;
    plan.controls = FindControlBytes(art);
    // Made visible before the lines are measured, so that their lengths are
    // those of what is sent.
    std::string shown;
    if (!plan.controls.empty() && controls == Controls::Visible) {
        shown = WithControlsVisible(art);
        art = shown;
    } else if (art.find('\0') != std::string_view::npos) {
        // A NUL cannot travel inside an IRC message (a server ends or drops
        // the line there), so it is shown even when the other control bytes
        // go as they are.
        for (const char c : art)
            shown += c == '\0' ? std::string_view("^@") : std::string_view(&c, 1);
        art = shown;
    }
    plan.messages = ScrollMessages(art, encoding, frame, kIrcLines.finalBreak);
    plan.frame = {frame.header.size(), frame.closing.size()};
    return plan;
}

std::vector<LongLine> ScrollPlan::LongLines(std::size_t relayOverhead) const {
    return FindLongLines(messages, relayOverhead);
}

void ScrollPlan::CutLongLines(std::size_t relayOverhead) {
    for (const LongLine& line : LongLines(relayOverhead))
        messages[line.index] = CutToFit(messages[line.index], relayOverhead, encoding);
}

}  // namespace qv::irc
