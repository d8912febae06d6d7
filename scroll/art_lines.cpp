/*
 * Splits art into views of its lines under a LineRule, and tells whether art holds only blanks;
 * neither copies the art.
 */
#include "scroll/art_lines.h"

namespace qv {

bool NothingToScroll(std::string_view art) {
    return art.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::vector<std::string_view> ArtLines(std::string_view art, LineRule rule) {
    const std::string_view ends = rule.lineFeed == LoneLineFeed::EndsLine ? "\r\n" : "\r";
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = art.find_first_of(ends, start);
        if (end == std::string_view::npos) {
            lines.push_back(art.substr(start));
            break;
        }
        lines.push_back(art.substr(start, end - start));
        start = end + 1;
        // A CR followed by LF is one line end. A lone LF gets here only under EndsLine, where it
        // ends a line by itself.
        if (art[end] == '\r' && start < art.size() && art[start] == '\n') ++start;
        // "a\r\n" gives {"a"} under EndsLastLine. Otherwise the loop goes round once more and the
        // npos branch adds a blank line: {"a", ""}.
        if (start == art.size() && rule.finalBreak == FinalBreak::EndsLastLine) break;
    }
    return lines;
}

}  // namespace qv
