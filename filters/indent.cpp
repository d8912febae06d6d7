/*
 * Shifts art one column through RebuildLines: Indent reserves one byte more per line and writes a
 * space before each copied line, and UnIndent copies each line from its second byte.
 */
#include "filters/indent.h"

#include "filters/lines_internal.h"
#include "filters/text_buffer_internal.h"

namespace qv {

using filters_internal::BufferWriter;
using filters_internal::RebuildLines;

std::string Indent(std::string_view art, const EventPump& pump) {
    std::string result = RebuildLines(
        art, art.size() + art.size() / 16, [](std::string_view line) { return line.size() + 1; },
        [&](BufferWriter& out, std::string_view line, std::size_t readable) {
            if (pump) pump();
            *out.at()++ = ' ';
            out.Copy(line.data(), line.size(), readable);
        });
    if (pump) pump();  // the empty line after the appended break
    return result;
}

std::string UnIndent(std::string_view art) {
    return RebuildLines(
        art, art.size(), [](std::string_view line) { return line.size(); },
        [](BufferWriter& out, std::string_view line, std::size_t readable) {
            // The copy starts one byte in, so one byte less may be read; an empty line has nothing
            // to drop and stays empty.
            if (!line.empty()) out.Copy(line.data() + 1, line.size() - 1, readable - 1);
        });
}

}  // namespace qv
