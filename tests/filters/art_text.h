// Test helper: art text written readably. Art("...") turns UTF-8 source text
// into Windows-1252 bytes, with four stand-ins for invisible characters:
// ⏎ is CR LF, ␍ a lone CR, ␊ a lone LF and ␣ a space.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qv::test {

// Decodes one UTF-8 sequence of one to three bytes per pass and appends one or two bytes for it;
// four-byte leads, stray continuation bytes and characters without a Windows-1252 byte throw
// std::invalid_argument.
inline std::string Art(std::string_view utf8) {
    // Windows-1252 80-9F (0 where no character is assigned).
    static constexpr char32_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t cp;
        std::size_t length;
        if (lead < 0x80) {
            cp = lead;
            length = 1;
        } else if ((lead >> 5) == 0x6) {
            cp = lead & 0x1F;
            length = 2;
        } else if ((lead >> 4) == 0xE) {
            cp = lead & 0x0F;
            length = 3;
        } else {
            // Continuation bytes (10xxxxxx) and four-byte leads (11110xxx) both end up here.
            throw std::invalid_argument("unsupported UTF-8 in test text");
        }
        // Each continuation byte adds its low six bits, so C2 AF gives (0x02 << 6) | 0x2F = 0xAF.
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += length;
        switch (cp) {
            case U'⏎':
                out += "\r\n";
                continue;
            case U'␍':
                out += '\r';
                continue;
            case U'␊':
                out += '\n';
                continue;
            case U'␣':
                out += ' ';
                continue;
            default:
                break;
        }
        // Below 0x80 and from A0 to FF the code point is used as the byte itself.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out += static_cast<char>(cp);
            continue;
        }
        // Slot k of kHigh stands for byte 0x80 + k; the zero slots never match, since code point
        // zero was already taken by the check above.
        bool found = false;
        for (int k = 0; k < 32 && !found; ++k) {
            if (kHigh[k] == cp) {
                out += static_cast<char>(0x80 + k);
                found = true;
            }
        }
        if (!found) throw std::invalid_argument("character outside Windows-1252 in test text");
    }
    return out;
}

}  // namespace qv::test
