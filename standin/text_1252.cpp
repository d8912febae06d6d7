/*
 * Converts between Windows-1252 bytes and UTF-16 through the Win32 code-page calls, strips
 * tag-like runs from chat lines, and writes bytes as hex. Each conversion first asks the API for
 * the length it needs, then converts into a string of exactly that size.
 */
#include "standin/text_1252.h"

#include <windows.h>

#include <cctype>

namespace standin {

namespace {

constexpr UINT kWindows1252 = 1252;

}  // namespace

std::wstring From1252(std::string_view bytes) {
    // Empty input returns at once, because the API rejects a length of zero instead of giving an
    // empty result.
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(kWindows1252, 0, bytes.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kWindows1252, 0, bytes.data(), size, text.data(), length);
    return text;
}

std::string To1252(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(kWindows1252, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(kWindows1252, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

std::string WithoutTags(std::string_view line) {
    std::string shown;
    shown.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        // A '<' opens a tag only when a letter or '/' follows and some later '>' exists;
        // everything through that '>' is then dropped, so "<i>hi</i>" gives "hi" while "a < b" and
        // "<3" stay as typed.
        if (line[i] == '<' && i + 1 < line.size()) {
            const unsigned char next = static_cast<unsigned char>(line[i + 1]);
            const std::size_t close = line.find('>', i + 1);
            if ((std::isalpha(next) || next == '/') && close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        shown += line[i];
        ++i;
    }
    return shown;
}

std::string Hex(std::string_view bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // High nibble first, so byte 0x3C becomes "3c".
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

}  // namespace standin
