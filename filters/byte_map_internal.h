// A map from each byte to a short string, applied to a whole text in one
// pass: the composition of replace-all steps whose find strings are single
// bytes, or a plain exchange of bytes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "filters/substitution_step.h"
#include "filters/text_buffer_internal.h"

namespace qv::filters_internal {

class ByteMap {
public:
    // The longest string that one byte may map to.
    static constexpr std::size_t kMaxEntry = 8;

    // The identity map.
    ByteMap();

    // The map that gives the same result as the steps applied in order, or
    // nothing when a byte would map to more than kMaxEntry bytes. Every
    // step's find string is a single byte.
    static std::optional<ByteMap> Compose(std::span<const SubstitutionStep> steps);

    // Writes the mapped text into `out` (after resetting it).
    void Apply(TextBuffer& out, std::string_view in) const;

private:
    void Translate(char* out, std::string_view in) const;
    std::size_t OutputSize(std::string_view in) const;

    std::array<unsigned char, 256> length_;
    std::array<std::array<char, kMaxEntry>, 256> bytes_;
    bool oneToOne_ = true;  // every byte maps to exactly one byte
};

}  // namespace qv::filters_internal
