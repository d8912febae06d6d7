// Deterministic synthetic art for the benchmarks: lines of 20 to 120
// characters drawn from the art's own alphabet (runs of macrons and
// underscores, slashes, brackets, vertical lines, shading marks), about half
// of every line spaces, CR LF line ends. The same size and seed always give
// the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv::bench {

class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi].
    std::size_t Between(std::size_t lo, std::size_t hi) {
        return lo + static_cast<std::size_t>(Next() % (hi - lo + 1));
    }

private:
    std::uint64_t state_;
};

// Strokes and marks that art is drawn with (Windows-1252 bytes).
inline constexpr std::string_view kStrokes =
    "/\\|\xA6()[]{}'`,.:;\xB0\xB8\xB4\xA8^v*=-o<>\xAB\xBB\x8B\x9B\"";

// One line of `length` characters, without its line break, appended to `out`.
inline void AppendSyntheticLine(std::string& out, std::size_t length, SplitMix64& rng) {
    const std::size_t end = out.size() + length;
    while (out.size() < end) {
        const std::size_t room = end - out.size();
        const std::uint64_t pick = rng.Next() % 100;
        if (pick < 40) {  // spaces, about half of the bytes
            out.append(rng.Between(1, room < 6 ? room : 6), ' ');
        } else if (pick < 52) {  // top edge
            out.append(rng.Between(1, room < 7 ? room : 7), '\xAF');
        } else if (pick < 64) {  // bottom edge
            out.append(rng.Between(1, room < 7 ? room : 7), '_');
        } else {
            out.push_back(kStrokes[rng.Next() % kStrokes.size()]);
        }
    }
}

// Exactly `size` bytes of art; every line but possibly the last ends in CR LF.
inline std::string SyntheticArt(std::size_t size, std::uint64_t seed = 0x51A7) {
    SplitMix64 rng(seed);
    std::string art;
    art.reserve(size);
    while (art.size() < size) {
        const std::size_t room = size - art.size();
        std::size_t length = rng.Between(20, 120);
        if (length + 2 > room) length = room >= 2 ? room - 2 : room;
        AppendSyntheticLine(art, length, rng);
        if (art.size() + 2 <= size) art.append("\r\n");
    }
    return art;
}

}  // namespace qv::bench
