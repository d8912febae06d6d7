#include "filters/smear.h"

#include <cstring>

#include "filters/byte_scan.h"
#include "filters/text_buffer.h"


namespace qv {
namespace {

constexpr SubstitutionStep kSmearSteps[] = {
    {"|", "\xA6"},
    {"   \xA6", ".:;\xA6"},
    {"  \xA6", ":;\xA6"},
    {" \xA6", ";\xA6"},
    {"   /", ".:;/"},
    {"  /", ":;/"},
    {" /", ";/"},
    {"   \\", ".:;\\"},
    {"  \\", ":;\\"},
    {" \\", ";\\"},
    {"   '", ".:;'"},
    {"  '", ":;'"},
    {" '", ";'"},
};

constexpr char kBrokenBar = '\xA6';

// Shades the spaces in front of the mark at `i` and turns a vertical line
// into a broken bar. The steps above come to this in one pass: a run of
// spaces ends at one mark only, shading puts in no space, and each mark's
// three-space step runs before its two- and one-space steps.
void ShadeMark(char* out, const char* in, std::size_t i) {
    if (in[i] == '|') out[i] = kBrokenBar;
    std::size_t run = 0;
    while (run < 3 && run < i && in[i - 1 - run] == ' ') ++run;
    static constexpr const char* kShades[] = {"", ";", ":;", ".:;"};
    std::memcpy(out + i - run, kShades[run], run);
}

}  // namespace

std::span<const SubstitutionStep> SmearSteps() { return kSmearSteps; }

std::string Smear(std::string_view art) {
    const std::size_t n = art.size();
    filters_internal::TextBuffer buffer;
    buffer.Reset(n);
    char* const out = buffer.Room(n);
    std::memcpy(out, art.data(), n);
    buffer.Commit(n);
    const char* const in = art.data();
    static constexpr char kMarks[5] = {'|', kBrokenBar, '/', '\\', '\''};
    filters_internal::ScanForBytes(in, 0, n, kMarks, [&](std::size_t at) {
        ShadeMark(out, in, at);
        return at + 1;
    });
    return buffer.Take();
}

}  // namespace qv
