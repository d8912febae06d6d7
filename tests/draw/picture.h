// Pictures for the drawing tests: a grid written as its rows in UTF-8, one
// string a row, and read back the same way (trailing spaces cut).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "draw/grid.h"
#include "filters/text_encoding.h"

namespace qv::test {

using Picture = std::vector<std::string>;

// Turns UTF-8 into code points one character at a time, so a test can index a row by column rather
// than by byte.
inline std::u32string Decoded(std::string_view utf8) {
    std::u32string out;
    while (!utf8.empty()) {
        const Utf8Character c = DecodeUtf8(utf8);
        out += c.code;
        // A length of 0 would never shorten the view, so one byte is skipped instead and the loop
        // keeps moving through malformed input.
        utf8.remove_prefix(c.length > 0 ? c.length : 1);
    }
    return out;
}

// Does the reverse of Decoded for picture rows: each branch writes one, two, three or four bytes,
// depending on the size of the code point.
inline std::string Encoded(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // For example, U+2500 (─) is below 0x10000 and comes out as the three bytes E2 94 80.
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

inline draw::CellGrid GridOf(const Picture& rows) {
    draw::CellGrid grid;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Every character is put, spaces included, at the column of its index in the decoded row
        // and the row of the string's index.
        const std::u32string row = Decoded(rows[r]);
        for (std::size_t c = 0; c < row.size(); ++c)
            grid.Put({static_cast<int>(c), static_cast<int>(r)}, row[c]);
    }
    return grid;
}

inline Picture PictureOf(const draw::CellGrid& grid) {
    Picture rows;
    for (const std::u32string& row : grid.Trimmed()) rows.push_back(Encoded(row));
    return rows;
}

// The picture as a block of lines, for failure messages.
inline std::string Shown(const Picture& rows) {
    // Starts with a newline so the picture sits below the test's own message, and the brackets
    // show where each row ends.
    std::string shown = "\n";
    for (const std::string& row : rows) shown += "  [" + row + "]\n";
    return shown;
}

}  // namespace qv::test
