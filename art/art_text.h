// The art's characters: for each one its Windows-1252 byte, and where the
// art holds more than Windows-1252 text, the character itself and its IRC
// look.
//
// Every character has one byte in Bytes(): its Windows-1252 byte, or '?'
// for a character that has none (what a Windows-1252 file of the art would
// hold), so lines, columns and offsets are counted in bytes as they always
// were, and a line ends at the bytes CR and LF. The characters and the
// looks are kept beside the bytes, one for each, only once the art has any
// character beyond Windows-1252 or any look: an art of Windows-1252 text is
// its bytes alone and costs what it always did.
//
//   ArtText art("ab");
//   art.replace(1, 1, ArtText::Of({{U'\u2580', Style{.fg = 4}}}));
//   art.Bytes();          // "a?"
//   art.Code(1);          // U'\u2580'
//   art.Look(1).fg;       // 4
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "styled/styled_text.h"

namespace qv {

class ArtText {
public:
    ArtText() = default;
    explicit ArtText(std::string bytes) : bytes_(std::move(bytes)) {}
    explicit ArtText(std::string_view bytes) : bytes_(bytes) {}
    explicit ArtText(const char* bytes) : bytes_(bytes) {}
    // Characters with their looks; a CR or an LF is a line end.
    static ArtText Of(std::span<const styled::StyledChar> chars);

    const std::string& Bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    // The character at `i` and its look.
    char32_t Code(std::size_t i) const;
    styled::Style Look(std::size_t i) const { return looks_.empty() ? styled::Style{} : looks_[i]; }
    styled::StyledChar At(std::size_t i) const { return {Code(i), Look(i)}; }
    // Whether characters or looks are kept beside the bytes (they may still
    // all be the bytes' own and plain).
    bool KeepsCodes() const { return !codes_.empty(); }
    bool KeepsLooks() const { return !looks_.empty(); }
    // Whether every character is its byte's and every look plain.
    bool IsPlainWindows1252() const;

    // Strings' operations, on the bytes and on what is kept beside them.
    ArtText substr(std::size_t pos, std::size_t count) const;
    void replace(std::size_t pos, std::size_t count, const ArtText& with);
    // Windows-1252 bytes without looks in place of [pos, pos + count).
    void replace(std::size_t pos, std::size_t count, std::string_view bytes);
    void append(const ArtText& piece) { replace(size(), 0, piece); }
    void insert(std::size_t pos, const ArtText& piece) { replace(pos, 0, piece); }
    // The memory the text holds, in bytes.
    std::size_t capacity() const;

    // The same characters with the same looks, whatever is kept.
    friend bool operator==(const ArtText& a, const ArtText& b);

private:
    std::string bytes_;
    std::vector<char32_t> codes_;       // empty, or one for each byte
    std::vector<styled::Style> looks_;  // empty, or one for each byte
};

}  // namespace qv
