#include "styled/styled_file.h"

namespace qv::styled {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::u32string CharactersOfUtf8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        const Utf8Character c = DecodeUtf8(bytes.substr(i));
        if (c.length == 0) {
            out.push_back(kReplacement);
            i += c.malformed;
        } else {
            out.push_back(c.code);
            i += c.length;
        }
    }
    return out;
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
        if (u >= 0xD800 && u < 0xDC00 && k + 1 < units) {
            const char32_t low = unit(k + 1);
            if (low >= 0xDC00 && low < 0xE000) {
                out.push_back(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++k;
                continue;
            }
        }
        out.push_back(u >= 0xD800 && u < 0xE000 ? kReplacement : u);
    }
    if (bytes.size() % 2 != 0) out.push_back(kReplacement);
    return out;
}

std::u32string CharactersOf(std::string_view bytes, SourceEncoding from) {
    switch (from) {
        case SourceEncoding::Utf8:
            return CharactersOfUtf8(bytes);
        case SourceEncoding::Utf8WithBom:
            return CharactersOfUtf8(bytes.substr(3));
        case SourceEncoding::Utf16LittleEndian:
            return CharactersOfUtf16(bytes.substr(2), false);
        case SourceEncoding::Utf16BigEndian:
            return CharactersOfUtf16(bytes.substr(2), true);
        case SourceEncoding::Windows1252:
            break;
    }
    std::u32string out(bytes.size(), U'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = Windows1252Character(static_cast<unsigned char>(bytes[i]));
    return out;
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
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
        case SourceEncoding::Windows1252:
            break;
    }
    for (char32_t c : text) {
        const int byte = Windows1252Byte(c);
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
    return {};
}

}  // namespace

StyledFile DecodeIrcFile(std::string_view bytes) {
    StyledFile file;
    file.from = RecogniseEncoding(bytes);
    const std::u32string text = CharactersOf(bytes, file.from);
    const std::u32string_view all = text;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < all.size() && all[end] != U'\n' && all[end] != U'\r') ++end;
        StyledFileLine& line = file.lines.emplace_back();
        line.chars.reserve(end - start);
        AppendDecodedIrcLine(all.substr(start, end - start), line.chars, file.notes);
        if (end == all.size()) break;
        if (all[end] == U'\n') {
            line.end = LineBreak::Lf;
            start = end + 1;
        } else if (end + 1 < all.size() && all[end + 1] == U'\n') {
            line.end = LineBreak::CrLf;
            start = end + 2;
        } else {
            line.end = LineBreak::Cr;
            start = end + 1;
        }
    }
    return file;
}

EncodedFile EncodeIrcFile(std::span<const StyledFileLine> lines, SourceEncoding to) {
    EncodedFile out;
    std::size_t size = 0;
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
    for (const StyledFileLine& line : lines) {
        text.clear();
        AppendEncodedIrcLine(line.chars, text);
        text.append(BreakText(line.end));
        AppendEncoded(text, to, out);
    }
    return out;
}

}  // namespace qv::styled
