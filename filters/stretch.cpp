#include "filters/stretch.h"

#include "filters/lines_internal.h"
#include "filters/sse2_internal.h"
#include "filters/text_buffer_internal.h"

namespace qv {
namespace {

// Writes each byte of `s` twice to `out`, which has room for 2 * s.size().
void DoubleInto(char* out, std::string_view s) {
    const char* in = s.data();
    std::size_t n = s.size();
    std::size_t i = 0;
#ifdef QV_FILTERS_SSE2
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(v, v));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(v, v));
    }
    if (i < n && n >= 16) {
        // The rest: double the last sixteen bytes, over some already done.
        DoubleInto(out + 2 * (n - 16), s.substr(n - 16));
        return;
    }
#endif
    for (; i < n; ++i) {
        out[2 * i] = in[i];
        out[2 * i + 1] = in[i];
    }
}

}  // namespace

std::string Stretch(std::string_view art) {
    if (art.empty()) return {};
    return filters_internal::RebuildLines(
        art, 2 * art.size(), [](std::string_view line) { return 2 * line.size(); },
        [](filters_internal::BufferWriter& out, std::string_view line, std::size_t) {
            DoubleInto(out.at(), line);
            out.at() += 2 * line.size();
        });
}

}  // namespace qv
