#include "filters/substitution.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "filters/byte_map.h"
#include "filters/windows1252.h"

namespace qv {
namespace filters_internal {
namespace {

// How common a byte tends to be in art, from 0 (rare) up. A search anchors on
// the least common byte of the find string, so that memchr stops rarely.
constexpr std::array<unsigned char, 256> kCommonness = [] {
    std::array<unsigned char, 256> rank{};
    for (int c = 0; c < 256; ++c) rank[c] = 30;
    for (int c = '0'; c <= '9'; ++c) rank[c] = 50;
    for (int c = 'A'; c <= 'Z'; ++c) rank[c] = 60;
    for (int c = 'a'; c <= 'z'; ++c) rank[c] = 80;
    for (int c : {0x60, 0xB4, 0xB8, 0xA8, 0xB7, 0xB0, 0x98, 0x82, 0x84, 0xBA, 0xAA})
        rank[c] = 80;
    for (int c : {0x2C, 0x2E, 0x27, 0x2D, 0x3A, 0x3B, 0x28, 0x29, 0xA6}) rank[c] = 90;  // , . ' - : ; ( ) and the broken bar
    for (int c : {0x7C, 0x2F, 0x5C}) rank[c] = 110;  // vertical line, slash, backslash
    rank['\r'] = 120;
    rank['\n'] = 120;
    rank[0x5F] = 200;  // underscore: bottom edges
    rank[0xAF] = 200;  // macron: top edges
    rank[' '] = 250;
    return rank;
}();

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Collects the result of one replace-all: the stretch before each occurrence,
// then the replacement. Nothing is written until the first occurrence.
class Splicer {
public:
    Splicer(TextBuffer& out, std::string_view in, std::size_t find_size,
            std::string_view replacement)
        : out_(out), in_(in), find_size_(find_size), replacement_(replacement) {}

    // Replaces `count` consecutive occurrences, the first at `start`.
    void Replace(std::size_t start, std::size_t count = 1) {
        if (!started_) {
            std::size_t estimate = in_.size();
            if (replacement_.size() > find_size_) estimate += in_.size() / 4 + 64;
            out_.Reset(estimate);
            started_ = true;
        }
        out_.Append(in_.data() + copied_, start - copied_);
        for (std::size_t i = 0; i < count; ++i) out_.Append(replacement_);
        copied_ = start + count * find_size_;
    }

    bool Finish() {
        if (!started_) return false;
        out_.Append(in_.data() + copied_, in_.size() - copied_);
        return true;
    }

private:
    TextBuffer& out_;
    std::string_view in_;
    std::size_t find_size_;
    std::string_view replacement_;
    std::size_t copied_ = 0;
    bool started_ = false;
};

std::size_t LeastCommonIndex(std::string_view find, bool skip_folding) {
    std::size_t best = find.size();
    for (std::size_t i = 0; i < find.size(); ++i) {
        const unsigned char c = Byte(find[i]);
        if (skip_folding && kFolds[c]) continue;
        if (best == find.size() || kCommonness[c] < kCommonness[Byte(find[best])]) best = i;
    }
    return best;
}

// A find string of one byte repeated: each run of that byte holds
// run-length / find-length occurrences, taken from the start of the run.
bool ReplaceRuns(TextBuffer& out, std::string_view in, std::string_view find,
                 std::string_view replacement) {
    const char* const base = in.data();
    const std::size_t n = in.size();
    const std::size_t m = find.size();
    const char c = find[0];
    Splicer splicer(out, in, m, replacement);
    std::size_t pos = 0;
    while (pos < n) {
        const void* hit = std::memchr(base + pos, c, n - pos);
        if (hit == nullptr) break;
        const std::size_t start = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
        std::size_t end = start + 1;
        while (end < n && base[end] == c) ++end;
        const std::size_t groups = (end - start) / m;
        if (groups > 0) splicer.Replace(start, groups);
        pos = end;
    }
    return splicer.Finish();
}

// A find string without letters: matching is exact. The search looks for the
// find string's least common byte and checks the whole string around it.
bool ReplaceExact(TextBuffer& out, std::string_view in, std::string_view find,
                  std::string_view replacement) {
    const char* const base = in.data();
    const std::size_t n = in.size();
    const std::size_t m = find.size();
    const std::size_t anchor = LeastCommonIndex(find, false);
    const char c = find[anchor];
    Splicer splicer(out, in, m, replacement);
    std::size_t pos = 0;  // occurrences start here or later
    while (pos + m <= n) {
        const void* hit = std::memchr(base + pos + anchor, c, n - m - pos + 1);
        if (hit == nullptr) break;
        const std::size_t start =
            static_cast<std::size_t>(static_cast<const char*>(hit) - base) - anchor;
        if (std::memcmp(base + start, find.data(), m) == 0) {
            splicer.Replace(start);
            pos = start + m;
        } else {
            pos = start + 1;
        }
    }
    return splicer.Finish();
}

// A find string with letters: bytes compare by their small forms.
bool ReplaceFolded(TextBuffer& out, std::string_view in, std::string_view find,
                   std::string_view replacement) {
    const char* const base = in.data();
    const std::size_t n = in.size();
    const std::size_t m = find.size();
    std::string lowered(find);
    for (char& c : lowered) c = static_cast<char>(kLower[Byte(c)]);
    auto matches_at = [&](std::size_t start) {
        for (std::size_t i = 0; i < m; ++i)
            if (kLower[Byte(base[start + i])] != Byte(lowered[i])) return false;
        return true;
    };
    Splicer splicer(out, in, m, replacement);
    // A byte without a case counterpart matches only itself, so memchr can
    // look for it; a find string made of letters only is scanned byte by byte.
    const std::size_t anchor = LeastCommonIndex(find, true);
    std::size_t pos = 0;
    if (anchor < m) {
        const char c = find[anchor];
        while (pos + m <= n) {
            const void* hit = std::memchr(base + pos + anchor, c, n - m - pos + 1);
            if (hit == nullptr) break;
            const std::size_t start =
                static_cast<std::size_t>(static_cast<const char*>(hit) - base) - anchor;
            if (matches_at(start)) {
                splicer.Replace(start);
                pos = start + m;
            } else {
                pos = start + 1;
            }
        }
    } else {
        const unsigned char first = Byte(lowered[0]);
        while (pos + m <= n) {
            if (kLower[Byte(base[pos])] == first && matches_at(pos)) {
                splicer.Replace(pos);
                pos += m;
            } else {
                ++pos;
            }
        }
    }
    return splicer.Finish();
}

bool Folds(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return kFolds[Byte(c)]; });
}

// A chain is run as passes: a group of consecutive steps whose find strings
// are single bytes becomes one byte-map pass (such a step acts on every byte
// on its own, so the steps compose byte by byte); any other step is a
// replace-all pass of its own.
struct Pass {
    std::vector<SubstitutionStep> steps;  // one step, or a group of single-byte steps
    bool byte_group = false;
};

// A step that exchanges one byte without a case counterpart for another.
bool IsByteTranslation(const SubstitutionStep& step) {
    return step.find.size() == 1 && step.replacement.size() == 1 &&
           step.find != step.replacement && !Folds(step.find) && !Folds(step.replacement);
}

// Whether byte translation x -> y gives the same result before `step` as
// after it: true when neither byte takes part in the step, since then the
// occurrences of its find string are the same in both orders and its
// replacement is left alone by the translation.
bool Commutes(const SubstitutionStep& translation, const SubstitutionStep& step) {
    for (char c : {translation.find[0], translation.replacement[0]}) {
        if (step.find.find(c) != std::string_view::npos) return false;
        if (step.replacement.find(c) != std::string_view::npos) return false;
    }
    return true;
}

std::vector<Pass> PlanPasses(std::span<const SubstitutionStep> steps) {
    std::vector<Pass> passes;
    for (const SubstitutionStep& step : steps) {
        if (step.find.empty()) continue;  // replaces nothing
        if (step.find.size() != 1) {
            passes.push_back({{step}, false});
            continue;
        }
        if (!passes.empty() && passes.back().byte_group) {
            passes.back().steps.push_back(step);
            continue;
        }
        // A byte translation may join an earlier group when it commutes with
        // every replace-all pass in between.
        std::optional<std::size_t> group;
        if (IsByteTranslation(step)) {
            for (std::size_t i = passes.size(); i-- > 0;) {
                if (passes[i].byte_group) {
                    group = i;
                    break;
                }
                if (!Commutes(step, passes[i].steps[0])) break;
            }
        }
        if (group) {
            passes[*group].steps.push_back(step);
        } else {
            passes.push_back({{step}, true});
        }
    }
    return passes;
}

}  // namespace

bool ReplaceInto(TextBuffer& out, std::string_view in, std::string_view find,
                 std::string_view replacement) {
    const std::size_t m = find.size();
    if (m == 0 || m > in.size()) return false;
    if (Folds(find)) return ReplaceFolded(out, in, find, replacement);
    if (m > 1 && std::all_of(find.begin(), find.end(), [&](char c) { return c == find[0]; }))
        return ReplaceRuns(out, in, find, replacement);
    return ReplaceExact(out, in, find, replacement);
}

}  // namespace filters_internal

std::string RunSubstitutionSteps(std::string_view text, std::span<const SubstitutionStep> steps) {
    using namespace filters_internal;
    // Each pass reads the result of the one before and writes into the other
    // buffer; a step that finds nothing leaves the current text where it is.
    TextBuffer buffers[2];
    int next = 0;  // the buffer that the next pass writes into
    bool in_buffer = false;
    std::string_view current = text;
    auto advance = [&] {
        current = buffers[next].view();
        next ^= 1;
        in_buffer = true;
    };
    for (const Pass& pass : PlanPasses(steps)) {
        if (!pass.byte_group) {
            const SubstitutionStep& step = pass.steps[0];
            if (ReplaceInto(buffers[next], current, step.find, step.replacement)) advance();
        } else if (std::optional<ByteMap> map = ByteMap::Compose(pass.steps)) {
            map->Apply(buffers[next], current);
            advance();
        } else {
            // Too long an expansion for one map: one step at a time.
            for (const SubstitutionStep& step : pass.steps)
                if (ReplaceInto(buffers[next], current, step.find, step.replacement)) advance();
        }
    }
    if (!in_buffer) return std::string(text);
    return buffers[next ^ 1].Take();
}

}  // namespace qv
