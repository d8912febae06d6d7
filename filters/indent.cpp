#include "filters/indent.h"

#include "filters/lines.h"
#include "filters/text_buffer.h"

namespace qv {

std::string Indent(std::string_view art, const EventPump& pump) {
    filters_internal::TextBuffer out;
    out.Reset(art.size() + art.size() / 16 + 16);
    std::string scratch;
    bool first = true;
    filters_internal::ForEachLine(art, scratch, [&](std::string_view line) {
        if (pump) pump();
        if (!first) out.Append("\r\n", 2);
        first = false;
        out.Append(' ');
        out.Append(line);
    });
    if (pump) pump();  // the empty line after the appended break
    return out.Take();
}

std::string UnIndent(std::string_view art) {
    filters_internal::TextBuffer out;
    out.Reset(art.size() + 16);
    std::string scratch;
    bool first = true;
    filters_internal::ForEachLine(art, scratch, [&](std::string_view line) {
        if (!first) out.Append("\r\n", 2);
        first = false;
        if (!line.empty()) out.Append(line.substr(1));
    });
    return out.Take();
}

}  // namespace qv
