#include "scroll/scroll_progress.h"

namespace qv {

std::string ScrollProgressText(const ScrollProgress& progress) {
    const std::string where =
        std::to_string(progress.sent) + " of " + std::to_string(progress.total);
    if (progress.stop != ScrollStop::None) return "stopping after " + where;
    if (!progress.artRead) return "starting scroll \xB7 Esc stops";
    return "scrolling " + where + " \xB7 Esc stops";
}

}  // namespace qv
