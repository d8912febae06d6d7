#include "filters/indent.h"

#include "filters/lines.h"
#include "filters/text_buffer.h"

namespace qv {

using filters_internal::BufferWriter;
using filters_internal::ForEachLine;
using filters_internal::TextBuffer;

std::string Indent(std::string_view art, const EventPump& pump) {
    TextBuffer buffer;
    BufferWriter out(buffer, art.size() + art.size() / 16);
    std::string scratch;
    bool first = true;
    ForEachLine(art, scratch, [&](std::string_view line, std::size_t readable) {
        if (pump) pump();
        out.Ensure(line.size() + 3);
        char*& at = out.at();
        if (!first) {
            at[0] = '\r';
            at[1] = '\n';
            at += 2;
        }
        first = false;
        *at++ = ' ';
        out.Copy(line.data(), line.size(), readable);
    });
    if (pump) pump();  // the empty line after the appended break
    out.Finish();
    return buffer.Take();
}

std::string UnIndent(std::string_view art) {
    TextBuffer buffer;
    BufferWriter out(buffer, art.size());
    std::string scratch;
    bool first = true;
    ForEachLine(art, scratch, [&](std::string_view line, std::size_t readable) {
        out.Ensure(line.size() + 2);
        char*& at = out.at();
        if (!first) {
            at[0] = '\r';
            at[1] = '\n';
            at += 2;
        }
        first = false;
        if (!line.empty()) out.Copy(line.data() + 1, line.size() - 1, readable - 1);
    });
    out.Finish();
    return buffer.Take();
}

}  // namespace qv
