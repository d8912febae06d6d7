// The line model of the line filters. A carriage return (CR) ends a line,
// whatever follows it; a line feed (LF) never does and is dropped from every
// line. A text that ends with a CR has one more, empty, line after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qv {

// The number of lines of `text`: 0 for the empty text, otherwise one more
// than the number of CRs in it.
std::int32_t CountLines(std::string_view text);

// Line `n` of `text` (counting from 1) without its CR and LF characters; the
// empty string when n is below 1 or above CountLines(text). Line 1 of a text
// without any CR is the whole text, LFs removed.
std::string GetLine(std::string_view text, std::int32_t n);

namespace filters_internal {

// Calls `visit(line)` for each line of `text`, in order, as GetLine gives
// them for n = 1 .. CountLines(text + CR LF) - 1: the lines of the text
// itself, the empty text counting as one empty line. A line that holds LFs is
// handed over from `scratch`, without them; any other is a view into `text`.
template <typename Visit>
void ForEachLine(std::string_view text, std::string& scratch, Visit&& visit) {
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
        const char* const line_end = cr ? static_cast<const char*>(cr) : end;
        std::string_view line(p, static_cast<std::size_t>(line_end - p));
        if (line.find('\n') != std::string_view::npos) {
            scratch.clear();
            for (char c : line)
                if (c != '\n') scratch += c;
            line = scratch;
        }
        visit(line);
        if (cr == nullptr) return;
        p = line_end + 1;
    }
}

}  // namespace filters_internal
}  // namespace qv
