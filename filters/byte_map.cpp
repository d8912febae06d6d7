/*
 * Builds and runs a map from each byte to a short string. Compose folds a chain of single-byte
 * replace-all steps into one table entry per byte, and Apply runs that table over a text. When
 * every byte maps to exactly one byte, Apply writes output of the input's size through Translate,
 * which uses SSE2 to flip the few changed bytes sixteen at a time. Otherwise OutputSize first
 * measures the exact output, then Apply copies a fixed kMaxEntry bytes per input byte and advances
 * by the entry's real length. Both SSE2 paths are taken only when at most eight bytes are
 * affected; a scalar loop handles the rest.
 */
#include <algorithm>
#include <cstring>

#include "filters/byte_map_internal.h"
#include "filters/sse2_internal.h"
#include "filters/windows1252_internal.h"

namespace qv::filters_internal {

// Each entry starts as the byte itself, length 1, zero-padded to kMaxEntry, so Compose can rewrite
// it in place.
ByteMap::ByteMap() {
    for (int c = 0; c < 256; ++c) {
        length_[c] = 1;
        bytes_[c].fill(0);
        bytes_[c][0] = static_cast<char>(c);
    }
}

std::optional<ByteMap> ByteMap::Compose(std::span<const SubstitutionStep> steps) {
    ByteMap map;
    // Each step rewrites every entry as the earlier steps left it, so a later step also matches
    // bytes that an earlier step's replacement put there.
    for (const SubstitutionStep& step : steps) {
        // Only find[0] is read, which relies on the single-byte precondition. Both the find byte
        // and each entry byte pass through kLower before comparison, so a step matches every byte
        // that kLower sends to the same value.
        const unsigned char find = kLower[static_cast<unsigned char>(step.find[0])];
        const std::string_view replacement = step.replacement;
        for (int c = 0; c < 256; ++c) {
            // Rewrite the string that byte c maps to so far.
            const std::size_t length = map.length_[c];
            const char* const entry = map.bytes_[c].data();
            std::size_t matches = 0;
            for (std::size_t i = 0; i < length; ++i)
                if (kLower[static_cast<unsigned char>(entry[i])] == find) ++matches;
            if (matches == 0) continue;
            // For example, entry "ab" with find 'a' and replacement "xyz" has one match, giving 2
            // - 1 + 3 = 4 bytes. An empty replacement can shrink an entry to length 0, which
            // deletes the byte.
            const std::size_t newLength = length - matches + matches * replacement.size();
            // This is checked before anything is written, so rewritten cannot overflow, and one
            // overlong entry rejects the whole chain.
            if (newLength > kMaxEntry) return std::nullopt;
            // Zero-initialised, so the padding past newLength stays zero.
            std::array<char, kMaxEntry> rewritten{};
            std::size_t at = 0;
            for (std::size_t i = 0; i < length; ++i) {
                if (kLower[static_cast<unsigned char>(entry[i])] == find) {
                    std::memcpy(rewritten.data() + at, replacement.data(), replacement.size());
                    at += replacement.size();
                } else {
                    rewritten[at++] = entry[i];
                }
            }
            map.bytes_[c] = rewritten;
            map.length_[c] = static_cast<unsigned char>(newLength);
        }
    }
    // oneToOne_ is decided only here, after all steps. A byte that maps to a different single byte
    // keeps the fast path.
    for (int c = 0; c < 256; ++c)
        if (map.length_[c] != 1) map.oneToOne_ = false;
    return map;
}

void ByteMap::Apply(TextBuffer& out, std::string_view in) const {
    // A block at a time, so that the output is written while it is cached.
    constexpr std::size_t kBlock = 64 * 1024;
    const std::size_t n = in.size();
    // Output length equals input length, so the buffer is sized exactly and each block is
    // translated straight into it.
    if (oneToOne_) {
        out.Reset(n);
        for (std::size_t done = 0; done < n; done += kBlock) {
            const std::size_t count = std::min(kBlock, n - done);
            Translate(out.Room(count), in.substr(done, count));
            out.Commit(count);
        }
        return;
    }
    // Each byte stores a whole entry and advances by its length, so the
    // output needs kMaxEntry bytes of slack.
    const std::size_t size = OutputSize(in);
    out.Reset(size + kMaxEntry);
    const auto* src = reinterpret_cast<const unsigned char*>(in.data());
    for (std::size_t done = 0; done < n; done += kBlock) {
        const std::size_t count = std::min(kBlock, n - done);
        // No more than the rest of the output, whose size is known exactly.
        const std::size_t most = std::min(count * kMaxEntry, size - out.size());
        char* const start = out.Room(most + kMaxEntry);
        char* dst = start;
        for (std::size_t i = done; i < done + count; ++i) {
            const unsigned char c = src[i];
            // Copies the whole fixed-width entry whatever its length. The bytes past length_[c]
            // are overwritten by the next entry or fall into the slack, and only dst - start is
            // committed. For example, entries of lengths 2, 0 and 1 advance dst by 3.
            std::memcpy(dst, bytes_[c].data(), kMaxEntry);
            dst += length_[c];
        }
        out.Commit(static_cast<std::size_t>(dst - start));
    }
}

std::size_t ByteMap::OutputSize(std::string_view in) const {
    const std::size_t n = in.size();
    const auto* src = reinterpret_cast<const unsigned char*>(in.data());
    // The bytes that do not map to one byte, by the length they map to.
    unsigned char resized[8];
    int count = 0;
    // Stops once a ninth such byte is seen, since the vector path then no longer applies.
    for (int c = 0; c < 256 && count <= 8; ++c) {
        if (length_[c] != 1) {
            if (count < 8) resized[count] = static_cast<unsigned char>(c);
            ++count;
        }
    }
    std::size_t size = n;
    std::size_t i = 0;
#ifdef QV_FILTERS_SSE2
    if (count <= 8) {
        // Per needle, sixteen byte-wide counters (a match subtracts -1),
        // added up before they can overflow.
        std::size_t found[8] = {};
        __m128i needles[8];
        __m128i counters[8];
        for (int k = 0; k < count; ++k) {
            needles[k] = _mm_set1_epi8(static_cast<char>(resized[k]));
            counters[k] = _mm_setzero_si128();
        }
        auto flush = [&] {
            for (int k = 0; k < count; ++k) {
                // Summing against zero adds each eight-byte half into its own 64-bit lane. The low
                // 32 bits of the first lane and the low 16 bits of the second hold the two sums,
                // each at most 8 × 255.
                const __m128i sums = _mm_sad_epu8(counters[k], _mm_setzero_si128());
                found[k] += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                            static_cast<std::size_t>(_mm_extract_epi16(sums, 4));
                counters[k] = _mm_setzero_si128();
            }
        };
        std::size_t blocks = 0;
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            for (int k = 0; k < count; ++k)
                counters[k] = _mm_sub_epi8(counters[k], _mm_cmpeq_epi8(v, needles[k]));
            // A lane grows by at most one per block, so flushing every 255 blocks keeps each byte
            // counter at 255 or below.
            if (++blocks == 255) {
                flush();
                blocks = 0;
            }
        }
        flush();
        // Each found byte adds its entry length minus one. For example, "abc" with b mapped to
        // three bytes gives 3 + 1 × (3 − 1) = 5.
        for (int k = 0; k < count; ++k) size = size + found[k] * length_[resized[k]] - found[k];
    }
#endif
    // This is the tail after the vector loop, or every byte when more than eight bytes change size
    // or SSE2 is absent.
    for (; i < n; ++i) size = size + length_[src[i]] - 1;
    return size;
}

void ByteMap::Translate(char* out, std::string_view in) const {
    const std::size_t n = in.size();
    const auto* src = reinterpret_cast<const unsigned char*>(in.data());
    std::size_t i = 0;
#ifdef QV_FILTERS_SSE2
    // Few bytes change (a filter exchanges a handful of strokes): compare each
    // block with every byte that changes and flip the matches to their
    // targets.
    unsigned char from[8];
    unsigned char flip[8];
    int changed = 0;
    for (int c = 0; c < 256 && changed <= 8; ++c) {
        const auto to = static_cast<unsigned char>(bytes_[c][0]);
        if (to != c) {
            if (changed < 8) {
                from[changed] = static_cast<unsigned char>(c);
                // XOR with c ^ to turns c into to: 'a' XOR ('a' ^ 'b') gives 'b'.
                flip[changed] = static_cast<unsigned char>(c ^ to);
            }
            ++changed;
        }
    }
    if (changed <= 8) {
        __m128i fromV[8];
        __m128i flipV[8];
        for (int k = 0; k < changed; ++k) {
            fromV[k] = _mm_set1_epi8(static_cast<char>(from[k]));
            flipV[k] = _mm_set1_epi8(static_cast<char>(flip[k]));
        }
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i r = v;
            for (int k = 0; k < changed; ++k)
                r = _mm_xor_si128(r, _mm_and_si128(_mm_cmpeq_epi8(v, fromV[k]), flipV[k]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
        }
    }
#endif
    // Only the first byte of each entry is used, which is the whole entry when oneToOne_ holds.
    for (; i < n; ++i) out[i] = bytes_[src[i]][0];
}

}  // namespace qv::filters_internal
