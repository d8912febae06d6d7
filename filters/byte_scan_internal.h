// Fast scans over art text for given bytes, sixteen bytes at a time where
// the processor has SSE2 (every x86-64), one at a time elsewhere.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "filters/sse2_internal.h"

namespace qv::filters_internal {

// Calls `found(p)` for the positions p in [from, to) that hold one of the
// bytes of `set`, in order. `found` returns where the scan resumes (past p).
template <std::size_t K, typename Found>
inline void ScanForBytes(const char* base, std::size_t from, std::size_t to, const char (&set)[K],
                         Found&& found) {
    std::size_t i = from;
#ifdef QV_FILTERS_SSE2
    __m128i needles[K];
    for (std::size_t k = 0; k < K; ++k) needles[k] = _mm_set1_epi8(set[k]);
    while (i + 32 <= to) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + i + 16));
        __m128i hitsA = _mm_cmpeq_epi8(a, needles[0]);
        __m128i hitsB = _mm_cmpeq_epi8(b, needles[0]);
        for (std::size_t k = 1; k < K; ++k) {
            hitsA = _mm_or_si128(hitsA, _mm_cmpeq_epi8(a, needles[k]));
            hitsB = _mm_or_si128(hitsB, _mm_cmpeq_epi8(b, needles[k]));
        }
        auto mask = static_cast<std::uint32_t>(_mm_movemask_epi8(hitsA)) |
                    (static_cast<std::uint32_t>(_mm_movemask_epi8(hitsB)) << 16);
        // Every hit of the block, then on past it or past where `found` says.
        std::size_t resume = i + 32;
        while (mask != 0) {
            const std::size_t next = found(i + static_cast<std::size_t>(std::countr_zero(mask)));
            if (next >= i + 32) {
                resume = next;
                break;
            }
            mask &= ~std::uint32_t{0} << (next - i);
        }
        i = resume;
    }
#endif
    while (i < to) {
        bool hit = false;
        for (std::size_t k = 0; k < K; ++k) hit |= base[i] == set[k];
        i = hit ? found(i) : i + 1;
    }
}

template <typename Found>
inline void ScanForByte(const char* base, std::size_t from, std::size_t to, char c, Found&& found) {
    const char set[1] = {c};
    ScanForBytes(base, from, to, set, found);
}

// Calls `run(start, end)` for each maximal run of byte `c` in `text`, in
// order: text[start, end) holds only `c`, and neither neighbour is `c`.
template <typename Run>
inline void ForEachRun(const char* base, std::size_t n, char c, Run&& run) {
    std::size_t i = 0;
    std::size_t start = 0;
    bool inRun = false;
#ifdef QV_FILTERS_SSE2
    const __m128i needle = _mm_set1_epi8(c);
    auto mask16 = [&](std::size_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at));
        return static_cast<std::uint64_t>(
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, needle))));
    };
    for (; i + 64 <= n; i += 64) {
        const std::uint64_t mask =
            mask16(i) | (mask16(i + 16) << 16) | (mask16(i + 32) << 32) | (mask16(i + 48) << 48);
        // Walk the block from one change between `c` and other bytes to the next.
        unsigned at = 0;
        for (;;) {
            const std::uint64_t ahead = (inRun ? ~mask : mask) & (~std::uint64_t{0} << at);
            if (ahead == 0) break;
            at = static_cast<unsigned>(std::countr_zero(ahead));
            if (inRun) {
                run(start, i + at);
            } else {
                start = i + at;
            }
            inRun = !inRun;
        }
    }
#endif
    for (; i < n; ++i) {
        const bool isC = base[i] == c;
        if (isC && !inRun) start = i;
        if (!isC && inRun) run(start, i);
        inRun = isC;
    }
    if (inRun) run(start, n);
}

}  // namespace qv::filters_internal
