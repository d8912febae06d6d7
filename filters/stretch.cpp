#include "filters/stretch.h"

#include "filters/byte_scan.h"
#include "filters/lines.h"
#include "filters/text_buffer.h"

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

std::string DoubleChars(std::string_view s) {
    std::string doubled(2 * s.size(), '\0');
    DoubleInto(doubled.data(), s);
    return doubled;
}

std::string GetChar(std::string_view s, std::size_t n) {
    if (n == 0 || n > s.size()) return {};
    return std::string(1, s[n - 1]);
}

}  // namespace qv
