#include "filters/smear.h"

#include <algorithm>
#include <cstring>

#include "filters/byte_scan_internal.h"
#include "filters/text_buffer_internal.h"

namespace qv {
namespace {

constexpr char kBrokenBar = '\xA6';

// Shades the spaces in front of the mark at `i` and turns a vertical line
// into a broken bar. Smear is defined as a chain of replace-all steps: "|" by
// the broken bar, then for each mark (broken bar, slash, backslash,
// apostrophe) three spaces and the mark by ".:;" and the mark, then two
// spaces, then one. The chain comes to this in one pass: a run of spaces ends
// at one mark only, shading puts in no space, and each mark's three-space
// step runs before its two- and one-space steps.
void ShadeMark(char* out, const char* in, std::size_t i) {
    if (in[i] == '|') out[i] = kBrokenBar;
    if (i < 3) {
        std::size_t run = 0;
        while (run < i && in[i - 1 - run] == ' ') ++run;
        static constexpr const char* kShades[] = {"", ";", ":;"};
        std::memcpy(out + i - run, kShades[run], run);
        return;
    }
    // Without branches on the spaces: the k-th space in front of the mark
    // always becomes the same shade (";", ":", "." for k = 1, 2, 3).
    const bool one = in[i - 1] == ' ';
    const bool two = one && in[i - 2] == ' ';
    const bool three = two && in[i - 3] == ' ';
    out[i - 1] = one ? ';' : out[i - 1];
    out[i - 2] = two ? ':' : out[i - 2];
    out[i - 3] = three ? '.' : out[i - 3];
}

}  // namespace

std::string Smear(std::string_view art) {
    // A block at a time: copy it, then shade in front of its marks (which
    // may reach back into the block before).
    constexpr std::size_t kBlock = 64 * 1024;
    const std::size_t n = art.size();
    const char* const in = art.data();
    filters_internal::TextBuffer buffer;
    buffer.Reset(n);
    static constexpr char kMarks[5] = {'|', kBrokenBar, '/', '\\', '\''};
    for (std::size_t done = 0; done < n; done += kBlock) {
        const std::size_t count = std::min(kBlock, n - done);
        std::memcpy(buffer.Room(count), in + done, count);
        buffer.Commit(count);
        char* const out = buffer.data();
        filters_internal::ScanForBytes(in, done, done + count, kMarks, [&](std::size_t at) {
            ShadeMark(out, in, at);
            return at + 1;
        });
    }
    return buffer.Take();
}

}  // namespace qv
