#include "art/art_text.h"

#include "filters/text_encoding.h"

namespace qv {

namespace {

char ByteOf(char32_t code) {
    const int byte = Windows1252Byte(code);
    return static_cast<char>(byte < 0 ? '?' : byte);
}

}  // namespace

ArtText ArtText::Of(std::span<const styled::StyledChar> chars) {
    ArtText text;
    text.bytes_.reserve(chars.size());
    bool beyond = false;
    bool looks = false;
    for (const styled::StyledChar& c : chars) {
        text.bytes_.push_back(ByteOf(c.code));
        beyond = beyond || Windows1252Byte(c.code) < 0;
        looks = looks || !c.style.Plain();
    }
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
    const std::size_t n = piece.bytes_.size();
    if (!codes_.empty()) piece.codes_.assign(codes_.begin() + pos, codes_.begin() + pos + n);
    if (!looks_.empty()) piece.looks_.assign(looks_.begin() + pos, looks_.begin() + pos + n);
    return piece;
}

void ArtText::KeepCodes() {
    codes_.reserve(bytes_.size());
    for (const char byte : bytes_)
        codes_.push_back(Windows1252Character(static_cast<unsigned char>(byte)));
}

void ArtText::KeepLooks() {
    looks_.assign(bytes_.size(), styled::Style{});
}

void ArtText::replace(std::size_t pos, std::size_t count, const ArtText& with) {
    count = std::min(count, bytes_.size() - pos);
    // What one side keeps beside its bytes, the other comes to keep too.
    if (with.KeepsCodes() && !KeepsCodes() && !bytes_.empty()) KeepCodes();
    if (with.KeepsLooks() && !KeepsLooks() && !bytes_.empty()) KeepLooks();
    const bool codes = KeepsCodes() || (bytes_.empty() && with.KeepsCodes());
    const bool looks = KeepsLooks() || (bytes_.empty() && with.KeepsLooks());
    if (codes) {
        const auto at = codes_.begin() + static_cast<std::ptrdiff_t>(pos);
        if (with.KeepsCodes()) {
            codes_.erase(at, at + static_cast<std::ptrdiff_t>(count));
            codes_.insert(codes_.begin() + static_cast<std::ptrdiff_t>(pos), with.codes_.begin(),
                          with.codes_.end());
        } else {
            codes_.erase(at, at + static_cast<std::ptrdiff_t>(count));
            std::vector<char32_t> own;
            own.reserve(with.size());
            for (const char byte : with.bytes_)
                own.push_back(Windows1252Character(static_cast<unsigned char>(byte)));
            codes_.insert(codes_.begin() + static_cast<std::ptrdiff_t>(pos), own.begin(),
                          own.end());
        }
    }
    if (looks) {
        const auto at = looks_.begin() + static_cast<std::ptrdiff_t>(pos);
        looks_.erase(at, at + static_cast<std::ptrdiff_t>(count));
        if (with.KeepsLooks()) {
            looks_.insert(looks_.begin() + static_cast<std::ptrdiff_t>(pos), with.looks_.begin(),
                          with.looks_.end());
        } else {
            looks_.insert(looks_.begin() + static_cast<std::ptrdiff_t>(pos), with.size(),
                          styled::Style{});
        }
    }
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
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a.At(i) != b.At(i)) return false;
    }
    return true;
}

}  // namespace qv
