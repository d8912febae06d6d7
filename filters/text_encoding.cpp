/*
 * Turns the bytes of an art file into Windows-1252 art, and art back into UTF-8. RecogniseEncoding
 * picks the encoding from a byte-order mark and from whether the rest decodes cleanly.
 * ArtFromFileBytes then copies Windows-1252 bytes unchanged, or decodes UTF-8 or UTF-16 through an
 * ArtWriter, which writes each character's Windows-1252 byte, or "?" for one without, and records
 * where the first of those fell. Utf8ArtStream does the same piece by piece, carrying the line,
 * position and last byte from one piece to the next. A NUL scan of the finished art completes each
 * conversion.
 */
#include "filters/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace qv {
namespace {

// The characters of Windows-1252 80-9F; an unassigned byte stands for the
// control character of its own number.
constexpr char32_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 80 and from A0 up are their own code points (0x41 gives U+0041, 0xE9 gives U+00E9);
// only 80-9F go through the table.
char32_t CharacterOf(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHigh1252[byte - 0x80] : byte;
}

// The Windows-1252 byte of a character, or -1 when it has none.
int ByteOf(char32_t c) {
    // The reverse of CharacterOf: a linear search over the table's 32 entries, so U+20AC gives
    // 0x80, and U+0100, found nowhere, gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh1252[i] == c) return 0x80 + i;
    }
    return -1;
}

std::string_view Rest(const unsigned char* p, const unsigned char* end) {
    return {reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)};
}

// Sets hasHigh when any byte is 80 or above, so the caller can tell pure ASCII, which is also
// valid UTF-8, from real UTF-8. Returns false at the first sequence that DecodeUtf8 rejects.
bool IsValidUtf8(std::string_view bytes, bool& hasHigh) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    hasHigh = false;
    while (p < end) {
        // Runs of ASCII eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            // The mask holds the top bit of each of the eight bytes. Any bit set means a non-ASCII
            // byte in this word, and the byte-by-byte path below takes over from the word's start.
            if (word & 0x8080808080808080ull) break;
            p += 8;
        }
        if (p == end) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        hasHigh = true;
        const Utf8Character c = DecodeUtf8(Rest(p, end));
        if (c.length == 0) return false;
        p += c.length;
    }
    return true;
}

// How far the art has got: its line, where that line starts, the bytes made
// so far and the last of them.
struct ArtPosition {
    std::size_t line = 1;
    std::size_t lineStart = 0;
    std::size_t written = 0;
    // The last byte of earlier pieces, so that a CR ending one piece and an LF starting the next
    // still end a line.
    char last = 0;
};

// Builds the art one character at a time, keeping track of where it is. The
// art may be the next piece of a longer one: `at` says where the pieces
// before it ended and is moved on.
class ArtWriter {
public:
    ArtWriter(ConvertedArt& report, std::string& art, ArtPosition& at, std::size_t expected)
        : report_(report), art_(art), at_(at), origin_(at.written - art.size()) {
        art_.reserve(art_.size() + expected);
    }
    // The position is written back only here, so callers read `at` after the writer is gone, as
    // Utf8ArtStream::Next does once ConvertUtf8 has returned.
    ~ArtWriter() {
        at_.written = origin_ + art_.size();
        if (!art_.empty()) at_.last = art_.back();
    }
    ArtWriter(const ArtWriter&) = delete;
    ArtWriter& operator=(const ArtWriter&) = delete;

    void Put(char32_t c) {
        const int byte = ByteOf(c);
        if (byte < 0) {
            Unmappable();
            return;
        }
        // Only a CR LF pair ends a line; a lone LF or CR does not. The CR may be the last byte of
        // an earlier piece. lineStart becomes the offset just after the LF.
        if (byte == '\n' && (art_.empty() ? at_.last : art_.back()) == '\r') {
            ++at_.line;
            at_.lineStart = origin_ + art_.size() + 1;
        }
        art_.push_back(static_cast<char>(byte));
    }

    void Unmappable() {
        ++report_.unmappable;
        if (report_.firstPlaces.size() < ConvertedArt::kPlacesKept) {
            // Columns are 1-based byte offsets in the art: with lineStart at 10, the "?" about to
            // go at offset 13 is column 4. Places past kPlacesKept are counted but not kept.
            report_.firstPlaces.push_back({at_.line, origin_ + art_.size() - at_.lineStart + 1});
        }
        art_.push_back('?');
    }

private:
    ConvertedArt& report_;
    std::string& art_;
    ArtPosition& at_;
    std::size_t origin_;  // where in the whole art `art_` starts
};

void ConvertUtf8(std::string_view bytes, ConvertedArt& report, std::string& art, ArtPosition& at) {
    ArtWriter writer(report, art, at, bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const Utf8Character c = DecodeUtf8(Rest(p, end));
        if (c.length == 0) {
            writer.Unmappable();
            // The c.malformed bytes are skipped and become one "?". For the bytes E2 82 41,
            // DecodeUtf8 reports 2, so one "?" is written and decoding resumes at "A".
            p += c.malformed;
        } else {
            writer.Put(c.code);
            p += c.length;
        }
    }
}

void ConvertUtf8(std::string_view bytes, ConvertedArt& out) {
    ArtPosition at;
    ConvertUtf8(bytes, out, out.art, at);
}

void ConvertUtf16(std::string_view bytes, bool big_endian, ConvertedArt& out) {
    ArtPosition at;
    // Reserves one art byte per 16-bit unit; a pair of units makes only one byte.
    ArtWriter writer(out, out.art, at, bytes.size() / 2);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t {
        return big_endian ? (p[2 * i] << 8) | p[2 * i + 1] : p[2 * i] | (p[2 * i + 1] << 8);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        // A high half followed by a low half joins into one character. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600, which has no Windows-1252 byte and so becomes "?".
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) <= 0xDFFF) {
            writer.Put(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            writer.Unmappable();  // a lone half of a pair
        } else {
            writer.Put(u);
        }
    }
    if (bytes.size() % 2 != 0) writer.Unmappable();  // a last byte with no partner
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// Whether UTF-16 text (after its mark) decodes cleanly: whole units, each
// half of a pair with its partner, and every character with a Windows-1252
// form. A character without one is allowed only when the file holds a zero
// byte (`holdsZero`), which Windows-1252 art never does: "\xFF\xFE" before
// Windows-1252 text reads as UTF-16 of CJK letters, a real UTF-16 file has
// the zero bytes of its ASCII and line ends.
bool DecodesAsUtf16(std::string_view bytes, bool bigEndian, bool holdsZero) {
    // An odd length fails at once, whereas ConvertUtf16 writes "?" for the last byte.
    if (bytes.size() % 2 != 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t units = bytes.size() / 2;
    auto unit = [&](std::size_t i) -> char32_t {
        return bigEndian ? (p[2 * i] << 8) | p[2 * i + 1] : p[2 * i] | (p[2 * i + 1] << 8);
    };
    for (std::size_t i = 0; i < units; ++i) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 == units || unit(i + 1) < 0xDC00 || unit(i + 1) > 0xDFFF) return false;
            ++i;
            if (!holdsZero) return false;  // past U+FFFF: no Windows-1252 form
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        } else if (!holdsZero && ByteOf(u) < 0) {
            return false;
        }
    }
    return true;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// `bytes` without a last character that a cut split: an unfinished UTF-8
// sequence, or in UTF-16 an odd last byte or a lone first half of a pair.
std::string_view WithoutCutCharacter(std::string_view bytes) {
    // Only a UTF-16 mark selects UTF-16 trimming. Every other input, including what will later be
    // taken for Windows-1252, is trimmed as UTF-8, because this runs before recognition.
    const bool utf16 = StartsWith(bytes, kUtf16LeBom) || StartsWith(bytes, kUtf16BeBom);
    if (utf16) {
        if (bytes.size() % 2 != 0) bytes.remove_suffix(1);
        if (bytes.size() >= 4) {
            const bool big = StartsWith(bytes, kUtf16BeBom);
            const auto* last =
                reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size() - 2);
            const unsigned unit = big ? (last[0] << 8) | last[1] : last[0] | (last[1] << 8);
            // At least four bytes means the last unit is not the mark itself. A high half there
            // has lost its partner to the cut, so it is dropped.
            if (unit >= 0xD800 && unit <= 0xDBFF) bytes.remove_suffix(2);
        }
        return bytes;
    }
    // A lead byte among the last three whose sequence runs past the end.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (b < 0x80) break;
        if (b >= 0xC0) {
            const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            if (length > back) bytes.remove_suffix(back);
            break;
        }
    }
    return bytes;
}

NulBytes FindNulBytes(std::string_view bytes) {
    NulBytes nul;
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* at = static_cast<const char*>(std::memchr(begin, '\0', bytes.size()));
    if (!at) return nul;
    nul.firstOffset = static_cast<std::size_t>(at - begin);
    // firstLine counts the LFs before the first NUL, so lines here split at LF alone, unlike the
    // CR LF lines of ArtWriter.
    nul.firstLine = 1 + static_cast<std::size_t>(std::count(begin, at, '\n'));
    while (at) {
        ++nul.count;
        ++at;
        at = static_cast<const char*>(std::memchr(at, '\0', static_cast<std::size_t>(end - at)));
    }
    return nul;
}

}  // namespace

// `text` must hold at least one byte; the callers here call this only while bytes remain. On
// success, code and length are set. Otherwise malformed gives the bytes to skip: the lead alone
// for C0, C1 or F5-FF, or the lead and its fitting continuation bytes when a later byte fails or
// the text ends. For C3 A9, code is (0x03 << 6) | 0x29 = 0xE9.
Utf8Character DecodeUtf8(std::string_view text) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(0);
    Utf8Character c;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (lead < 0x80) {
        c.code = lead;
        c.length = 1;
        return c;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c.code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c.code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c.code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        c.malformed = 1;
        return c;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const bool fits = k < text.size() && byte(k) >= (k == 1 ? low : 0x80) &&
                          byte(k) <= (k == 1 ? high : 0xBF);
        if (!fits) {
            c.malformed = k;
            return c;
        }
        c.code = (c.code << 6) | (byte(k) & 0x3F);
    }
    c.length = length;
    return c;
}

// A UTF-8 mark counts only when everything after it is valid UTF-8; otherwise the whole file, mark
// included, is Windows-1252. Valid text after a mark is UTF-8 even if it is pure ASCII. Without a
// mark, UTF-8 needs at least one high byte, so ASCII files come out as Windows-1252, with the same
// bytes.
SourceEncoding RecogniseEncoding(std::string_view bytes) {
    bool hasHigh = false;
    if (StartsWith(bytes, kUtf8Bom)) {
        return IsValidUtf8(bytes.substr(kUtf8Bom.size()), hasHigh) ? SourceEncoding::Utf8WithBom
                                                                   : SourceEncoding::Windows1252;
    }
    const bool littleEndian = StartsWith(bytes, kUtf16LeBom);
    if (littleEndian || StartsWith(bytes, kUtf16BeBom)) {
        // The zero test covers the whole file, mark included.
        const bool holdsZero = std::memchr(bytes.data(), '\0', bytes.size()) != nullptr;
        if (!DecodesAsUtf16(bytes.substr(2), !littleEndian, holdsZero))
            return SourceEncoding::Windows1252;
        return littleEndian ? SourceEncoding::Utf16LittleEndian : SourceEncoding::Utf16BigEndian;
    }
    if (IsValidUtf8(bytes, hasHigh) && hasHigh) return SourceEncoding::Utf8;
    return SourceEncoding::Windows1252;
}

ConvertedArt ArtFromFileBytes(std::string_view bytes, bool cutShort) {
    if (cutShort) bytes = WithoutCutCharacter(bytes);
    ConvertedArt out;
    out.from = RecogniseEncoding(bytes);
    switch (out.from) {
        case SourceEncoding::Windows1252:
            // Bytes are copied unchanged, and no character is counted as unmappable on this path.
            out.art.assign(bytes);
            break;
        case SourceEncoding::Utf8:
            ConvertUtf8(bytes, out);
            break;
        case SourceEncoding::Utf8WithBom:
            ConvertUtf8(bytes.substr(kUtf8Bom.size()), out);
            break;
        case SourceEncoding::Utf16LittleEndian:
            ConvertUtf16(bytes.substr(kUtf16LeBom.size()), false, out);
            break;
        case SourceEncoding::Utf16BigEndian:
            ConvertUtf16(bytes.substr(kUtf16BeBom.size()), true, out);
            break;
    }
    // Counted on the converted art, so the offset and line are places in the art, not in the file.
    out.nul = FindNulBytes(out.art);
    return out;
}

ConvertedArt ArtFromUtf8(std::string_view bytes) {
    ConvertedArt out;
    // There is no recognition here: the bytes are taken as UTF-8 whatever they hold, and bad
    // sequences become "?".
    out.from = SourceEncoding::Utf8;
    if (StartsWith(bytes, kUtf8Bom)) {
        out.from = SourceEncoding::Utf8WithBom;
        bytes.remove_prefix(kUtf8Bom.size());
    }
    ConvertUtf8(bytes, out);
    out.nul = FindNulBytes(out.art);
    return out;
}

// Each piece is converted on its own, with the line, line start, byte count and last byte kept in
// members between calls. `art` starts empty, so the writer's origin is the count of bytes from
// earlier pieces.
std::string Utf8ArtStream::Next(std::string_view bytes) {
    // The mark is looked for in the first piece that holds a byte.
    if (!started_ && !bytes.empty()) {
        started_ = true;
        if (StartsWith(bytes, kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    }
    ArtPosition at{line_, lineStart_, written_, last_};
    std::string art;
    ConvertUtf8(bytes, report_, art, at);
    line_ = at.line;
    lineStart_ = at.lineStart;
    written_ = at.written;
    last_ = at.last;
    return art;
}

std::string Utf8FromArt(std::string_view art) {
    std::string out;
    std::size_t high = 0;
    for (char b : art) high += static_cast<unsigned char>(b) >= 0x80;
    // Each byte from 80 up becomes two or three UTF-8 bytes, so two extra per high byte always
    // suffice. The table holds nothing above U+FFFF, so no four-byte form arises. Byte 0x80,
    // U+20AC, becomes E2 82 AC.
    out.reserve(art.size() + 2 * high);
    for (char b : art) {
        const char32_t c = CharacterOf(static_cast<unsigned char>(b));
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

char32_t Windows1252Character(unsigned char byte) {
    return CharacterOf(byte);
}

int Windows1252Byte(char32_t character) {
    return ByteOf(character);
}

std::string_view EncodingName(SourceEncoding encoding) {
    switch (encoding) {
        case SourceEncoding::Windows1252:
            return "Windows-1252";
        case SourceEncoding::Utf8:
            return "UTF-8";
        case SourceEncoding::Utf8WithBom:
            return "UTF-8 with a byte-order mark";
        case SourceEncoding::Utf16LittleEndian:
            return "UTF-16 (little-endian)";
        case SourceEncoding::Utf16BigEndian:
            return "UTF-16 (big-endian)";
    }
    // Reached only for a value outside the enumerators.
    return "Windows-1252";
}

std::string DescribeUnmappable(const ConvertedArt& converted) {
    if (converted.unmappable == 0) return {};
    std::string text = std::to_string(converted.unmappable);
    text += converted.unmappable == 1 ? " character has" : " characters have";
    text += " no Windows-1252 form and became \"?\" (";
    for (std::size_t i = 0; i < converted.firstPlaces.size(); ++i) {
        if (i > 0) text += "; ";
        text += "line " + std::to_string(converted.firstPlaces[i].line) + ", column " +
                std::to_string(converted.firstPlaces[i].column);
    }
    if (converted.unmappable > converted.firstPlaces.size()) text += "; ...";
    text += ").";
    return text;
}

}  // namespace qv
