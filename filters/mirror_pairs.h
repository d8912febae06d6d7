// The characters that change when a picture is mirrored, as pairs of
// Windows-1252 bytes: the pairs of Reverse (left to right) and of Flip
// Upside-Down (top to bottom). Each table is the one place its pairs are
// written; every mirror of characters reads them from here.
#pragma once

#include <array>

namespace qv {

struct MirrorPair {
    unsigned char first;
    unsigned char second;
};

// What points to one side, and its counterpart, mirrored left to right.
inline constexpr std::array<MirrorPair, 7> kLeftRightPairs{{
    {'/', '\\'},
    {'[', ']'},
    {'{', '}'},
    {'(', ')'},
    {0xAB, 0xBB},  // double angle quotation marks
    {0x8B, 0x9B},  // single angle quotation marks
    {'<', '>'},
}};

// What points up or down (or sits high or low), and its counterpart,
// mirrored top to bottom.
inline constexpr std::array<MirrorPair, 15> kUpsideDownPairs{{
    {'/', '\\'},
    {'_', 0xAF},  // macron
    {'.', '\''},
    {',', '`'},
    {'^', 'v'},
    {'!', 0xA1},   // inverted exclamation mark
    {'?', 0xBF},   // inverted question mark
    {0x82, 0x91},  // single low-9 quotation mark, left single quotation mark
    {0x84, '"'},   // double low-9 quotation mark
    {0xB8, 0xB4},  // cedilla, acute accent
    {'b', 'p'},
    {'d', 'q'},
    {'m', 'w'},
    {'n', 'u'},
    {'M', 'W'},
}};

// The pairs as a map of every byte: a pair's characters exchanged, every
// other byte itself.
template <std::size_t N>
constexpr std::array<unsigned char, 256> MirrorMap(const std::array<MirrorPair, N>& pairs) {
    std::array<unsigned char, 256> map{};
    for (int c = 0; c < 256; ++c) map[c] = static_cast<unsigned char>(c);
    for (const MirrorPair& pair : pairs) {
        map[pair.first] = pair.second;
        map[pair.second] = pair.first;
    }
    return map;
}

}  // namespace qv
