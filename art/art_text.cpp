/*
 * Keeps each character's Windows-1252 byte, and, only when needed, its character and its look in
 * vectors beside the bytes. Of builds the bytes in one pass and fills a vector only when some
 * character needs it. The replace for ArtText makes the other side's kept vectors its own, so
 * codes_ and looks_ stay either empty or one per byte.
 */
#include "art/art_text.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "filters/text_encoding.h"

namespace qv {

namespace {

// The characters of Windows-1252 bytes.
std::vector<char32_t> CodesOf(std::string_view bytes) {
    std::vector<char32_t> codes;
    codes.reserve(bytes.size());
    for (const char byte : bytes)
        codes.push_back(Windows1252Character(static_cast<unsigned char>(byte)));
    return codes;
}

// [pos, pos + count) of `items` replaced by `with`.
template <class T>
void SpliceItems(std::vector<T>& items, std::size_t pos, std::size_t count,
                 const std::vector<T>& with) {
    // erase returns the iterator at pos, so the new items go where the removed ones stood.
    const auto at = items.begin() + static_cast<std::ptrdiff_t>(pos);
    items.insert(items.erase(at, at + static_cast<std::ptrdiff_t>(count)), with.begin(),
                 with.end());
}

}  // namespace

ArtText ArtText::Of(std::span<const styled::StyledChar> chars) {
    ArtText text;
    text.bytes_.reserve(chars.size());
    bool beyond = false;
    bool looks = false;
    for (const styled::StyledChar& c : chars) {
        // A negative result means the character has no Windows-1252 byte, and '?' takes its place
        // in the bytes.
        const int byte = Windows1252Byte(c.code);
        text.bytes_.push_back(static_cast<char>(byte < 0 ? '?' : byte));
        beyond = beyond || byte < 0;
        looks = looks || !c.style.Plain();
    }
    // Which vectors to keep is known only after the first pass, so they are filled in passes of
    // their own.
    if (beyond) {
        text.codes_.reserve(chars.size());
        for (const styled::StyledChar& c : chars) text.codes_.push_back(c.code);
    }
    if (looks) {
        text.looks_.reserve(chars.size());
        for (const styled::StyledChar& c : chars) text.looks_.push_back(c.style);
    }
    return text;
}

char32_t ArtText::Code(std::size_t i) const {
    return codes_.empty() ? Windows1252Character(static_cast<unsigned char>(bytes_[i])) : codes_[i];
}

bool ArtText::IsPlainWindows1252() const {
    // With no codes kept, every character is its byte's, so only kept codes can fail.
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        if (Windows1252Byte(codes_[i]) < 0) return false;
    }
    for (const styled::Style& look : looks_) {
        if (!look.Plain()) return false;
    }
    return true;
}

ArtText ArtText::substr(std::size_t pos, std::size_t count) const {
    ArtText piece(bytes_.substr(pos, count));
    // n, not count, bounds the kept vectors, since the bytes' substr stops at the end of the text.
    const std::size_t n = piece.bytes_.size();
    if (!codes_.empty()) piece.codes_.assign(codes_.begin() + pos, codes_.begin() + pos + n);
    if (!looks_.empty()) piece.looks_.assign(looks_.begin() + pos, looks_.begin() + pos + n);
    return piece;
}

void ArtText::replace(std::size_t pos, std::size_t count, const ArtText& with) {
    // Clamped so the kept vectors lose as many items as bytes_.replace removes bytes.
    count = std::min(count, bytes_.size() - pos);
    // What one side keeps beside its bytes, the other comes to keep too.
    if (KeepsCodes() || with.KeepsCodes()) {
        // Codes from its own bytes first, so the splice keeps one per byte.
        if (!KeepsCodes()) codes_ = CodesOf(bytes_);
        if (with.KeepsCodes()) {
            SpliceItems(codes_, pos, count, with.codes_);
        } else {
            SpliceItems(codes_, pos, count, CodesOf(with.bytes_));
        }
    }
    if (KeepsLooks() || with.KeepsLooks()) {
        if (!KeepsLooks()) looks_.assign(bytes_.size(), styled::Style{});
        if (with.KeepsLooks()) {
            SpliceItems(looks_, pos, count, with.looks_);
        } else {
            // The inserted bytes get plain looks, one for each.
            SpliceItems(looks_, pos, count, std::vector<styled::Style>(with.size()));
        }
    }
    // The bytes change last, since the steps above read the old bytes and their size.
    bytes_.replace(pos, count, with.bytes_);
}

void ArtText::replace(std::size_t pos, std::size_t count, std::string_view bytes) {
    if (codes_.empty() && looks_.empty()) {
        bytes_.replace(pos, count, bytes);
        return;
    }
    replace(pos, count, ArtText(bytes));
}

std::size_t ArtText::capacity() const {
    return bytes_.capacity() + codes_.capacity() * sizeof(char32_t) +
           looks_.capacity() * sizeof(styled::Style);
}

bool operator==(const ArtText& a, const ArtText& b) {
    if (a.bytes_ != b.bytes_) return false;
    // Compares At, so a text keeping codes equal to its bytes' equals one keeping none.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a.At(i) != b.At(i)) return false;
    }
    return true;
}

}  // namespace qv
