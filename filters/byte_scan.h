// Fast scans over art text for given bytes, sixteen bytes at a time where
// the processor has SSE2 (every x86-64), one at a time elsewhere.
#pragma once

#include <bit>
#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QV_FILTERS_SSE2 1
#endif

namespace qv::filters_internal {

// Calls `found(p)` for the positions p in [from, to) that hold one of the
// bytes of `set`, in order. `found` returns where the scan resumes (past p).
template <std::size_t K, typename Found>
inline void ScanForBytes(const char* base, std::size_t from, std::size_t to,
                         const char (&set)[K], Found&& found) {
    std::size_t i = from;
#ifdef QV_FILTERS_SSE2
    __m128i needles[K];
    for (std::size_t k = 0; k < K; ++k) needles[k] = _mm_set1_epi8(set[k]);
    while (i + 32 <= to) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + 16));
        __m128i hits_a = _mm_cmpeq_epi8(a, needles[0]);
        __m128i hits_b = _mm_cmpeq_epi8(b, needles[0]);
        for (std::size_t k = 1; k < K; ++k) {
            hits_a = _mm_or_si128(hits_a, _mm_cmpeq_epi8(a, needles[k]));
            hits_b = _mm_or_si128(hits_b, _mm_cmpeq_epi8(b, needles[k]));
        }
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits_a)) |
                          (static_cast<unsigned>(_mm_movemask_epi8(hits_b)) << 16);
        if (mask == 0) {
            i += 32;
            continue;
        }
        i = found(i + static_cast<std::size_t>(std::countr_zero(mask)));
    }
#endif
    while (i < to) {
        bool hit = false;
        for (std::size_t k = 0; k < K; ++k) hit |= base[i] == set[k];
        i = hit ? found(i) : i + 1;
    }
}

template <typename Found>
inline void ScanForByte(const char* base, std::size_t from, std::size_t to, char c,
                        Found&& found) {
    const char set[1] = {c};
    ScanForBytes(base, from, to, set, found);
}

// The end of the run of byte `c` that starts at or before `from`: the first
// position at or after `from` that holds another byte, or `to`.
inline std::size_t RunEnd(const char* base, std::size_t from, std::size_t to, char c) {
    std::size_t i = from;
#ifdef QV_FILTERS_SSE2
    const __m128i needle = _mm_set1_epi8(c);
    while (i + 16 <= to) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const auto other = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, needle))) ^ 0xFFFFu;
        if (other != 0) return i + static_cast<std::size_t>(std::countr_zero(other));
        i += 16;
    }
#endif
    while (i < to && base[i] == c) ++i;
    return i;
}

}  // namespace qv::filters_internal
