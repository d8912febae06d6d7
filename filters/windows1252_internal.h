// Letter case in Windows-1252, the art's character set. The art filters fold
// case with this table and never with the machine's locale, so a filter gives
// the same result on every machine.
#pragma once

#include <array>

namespace qv::filters_internal {

// The small form of a Windows-1252 letter; every other byte maps to itself.
// Capitals: A-Z, C0-DE except D7 (the multiplication sign), and 8A, 8C, 8E,
// 9F, whose small forms are 9A, 9C, 9E and FF.
constexpr unsigned char LowerWindows1252(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 0x20);
    switch (c) {
        case 0x8A:
            return 0x9A;
        case 0x8C:
            return 0x9C;
        case 0x8E:
            return 0x9E;
        case 0x9F:
            return 0xFF;
        default:
            return c;
    }
}

// True for a byte that has a capital or a small counterpart: matching without
// regard to case treats it as equal to another byte.
constexpr bool FoldsCase(unsigned char c) {
    if (LowerWindows1252(c) != c) return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return true;
    return c == 0x9A || c == 0x9C || c == 0x9E || c == 0xFF;
}

inline constexpr std::array<unsigned char, 256> kLower = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = LowerWindows1252(static_cast<unsigned char>(c));
    return table;
}();

inline constexpr std::array<bool, 256> kFolds = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) table[c] = FoldsCase(static_cast<unsigned char>(c));
    return table;
}();

}  // namespace qv::filters_internal
