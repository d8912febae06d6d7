// The messages of one IRC scroll, made the same way by the program and by
// quillet-scroll: the art's control bytes found (and made visible unless
// they are to go as they are), the art's lines as IRC has them
// (scroll/art_lines.h: a final line break ends the last line), encoded and
// framed; then, once the session knows how much the server adds when it
// relays a line, the lines too long for that found and, if the user agrees,
// cut. No I/O.
//
//   ScrollPlan plan = PlanScroll(art, Encoding::Utf8, IrcScrollFrame());
//   if (!plan.controls.empty()) ... ask;
//   auto tooLong = plan.LongLines(session.RelayOverhead());
//   if (!tooLong.empty()) ... ask, then plan.CutLongLines(session.RelayOverhead());
//   session.Scroll(std::move(plan.messages), now, plan.frame);
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "irc/irc_session.h"
#include "irc/irc_text.h"

namespace qv::irc {

enum class Controls {
    Visible,    // each control byte goes as ^A and so on
    AsTheyAre,  // sent unchanged, but for NUL, which no IRC message can hold: ^@
};

struct ScrollPlan {
    std::vector<ControlByte> controls;  // found in the art (the first few)
    std::vector<std::string> messages;  // header, art lines, closing lines; encoded
    FrameSize frame;
    Encoding encoding = Encoding::Utf8;

    // The messages too long for a server that adds `relayOverhead` bytes.
    [[nodiscard]] std::vector<LongLine> LongLines(std::size_t relayOverhead) const;
    // Cuts those messages to fit.
    void CutLongLines(std::size_t relayOverhead);
};

ScrollPlan PlanScroll(std::string_view art, Encoding encoding, const ScrollFrame& frame,
                      Controls controls = Controls::Visible);

}  // namespace qv::irc
