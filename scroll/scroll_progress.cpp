/*
 * Formats a scroll's progress as its status line.
 */
#include "scroll/scroll_progress.h"

namespace qv {

std::string ScrollProgressText(const ScrollProgress& progress) {
    std::string note;
    if (!progress.note.empty()) note.append(1, ' ').append(progress.note);
    const std::string where =
        std::to_string(progress.sent) + " of " + std::to_string(progress.total) + note;
    // A stop is checked first, even before the art is read: then it shows "stopping after 0 of 0".
    if (progress.stop != ScrollStop::None) return "stopping after " + where;
    if (!progress.artRead) return "starting scroll" + note + " \xB7 Esc stops";
    return "scrolling " + where + " \xB7 Esc stops";
}

}  // namespace qv
