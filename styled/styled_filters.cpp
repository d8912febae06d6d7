#include "styled/styled_filters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>

#include "filters/indent.h"
#include "filters/reverse.h"
#include "filters/smear.h"
#include "filters/stretch.h"
#include "filters/text_encoding.h"
#include "filters/windows1252_internal.h"

namespace qv::styled {
namespace {

using filters_internal::kFolds;
using filters_internal::kLower;

// Where a character of a filter's result came from: the index of a
// character of the art.
using Origin = std::uint32_t;

const std::array<char32_t, 256>& CharacterTable() {
    static const std::array<char32_t, 256> table = [] {
        std::array<char32_t, 256> t{};
        for (int b = 0; b < 256; ++b) t[b] = Windows1252Character(static_cast<unsigned char>(b));
        return t;
    }();
    return table;
}

// The Windows-1252 byte of `c`, or -1.
int ByteOf(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    return Windows1252Byte(c);
}

StyledChar PlainChar(char32_t c) {
    return {c, Style{}};
}

// The result of a filter on the art's bytes, every character plain.
std::vector<StyledChar> PlainResult(std::string_view bytes) {
    const auto& table = CharacterTable();
    std::vector<StyledChar> out;
    out.reserve(bytes.size());
    for (char b : bytes) out.push_back(PlainChar(table[static_cast<unsigned char>(b)]));
    return out;
}

// ---- Substitution chains, each character's origin followed ----

// A text with the origin of each of its bytes.
struct Traced {
    std::string text;
    std::vector<Origin> origins;

    void Clear() {
        text.clear();
        origins.clear();
    }
    void Append(const Traced& from, std::size_t start, std::size_t count) {
        text.append(from.text, start, count);
        origins.insert(origins.end(), from.origins.begin() + static_cast<std::ptrdiff_t>(start),
                       from.origins.begin() + static_cast<std::ptrdiff_t>(start + count));
    }
};

// Consecutive steps whose find strings are single bytes act on each byte on
// its own, so together they map every byte to a string: each of them is
// rewritten by every step in turn.
class TracedByteMap {
public:
    explicit TracedByteMap(std::span<const SubstitutionStep> steps) {
        for (int c = 0; c < 256; ++c) entries_[c] = std::string(1, static_cast<char>(c));
        for (const SubstitutionStep& step : steps) {
            const unsigned char find = kLower[static_cast<unsigned char>(step.find[0])];
            for (std::string& entry : entries_) {
                std::string rewritten;
                for (char c : entry) {
                    if (kLower[static_cast<unsigned char>(c)] == find) {
                        rewritten += step.replacement;
                    } else {
                        rewritten += c;
                    }
                }
                entry = std::move(rewritten);
            }
        }
        for (const std::string& entry : entries_) oneToOne_ = oneToOne_ && entry.size() == 1;
    }

    // The mapped text, each byte of an entry from the byte it replaces.
    void Apply(Traced& text, Traced& scratch) const {
        const std::size_t n = text.text.size();
        if (oneToOne_) {
            for (char& c : text.text) c = entries_[static_cast<unsigned char>(c)][0];
            return;
        }
        std::size_t size = 0;
        for (char c : text.text) size += entries_[static_cast<unsigned char>(c)].size();
        scratch.text.resize(size);
        scratch.origins.resize(size);
        char* out = scratch.text.data();
        Origin* origins = scratch.origins.data();
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& entry = entries_[static_cast<unsigned char>(text.text[i])];
            std::memcpy(out, entry.data(), entry.size());
            std::fill_n(origins, entry.size(), text.origins[i]);
            out += entry.size();
            origins += entry.size();
        }
        std::swap(text, scratch);
    }

private:
    std::array<std::string, 256> entries_;
    bool oneToOne_ = true;
};

// A replace-all step whose find string is longer than a byte, with the
// character of each occurrence that each byte of the replacement stands for.
class TracedReplace {
public:
    explicit TracedReplace(const SubstitutionStep& step)
        : find_(step.find),
          replacement_(step.replacement),
          folds_(std::any_of(find_.begin(), find_.end(),
                             [](char c) { return kFolds[static_cast<unsigned char>(c)]; })) {
        const std::size_t m = find_.size();
        const std::size_t r = replacement_.size();
        // The bytes that stay the same at either end keep their own places.
        std::size_t prefix = 0;
        while (prefix < std::min(m, r) && find_[prefix] == replacement_[prefix]) ++prefix;
        std::size_t suffix = 0;
        while (prefix + suffix < std::min(m, r) &&
               find_[m - 1 - suffix] == replacement_[r - 1 - suffix])
            ++suffix;
        const std::size_t middleFind = m - prefix - suffix;
        const std::size_t middle = r - prefix - suffix;
        for (std::size_t j = 0; j < r; ++j) {
            std::size_t from = 0;
            if (j < prefix) {
                from = j;
            } else if (j >= r - suffix) {
                from = m - (r - j);
            } else if (middleFind == 0) {
                from = prefix > 0 ? prefix - 1 : prefix;  // an insertion: its neighbour
            } else {
                from = prefix + (j - prefix) * middleFind / middle;
            }
            standsFor_.push_back(static_cast<std::uint8_t>(from));
        }
        if (folds_) {
            lowered_ = find_;
            for (char& c : lowered_) c = static_cast<char>(kLower[static_cast<unsigned char>(c)]);
        }
    }

    // Replaces every occurrence in `text`, left to right without overlap.
    void Apply(Traced& text, Traced& scratch) const {
        const std::string_view in = text.text;
        const std::size_t m = find_.size();
        std::size_t copied = 0;
        bool replaced = false;
        for (std::size_t at = Next(in, 0); at != std::string_view::npos; at = Next(in, at + m)) {
            if (!replaced) {
                scratch.Clear();
                scratch.text.reserve(in.size() + in.size() / 4);
                scratch.origins.reserve(in.size() + in.size() / 4);
                replaced = true;
            }
            scratch.Append(text, copied, at - copied);
            scratch.text.append(replacement_);
            for (std::uint8_t from : standsFor_) scratch.origins.push_back(text.origins[at + from]);
            copied = at + m;
        }
        if (!replaced) return;
        scratch.Append(text, copied, in.size() - copied);
        std::swap(text, scratch);
    }

private:
    std::size_t Next(std::string_view in, std::size_t from) const {
        if (!folds_) return in.find(find_, from);
        const std::size_t m = lowered_.size();
        for (std::size_t at = from; at + m <= in.size(); ++at) {
            std::size_t i = 0;
            while (i < m && kLower[static_cast<unsigned char>(in[at + i])] ==
                                static_cast<unsigned char>(lowered_[i]))
                ++i;
            if (i == m) return at;
        }
        return std::string_view::npos;
    }

    std::string_view find_;
    std::string_view replacement_;
    bool folds_;
    std::string lowered_;
    std::vector<std::uint8_t> standsFor_;
};

// A byte that no step of the chain finds, writes or folds with another: a
// character beyond Windows-1252 stands in the bytes as that byte, which the
// chain leaves alone and keeps apart from its neighbours.
unsigned char StandIn(std::span<const SubstitutionStep> steps) {
    std::array<bool, 256> used{};
    used['\r'] = used['\n'] = true;
    for (const SubstitutionStep& step : steps) {
        for (std::string_view s : {step.find, step.replacement})
            for (char c : s) used[static_cast<unsigned char>(c)] = true;
    }
    for (int c = 1; c < 256; ++c)
        if (!used[c] && !kFolds[c]) return static_cast<unsigned char>(c);
    return 0;  // a chain of every byte: none has been written
}

// The chain on `bytes`, each byte of its result with its origin. The result
// is one of the thread's two working texts, which keep their storage from
// one filter to the next (a fresh one would cost more in first touches of
// its pages than the work itself).
const Traced& RunChain(std::span<const SubstitutionStep> steps, std::string_view bytes) {
    thread_local Traced work[2];
    Traced& text = work[0];
    Traced& scratch = work[1];
    text.text.assign(bytes);
    text.origins.resize(text.text.size());
    std::iota(text.origins.begin(), text.origins.end(), Origin{0});
    for (std::size_t i = 0; i < steps.size();) {
        if (steps[i].find.empty()) {
            ++i;
        } else if (steps[i].find.size() == 1) {
            std::size_t end = i;
            while (end < steps.size() && steps[end].find.size() == 1) ++end;
            TracedByteMap(steps.subspan(i, end - i)).Apply(text, scratch);
            i = end;
        } else {
            TracedReplace(steps[i]).Apply(text, scratch);
            ++i;
        }
    }
    return text;
}

// The styled result of bytes whose origins are known: each character of it
// the character of its byte, or the art's own where the byte is the stand-in
// (which only a character of the art gives), in its origin's look.
std::vector<StyledChar> FromOrigins(const Traced& result, std::span<const StyledChar> art,
                                    unsigned char standIn) {
    const auto& table = CharacterTable();
    const std::size_t n = result.text.size();
    std::vector<StyledChar> out;
    out.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
        const StyledChar& from = art[result.origins[j]];
        const auto byte = static_cast<unsigned char>(result.text[j]);
        out.push_back({byte == standIn ? from.code : table[byte], from.style});
    }
    return out;
}

// ---- The line filters, on the characters themselves ----

enum class Kind { Chain, Smear, Indent, UnIndent, Stretch, Reverse, Other };

Kind KindOf(const Filter& filter) {
    if (!filter.steps.empty()) return Kind::Chain;
    if (filter.apply == &Smear) return Kind::Smear;
    if (filter.applyPumped == &Indent) return Kind::Indent;
    if (filter.apply == &UnIndent) return Kind::UnIndent;
    if (filter.apply == &Stretch) return Kind::Stretch;
    if (filter.apply == &Reverse) return Kind::Reverse;
    return Kind::Other;
}

void AppendLine(Kind kind, std::span<const StyledChar> line, std::vector<StyledChar>& out) {
    switch (kind) {
        case Kind::Indent:
            out.push_back(PlainChar(U' '));
            out.insert(out.end(), line.begin(), line.end());
            break;
        case Kind::UnIndent:
            if (!line.empty()) out.insert(out.end(), line.begin() + 1, line.end());
            break;
        case Kind::Stretch:
            for (const StyledChar& c : line) {
                out.push_back(c);
                out.push_back(c);
            }
            break;
        case Kind::Reverse: {
            const auto& table = CharacterTable();
            for (std::size_t i = line.size(); i-- > 0;) {
                StyledChar c = line[i];
                const int byte = ByteOf(c.code);
                if (byte >= 0)
                    c.code =
                        table[static_cast<unsigned char>(MirrorLeftRight(static_cast<char>(byte)))];
                out.push_back(c);
            }
            break;
        }
        default:
            break;
    }
}

// A line filter on every line of the art, each line given back with the
// art's own line end: the lines that ApplyToArtLines hands the byte filter,
// where a lone CR, a lone LF and CR LF each end a line. The empty art is one
// empty line, and so is the end of an art that ends with a line end.
std::vector<StyledChar> LineFilter(Kind kind, std::span<const StyledChar> art) {
    std::vector<StyledChar> out;
    out.reserve(kind == Kind::Stretch ? 2 * art.size() : art.size() + art.size() / 16 + 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < art.size(); ++i) {
        const char32_t c = art[i].code;
        if (c != U'\r' && c != U'\n') continue;
        AppendLine(kind, art.subspan(start, i - start), out);
        const std::size_t end =
            c == U'\r' && i + 1 < art.size() && art[i + 1].code == U'\n' ? 2 : 1;
        out.insert(out.end(), art.begin() + static_cast<std::ptrdiff_t>(i),
                   art.begin() + static_cast<std::ptrdiff_t>(i + end));
        i += end - 1;
        start = i + 1;
    }
    AppendLine(kind, art.subspan(start), out);
    return out;
}

// Smear's stand-in: neither a space, a mark nor a shade.
constexpr unsigned char kSmearStandIn = 0x1A;

}  // namespace

std::vector<StyledChar> ApplyStyled(const Filter& filter, std::span<const StyledChar> art) {
    const Kind kind = KindOf(filter);
    const unsigned char standIn = kind == Kind::Chain   ? StandIn(filter.steps)
                                  : kind == Kind::Smear ? kSmearStandIn
                                                        : static_cast<unsigned char>('?');
    thread_local std::string bytes;
    bytes.resize(art.size());
    bool plain = true;
    bool all1252 = true;
    for (std::size_t i = 0; i < art.size(); ++i) {
        int byte = ByteOf(art[i].code);
        if (byte < 0) {
            byte = standIn;
            all1252 = false;
        }
        bytes[i] = static_cast<char>(byte);
        plain = plain && art[i].style.Plain();
    }
    if ((plain && all1252) || kind == Kind::Other)
        return PlainResult(ApplyToArtLines(filter, bytes));
    switch (kind) {
        case Kind::Chain:
            return FromOrigins(RunChain(filter.steps, bytes), art, standIn);
        case Kind::Smear: {
            // Smear changes characters in place.
            const std::string smeared = Smear(bytes);
            const auto& table = CharacterTable();
            std::vector<StyledChar> out;
            out.reserve(art.size());
            for (std::size_t i = 0; i < art.size(); ++i) {
                const auto byte = static_cast<unsigned char>(smeared[i]);
                out.push_back({byte == kSmearStandIn ? art[i].code : table[byte], art[i].style});
            }
            return out;
        }
        default:
            return LineFilter(kind, art);
    }
}

}  // namespace qv::styled
