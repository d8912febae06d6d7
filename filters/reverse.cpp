#include "filters/reverse.h"

#include <array>

#include "filters/lines_internal.h"
#include "filters/mirror_pairs.h"
#include "filters/sse2_internal.h"
#include "filters/text_buffer_internal.h"

namespace qv {
namespace {

// The pairs are disjoint and each exchange is a plain exchange of single
// characters, so all of them together are one byte map.
constexpr std::array<unsigned char, 256> kMirror = MirrorMap(kLeftRightPairs);

// Writes `line` backwards and mirrored to `out`, which has room for it.
void MirrorInto(char* out, std::string_view line) {
    const auto* in = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t n = line.size();
    std::size_t i = 0;
#ifdef QV_FILTERS_SSE2
    __m128i firsts[kLeftRightPairs.size()];
    __m128i seconds[kLeftRightPairs.size()];
    __m128i flips[kLeftRightPairs.size()];
    for (std::size_t k = 0; k < kLeftRightPairs.size(); ++k) {
        const auto [a, b] = kLeftRightPairs[k];
        firsts[k] = _mm_set1_epi8(static_cast<char>(a));
        seconds[k] = _mm_set1_epi8(static_cast<char>(b));
        flips[k] = _mm_set1_epi8(static_cast<char>(a ^ b));
    }
    for (; i + 16 <= n; i += 16) {
        // The sixteen bytes that end n - i bytes into the line, in reverse order.
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + n - i - 16));
        v = _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 3, 0, 1));
        v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
        __m128i r = v;
        for (std::size_t k = 0; k < kLeftRightPairs.size(); ++k) {
            const __m128i either =
                _mm_or_si128(_mm_cmpeq_epi8(v, firsts[k]), _mm_cmpeq_epi8(v, seconds[k]));
            r = _mm_xor_si128(r, _mm_and_si128(either, flips[k]));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
    }
    if (i < n && n >= 16) {
        // The rest ends the output: mirror the line's first sixteen bytes
        // into its last sixteen, over bytes that come out the same.
        MirrorInto(out + n - 16, line.substr(0, 16));
        return;
    }
#endif
    for (; i < n; ++i) out[i] = static_cast<char>(kMirror[in[n - 1 - i]]);
}

}  // namespace

char MirrorLeftRight(char c) {
    return static_cast<char>(kMirror[static_cast<unsigned char>(c)]);
}

std::string Reverse(std::string_view art) {
    if (art.empty()) return {};
    return filters_internal::RebuildLines(
        art, art.size(), [](std::string_view line) { return line.size(); },
        [](filters_internal::BufferWriter& out, std::string_view line, std::size_t) {
            MirrorInto(out.at(), line);
            out.at() += line.size();
        });
}

}  // namespace qv
