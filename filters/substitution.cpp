#include "filters/substitution.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "filters/byte_map_internal.h"
#include "filters/byte_scan_internal.h"
#include "filters/substitution_internal.h"
#include "filters/windows1252_internal.h"

namespace qv {
namespace filters_internal {
namespace {

// How common a byte tends to be in art, from 0 (rare) up. A search anchors on
// the least common byte of the find string, so that the scan stops rarely.
constexpr std::array<unsigned char, 256> kCommonness = [] {
    std::array<unsigned char, 256> rank{};
    for (int c = 0; c < 256; ++c) rank[c] = 30;
    for (int c = '0'; c <= '9'; ++c) rank[c] = 50;
    for (int c = 'A'; c <= 'Z'; ++c) rank[c] = 60;
    for (int c = 'a'; c <= 'z'; ++c) rank[c] = 80;
    // accents, cedilla, dots, degree signs, low quotation marks
    for (int c : {0x60, 0xB4, 0xB8, 0xA8, 0xB7, 0xB0, 0x98, 0x82, 0x84, 0xBA, 0xAA}) rank[c] = 80;
    // , . ' - : ; ( ) and the broken bar
    for (int c : {0x2C, 0x2E, 0x27, 0x2D, 0x3A, 0x3B, 0x28, 0x29, 0xA6}) rank[c] = 90;
    // vertical line, slash, backslash
    for (int c : {0x7C, 0x2F, 0x5C}) rank[c] = 110;
    rank['\r'] = 120;
    rank['\n'] = 120;
    rank[0x5F] = 200;  // underscore: bottom edges
    rank[0xAF] = 200;  // macron: top edges
    rank[' '] = 250;
    return rank;
}();

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

// Collects the result of one replace-all: the stretch before each occurrence,
// then the replacement. Nothing is written until the first occurrence.
class Splicer {
public:
    Splicer(TextBuffer& out, std::string_view in, std::size_t findSize,
            std::string_view replacement)
        : out_(out), in_(in), findSize_(findSize), replacement_(replacement) {
        // Short replacements are copied sixteen bytes at a time.
        std::memcpy(padded_, replacement.data(), std::min(replacement.size(), sizeof padded_));
    }

    // Replaces `count` consecutive occurrences, the first at `start`.
    void Replace(std::size_t start, std::size_t count = 1) {
        const std::size_t gap = start - copied_;
        const std::size_t r = replacement_.size();
        if (!writer_) {
            std::size_t expected = in_.size();
            if (r > findSize_) expected += in_.size() / 4;
            writer_.emplace(out_, expected);
        }
        writer_->Ensure(gap + count * r);
        writer_->Copy(in_.data() + copied_, gap, in_.size() - copied_);
        char*& at = writer_->at();
        if (r <= sizeof padded_) {
            for (std::size_t i = 0; i < count; ++i, at += r)
                std::memcpy(at, padded_, sizeof padded_);
        } else {
            for (std::size_t i = 0; i < count; ++i, at += r)
                std::memcpy(at, replacement_.data(), r);
        }
        copied_ = start + count * findSize_;
    }

    bool Finish() {
        if (!writer_) return false;
        const std::size_t rest = in_.size() - copied_;
        writer_->Ensure(rest);
        writer_->Copy(in_.data() + copied_, rest, 0);
        writer_->Finish();
        return true;
    }

private:
    TextBuffer& out_;
    std::string_view in_;
    std::size_t findSize_;
    std::string_view replacement_;
    char padded_[16] = {};
    std::size_t copied_ = 0;
    std::optional<BufferWriter> writer_;
};

std::size_t LeastCommonIndex(std::string_view find, bool skipFolding) {
    std::size_t best = find.size();
    for (std::size_t i = 0; i < find.size(); ++i) {
        const unsigned char c = Byte(find[i]);
        if (skipFolding && kFolds[c]) continue;
        if (best == find.size() || kCommonness[c] < kCommonness[Byte(find[best])]) best = i;
    }
    return best;
}

// A find string without letters: matching is exact. The scan looks for the
// find string's least common byte and checks the whole string around it.
bool ReplaceExact(TextBuffer& out, std::string_view in, std::string_view find,
                  std::string_view replacement) {
    const char* const base = in.data();
    const std::size_t n = in.size();
    const std::size_t m = find.size();
    const std::size_t anchor = LeastCommonIndex(find, false);
    const std::size_t r = replacement.size();
    if (m <= 8 && r <= 16) {
        // The usual step. Whether a hit of the anchor starts an occurrence
        // cannot be guessed, so once the output has begun the loop does not
        // branch on it: it copies the text up to every hit and writes the
        // replacement, and keeps the replacement only for an occurrence.
        char padded[16] = {};
        std::memcpy(padded, replacement.data(), r);
        std::optional<BufferWriter> writer;
        std::size_t copied = 0;
        ScanForByte(base, anchor, n - m + anchor + 1, find[anchor], [&](std::size_t hit) {
            const std::size_t start = hit - anchor;
            bool match = true;
            for (std::size_t i = 0; i < m; ++i) match &= base[start + i] == find[i];
            if (!writer) {
                if (!match) return hit + 1;
                writer.emplace(out, r > m ? n + n / 4 : n);
            }
            writer->Ensure(start - copied + r);
            writer->Copy(base + copied, start - copied, n - copied);
            char*& at = writer->at();
            std::memcpy(at, padded, 16);
            at += match ? r : 0;
            copied = start + (match ? m : 0);
            return match ? start + m + anchor : hit + 1;
        });
        if (!writer) return false;
        writer->Ensure(n - copied);
        writer->Copy(base + copied, n - copied, 0);
        writer->Finish();
        return true;
    }
    Splicer splicer(out, in, m, replacement);
    // Occurrences start at 0 .. n - m, so their anchors lie at anchor .. n - m + anchor.
    ScanForByte(base, anchor, n - m + anchor + 1, find[anchor], [&](std::size_t hit) {
        const std::size_t start = hit - anchor;
        for (std::size_t i = 0; i < m; ++i)
            if (base[start + i] != find[i]) return hit + 1;
        splicer.Replace(start);
        return start + m + anchor;
    });
    return splicer.Finish();
}

// A find string of one byte repeated: each run of that byte holds
// run-length / find-length occurrences, taken from the start of the run.
// Runs are short and frequent in art (top and bottom edges), so the loop
// avoids branches that depend on them: it copies the text up to every run,
// and writes two replacements whether or not the run holds that many.
bool ReplaceRuns(TextBuffer& out, std::string_view in, std::string_view find,
                 std::string_view replacement) {
    const char* const base = in.data();
    const std::size_t n = in.size();
    const std::size_t m = find.size();
    const std::size_t r = replacement.size();
    if (r > 16) return ReplaceExact(out, in, find, replacement);
    char padded[16] = {};
    std::memcpy(padded, replacement.data(), r);
    // Groups in a run, looked up for the usual short runs instead of divided.
    std::array<unsigned char, 64> shortGroups;
    for (std::size_t length = 0; length < shortGroups.size(); ++length)
        shortGroups[length] = static_cast<unsigned char>(length / m);
    // Room for the two replacements written after a run near the end, too.
    std::size_t expected = n + 2 * r;
    if (r > m) expected += n / 4;
    BufferWriter writer(out, expected);
    std::size_t copied = 0;
    bool replaced = false;
    ForEachRun(base, n, find[0], [&](std::size_t start, std::size_t end) {
        const std::size_t length = end - start;
        const std::size_t groups = length < shortGroups.size() ? shortGroups[length] : length / m;
        writer.Ensure(start - copied + std::max<std::size_t>(groups, 2) * r);
        writer.Copy(base + copied, start - copied, n - copied);
        char*& at = writer.at();
        if (groups <= 2) {
            std::memcpy(at, padded, 16);
            std::memcpy(at + r, padded, 16);
            at += groups * r;
        } else {
            for (std::size_t i = 0; i < groups; ++i, at += r) std::memcpy(at, padded, 16);
        }
        copied = start + groups * m;
        replaced |= groups > 0;
    });
    if (!replaced) return false;
    writer.Ensure(n - copied);
    writer.Copy(base + copied, n - copied, 0);
    writer.Finish();
    return true;
}

// A find string with letters: bytes compare by their small forms.
bool ReplaceFolded(TextBuffer& out, std::string_view in, std::string_view find,
                   std::string_view replacement) {
    const char* const base = in.data();
    const std::size_t n = in.size();
    const std::size_t m = find.size();
    std::string lowered(find);
    for (char& c : lowered) c = static_cast<char>(kLower[Byte(c)]);
    auto matchesAt = [&](std::size_t start) {
        for (std::size_t i = 0; i < m; ++i)
            if (kLower[Byte(base[start + i])] != Byte(lowered[i])) return false;
        return true;
    };
    Splicer splicer(out, in, m, replacement);
    // A byte without a case counterpart matches only itself, so the scan can
    // look for it; a find string made of letters only looks for both forms
    // of its first letter.
    std::size_t anchor = LeastCommonIndex(find, true);
    auto onHit = [&](std::size_t hit) {
        const std::size_t start = hit - anchor;
        if (!matchesAt(start)) return hit + 1;
        splicer.Replace(start);
        return start + m + anchor;
    };
    if (anchor < m) {
        ScanForByte(base, anchor, n - m + anchor + 1, find[anchor], onHit);
    } else {
        anchor = 0;
        char forms[2] = {lowered[0], lowered[0]};
        for (int c = 0; c < 256; ++c)
            if (kLower[c] == Byte(lowered[0]) && c != Byte(lowered[0]))
                forms[1] = static_cast<char>(c);
        ScanForBytes(base, 0, n - m + 1, forms, onHit);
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
    bool byteGroup = false;
};

// A step that exchanges one byte without a case counterpart for another.
bool IsByteTranslation(const SubstitutionStep& step) {
    return step.find.size() == 1 && step.replacement.size() == 1 && step.find != step.replacement &&
           !Folds(step.find) && !Folds(step.replacement);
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
        if (!passes.empty() && passes.back().byteGroup) {
            passes.back().steps.push_back(step);
            continue;
        }
        // A byte translation may join an earlier group when it commutes with
        // every replace-all pass in between.
        std::optional<std::size_t> group;
        if (IsByteTranslation(step)) {
            for (std::size_t i = passes.size(); i-- > 0;) {
                if (passes[i].byteGroup) {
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

// A pass with its byte map composed, when it has one.
struct SubstitutionPlan::Planned {
    filters_internal::Pass pass;
    std::optional<filters_internal::ByteMap> map;
};

SubstitutionPlan::SubstitutionPlan(std::span<const SubstitutionStep> steps) {
    using namespace filters_internal;
    for (Pass& pass : PlanPasses(steps)) {
        std::optional<ByteMap> map;
        if (pass.byteGroup) map = ByteMap::Compose(pass.steps);
        passes_.push_back({std::move(pass), std::move(map)});
    }
}

SubstitutionPlan::~SubstitutionPlan() = default;

std::string SubstitutionPlan::Run(std::string_view text) const {
    using namespace filters_internal;
    // Each pass reads the result of the one before and writes into the
    // scratch buffer that does not hold it; a step that finds nothing leaves
    // the current text where it is. The last result leaves with its buffer's
    // storage, so the input and two texts at most are alive at any time.
    thread_local TextBuffer scratch[2];
    int next = 0;  // the scratch buffer that the next pass writes into
    std::string_view current = text;
    bool written = false;
    for (const Planned& planned : passes_) {
        if (planned.map) {
            planned.map->Apply(scratch[next], current);
            current = scratch[next].view();
            written = true;
            next ^= 1;
            continue;
        }
        // One replace-all at a time (also a group whose map would be too long).
        for (const SubstitutionStep& step : planned.pass.steps) {
            if (ReplaceInto(scratch[next], current, step.find, step.replacement)) {
                current = scratch[next].view();
                written = true;
                next ^= 1;
            }
        }
    }
    if (written) return scratch[next ^ 1].Take();
    return std::string(current);
}

std::string RunSubstitutionSteps(std::string_view text, std::span<const SubstitutionStep> steps) {
    return SubstitutionPlan(steps).Run(text);
}

}  // namespace qv
