/*
 * Turns the bytes of an IRC art file into lines of styled characters and back. Reading, the
 * encoding is recognised first; UTF-16 is turned into characters as a whole, while UTF-8 and
 * Windows-1252 are split into lines on their bytes and each line converted on its own. Each line's
 * characters go through AppendDecodedIrcLine. Writing puts down the byte-order mark, then for each
 * line its formatting codes and line break as characters, and only then converts them to the
 * encoding asked for, so '?' counts include characters of the codes and breaks alike.
 */
#include "styled/styled_file.h"

namespace qv::styled {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Appends the characters of UTF-8 bytes (valid, as recognised; a malformed
// sequence all the same becomes U+FFFD).
void AppendCharactersOfUtf8(std::string_view bytes, std::u32string& out) {
    // Read as unsigned so the lead-byte comparisons against 0x80, 0xC2 and 0xE1 see values 0-255.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
        } else if (b >= 0xC2 && b < 0xE0 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
            // Two-byte form, e.g. C3 A9: (0x03 << 6) | 0x29 = U+00E9.
            out.push_back((char32_t{b & 0x1Fu} << 6) | (p[i + 1] & 0x3Fu));
            i += 2;
        } else if (b >= 0xE1 && b < 0xED && i + 2 < n && (p[i + 1] & 0xC0) == 0x80 &&
                   (p[i + 2] & 0xC0) == 0x80) {
            out.push_back((char32_t{b & 0x0Fu} << 12) | (char32_t{p[i + 1] & 0x3Fu} << 6) |
                          (p[i + 2] & 0x3Fu));
            i += 3;
        } else {
            // The rarer forms, checked in full.
            const Utf8Character c = DecodeUtf8(bytes.substr(i));
            out.push_back(c.length == 0 ? kReplacement : c.code);
            // A malformed sequence advances by the bytes DecodeUtf8 reports as malformed, giving
            // one U+FFFD for them.
            i += c.length == 0 ? c.malformed : c.length;
        }
    }
}

std::u32string CharactersOfUtf16(std::string_view bytes, bool bigEndian) {
    std::u32string out;
    out.reserve(bytes.size() / 2);
    const auto unit = [&](std::size_t k) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[2 * k]);
        const auto b = static_cast<unsigned char>(bytes[2 * k + 1]);
        return bigEndian ? (char32_t{a} << 8) | b : (char32_t{b} << 8) | a;
    };
    const std::size_t units = bytes.size() / 2;
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t u = unit(k);
        // A high surrogate joins the next unit only when that unit is a low surrogate; e.g. D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (u >= 0xD800 && u < 0xDC00 && k + 1 < units) {
            const char32_t low = unit(k + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                out.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        // A surrogate left unpaired, high or low, becomes U+FFFD.
        out.push_back(u >= 0xD800 && u < 0xE000 ? kReplacement : u);
    }
    // A trailing odd byte, half a unit, also becomes U+FFFD.
    if (bytes.size() % 2 != 0) out.push_back(kReplacement);
    return out;
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // e.g. U+00E9: 0xC0 | 0x03 = C3, then 0x80 | 0x29 = A9.
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void AppendUtf16Unit(char32_t u, bool bigEndian, std::string& out) {
    const char high = static_cast<char>(u >> 8);
    const char low = static_cast<char>(u & 0xFF);
    out.push_back(bigEndian ? high : low);
    out.push_back(bigEndian ? low : high);
}

void AppendUtf16(char32_t c, bool bigEndian, std::string& out) {
    if (c < 0x10000) {
        AppendUtf16Unit(c, bigEndian, out);
    } else {
        const char32_t v = c - 0x10000;
        // e.g. U+1F600: v = 0xF600, so D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
        AppendUtf16Unit(0xD800 + (v >> 10), bigEndian, out);
        AppendUtf16Unit(0xDC00 + (v & 0x3FF), bigEndian, out);
    }
}

// Appends the characters in the encoding `to`.
void AppendEncoded(std::u32string_view text, SourceEncoding to, EncodedFile& out) {
    switch (to) {
        case SourceEncoding::Utf8:
        case SourceEncoding::Utf8WithBom:
            for (char32_t c : text) AppendUtf8(c, out.bytes);
            return;
        case SourceEncoding::Utf16LittleEndian:
        case SourceEncoding::Utf16BigEndian:
            for (char32_t c : text) AppendUtf16(c, to == SourceEncoding::Utf16BigEndian, out.bytes);
            return;
        // Windows-1252 leaves the switch to the byte loop below.
        case SourceEncoding::Windows1252:
            break;
    }
    for (char32_t c : text) {
        const int byte = Windows1252Byte(c);
        // A character with no byte is written as '?' and counted in `unmappable`.
        if (byte < 0) ++out.unmappable;
        out.bytes.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
}

std::u32string_view BreakText(LineBreak end) {
    switch (end) {
        case LineBreak::Lf:
            return U"\n";
        case LineBreak::CrLf:
            return U"\r\n";
        case LineBreak::Cr:
            return U"\r";
        case LineBreak::None:
            break;
    }
    // LineBreak::None adds nothing, which is how the last line ends.
    return {};
}

}  // namespace

StyledFile DecodeIrcFile(std::string_view bytes) {
    StyledFile file;
    file.from = RecogniseEncoding(bytes);
    // UTF-16 as characters first; the bytes of the others end their lines
    // at CR and LF bytes, which are no part of any other character.
    std::u32string wide;
    std::u32string_view all;
    switch (file.from) {
        case SourceEncoding::Utf16LittleEndian:
        case SourceEncoding::Utf16BigEndian:
            // Skips the two-byte order mark; the characters are kept in `wide` so `all` can view
            // them.
            wide = CharactersOfUtf16(bytes.substr(2), file.from == SourceEncoding::Utf16BigEndian);
            all = wide;
            break;
        case SourceEncoding::Utf8WithBom:
            bytes.remove_prefix(3);
            break;
        default:
            break;
    }
    const bool units = file.from == SourceEncoding::Utf16LittleEndian ||
                       file.from == SourceEncoding::Utf16BigEndian;
    // Counted in UTF-16 characters, or in bytes for the other encodings, so `at` and the line
    // search work the same on both.
    const std::size_t size = units ? all.size() : bytes.size();
    const auto at = [&](std::size_t k) -> char32_t {
        return units ? all[k] : static_cast<unsigned char>(bytes[k]);
    };
    std::u32string text;
    StyledLine chars;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < size && at(end) != U'\n' && at(end) != U'\r') ++end;
        std::u32string_view lineText;
        if (units) {
            lineText = all.substr(start, end - start);
        } else {
            // `text` and `chars` are reused for every line to keep their storage; the line's
            // characters are copied out of `chars` below.
            text.clear();
            const std::string_view lineBytes = bytes.substr(start, end - start);
            if (file.from == SourceEncoding::Windows1252) {
                for (char b : lineBytes)
                    text.push_back(Windows1252Character(static_cast<unsigned char>(b)));
            } else {
                AppendCharactersOfUtf8(lineBytes, text);
            }
            lineText = text;
        }
        chars.clear();
        AppendDecodedIrcLine(lineText, chars, file.notes);
        StyledFileLine& line = file.lines.emplace_back();
        line.chars.assign(chars.begin(), chars.end());
        // Data running out ends the loop with this line's break left None, so there is always at
        // least one line: "a\r\nb\n" gives "a" CrLf, "b" Lf and an empty last line.
        if (end == size) break;
        if (at(end) == U'\n') {
            line.end = LineBreak::Lf;
            start = end + 1;
        } else if (end + 1 < size && at(end + 1) == U'\n') {
            line.end = LineBreak::CrLf;
            start = end + 2;
        } else {
            line.end = LineBreak::Cr;
            start = end + 1;
        }
    }
    return file;
}

EncodedFile EncodeIrcFile(std::span<const StyledFileLine> lines, SourceEncoding to,
                          LineCodes codes) {
    EncodedFile out;
    std::size_t size = 0;
    // A first guess of each line's characters plus two for its break, with half as much again for
    // codes and multibyte encodings.
    for (const StyledFileLine& line : lines) size += line.chars.size() + 2;
    out.bytes.reserve(size + size / 2);
    switch (to) {
        case SourceEncoding::Utf8WithBom:
            out.bytes = "\xEF\xBB\xBF";
            break;
        case SourceEncoding::Utf16LittleEndian:
            out.bytes = "\xFF\xFE";
            break;
        case SourceEncoding::Utf16BigEndian:
            out.bytes = "\xFE\xFF";
            break;
        default:
            break;
    }
    std::u32string text;
    LineBreak before = LineBreak::None;
    for (const StyledFileLine& line : lines) {
        text.clear();
        if (codes == LineCodes::Exact) {
            AppendEncodedIrcLine(line.chars, text);
        } else {
            AppendIrcLineForTheEye(line.chars, text);
        }
        // An empty line ended by a lone LF after a lone CR would read as one
        // CR LF, and a line would be lost: a reset, which changes nothing,
        // keeps the two apart.
        if (text.empty() && before == LineBreak::Cr && line.end == LineBreak::Lf)
            text.push_back(kResetCode);
        // The previous line's break is kept so the CR-then-LF case above can be seen on the next
        // line.
        before = line.end;
        text.append(BreakText(line.end));
        // The break is encoded with the line's text, so it takes the same encoding, e.g. two bytes
        // per unit in UTF-16.
        AppendEncoded(text, to, out);
    }
    return out;
}

}  // namespace qv::styled
