// The line model of the line filters (Indent, Un-Indent, Stretch, Reverse).
// A carriage return (CR) ends a line, whatever follows it; a line feed (LF)
// never does and is dropped from every line. A text that ends with a CR has
// one more, empty, line after it. The filters split the text once and
// rebuild it line by line, the lines joined by CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "filters/byte_scan_internal.h"
#include "filters/text_buffer_internal.h"

namespace qv::filters_internal {

// Calls `visit(line, readable)` for each line of `text`, in order: the lines
// of the text itself, the empty text counting as one empty line (the lines of
// `text` + CR LF but the empty last one). A line that holds LFs is
// handed over from `scratch`, without them; any other is a view into `text`.
// `readable` is how many bytes may be read from the line's start (the line
// and what follows it in the same string).
template <typename Visit>
void ForEachLine(std::string_view text, std::string& scratch, Visit&& visit) {
    const char* const base = text.data();
    std::size_t start = 0;
    bool lineFeeds = false;
    auto finishLine = [&](std::size_t end) {
        std::string_view line(base + start, end - start);
        std::size_t readable = text.size() - start;
        if (lineFeeds) {
            scratch.clear();
            for (char c : line)
                if (c != '\n') scratch += c;
            line = scratch;
            readable = scratch.size();
            lineFeeds = false;
        }
        visit(line, readable);
    };
    static constexpr char kBreaks[2] = {'\r', '\n'};
    ScanForBytes(base, 0, text.size(), kBreaks, [&](std::size_t at) {
        if (base[at] == '\n') {
            // The LF of a CR LF break starts the next line: skip it there.
            if (at == start) {
                ++start;
            } else {
                lineFeeds = true;
            }
        } else {
            finishLine(at);
            start = at + 1;
        }
        return at + 1;
    });
    finishLine(text.size());
}

// Rebuilds `text` line by line, the lines as ForEachLine gives them, joined
// by CR LF (none after the last). For each line, `room(line)` bytes are made
// available, then `write(out, line, readable)` writes the new line through
// out.at() and moves it past what it wrote. `expected` is about the size of
// the result.
template <typename Room, typename Write>
std::string RebuildLines(std::string_view text, std::size_t expected, Room&& room, Write&& write) {
    TextBuffer buffer;
    BufferWriter out(buffer, expected);
    std::string scratch;
    bool first = true;
    ForEachLine(text, scratch, [&](std::string_view line, std::size_t readable) {
        out.Ensure(room(line) + 2);
        if (!first) {
            char*& at = out.at();
            at[0] = '\r';
            at[1] = '\n';
            at += 2;
        }
        first = false;
        write(out, line, readable);
    });
    out.Finish();
    return buffer.Take();
}

}  // namespace qv::filters_internal
