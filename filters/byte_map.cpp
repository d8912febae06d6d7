#include "filters/byte_map.h"

#include <cstring>
#include <string>
#include <vector>

#include "filters/windows1252.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QV_FILTERS_SSE2 1
#endif

namespace qv::filters_internal {

ByteMap::ByteMap() {
    for (int c = 0; c < 256; ++c) {
        length_[c] = 1;
        bytes_[c].fill(0);
        bytes_[c][0] = static_cast<char>(c);
    }
}

std::optional<ByteMap> ByteMap::Compose(std::span<const SubstitutionStep> steps) {
    ByteMap map;
    std::string current;
    std::string next;
    for (int c = 0; c < 256; ++c) {
        current.assign(1, static_cast<char>(c));
        for (const SubstitutionStep& step : steps) {
            const unsigned char find = kLower[static_cast<unsigned char>(step.find[0])];
            next.clear();
            for (char b : current) {
                if (kLower[static_cast<unsigned char>(b)] == find) {
                    next += step.replacement;
                } else {
                    next += b;
                }
            }
            current.swap(next);
        }
        if (current.size() > kMaxEntry) return std::nullopt;
        map.length_[c] = static_cast<unsigned char>(current.size());
        map.bytes_[c].fill(0);
        std::memcpy(map.bytes_[c].data(), current.data(), current.size());
        if (current.size() != 1) map.one_to_one_ = false;
    }
    return map;
}

void ByteMap::Set(unsigned char from, unsigned char to) {
    bytes_[from][0] = static_cast<char>(to);
}

void ByteMap::Apply(TextBuffer& out, std::string_view in) const {
    const std::size_t n = in.size();
    if (one_to_one_) {
        out.Reset(n);
        Translate(out.Room(n), in);
        out.Commit(n);
        return;
    }
    // Each byte stores a whole entry and advances by its length, so the
    // output needs kMaxEntry bytes of slack; work in blocks to bound it.
    constexpr std::size_t kBlock = 4096;
    out.Reset(n + kMaxEntry);
    const auto* src = reinterpret_cast<const unsigned char*>(in.data());
    for (std::size_t done = 0; done < n;) {
        const std::size_t count = std::min(kBlock, n - done);
        char* const start = out.Room(count * kMaxEntry + kMaxEntry);
        char* dst = start;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char c = src[done + i];
            std::memcpy(dst, bytes_[c].data(), kMaxEntry);
            dst += length_[c];
        }
        out.Commit(static_cast<std::size_t>(dst - start));
        done += count;
    }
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
                flip[changed] = static_cast<unsigned char>(c ^ to);
            }
            ++changed;
        }
    }
    if (changed <= 8) {
        __m128i from_v[8];
        __m128i flip_v[8];
        for (int k = 0; k < changed; ++k) {
            from_v[k] = _mm_set1_epi8(static_cast<char>(from[k]));
            flip_v[k] = _mm_set1_epi8(static_cast<char>(flip[k]));
        }
        for (; i + 16 <= n; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            __m128i r = v;
            for (int k = 0; k < changed; ++k)
                r = _mm_xor_si128(r, _mm_and_si128(_mm_cmpeq_epi8(v, from_v[k]), flip_v[k]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
        }
    }
#endif
    for (; i < n; ++i) out[i] = bytes_[src[i]][0];
}

}  // namespace qv::filters_internal
