/*
 * Implements the slow reference model that the differential and fuzz tests hold the real filters
 * to, plus a one-step wrapper around the real substitution engine. Replace-all lowers fresh copies
 * of the text and the find string for every match and splices the match into the original text,
 * and RunSteps chains such replace-alls in order. The line filters append CR LF to the text and
 * fetch each line with GetLine, which searches for CRs from the start every time. Each line is
 * rebuilt and followed by CR LF, and the extra breaks are then cut off the end. ApplyFilter maps a
 * caption to one of these filters or to a chain from the real step tables.
 */
#include "tests/filters/literal_model.h"

#include <map>
#include <stdexcept>

#include "filters/substitution_filters.h"

namespace qv::test {

// Wraps one find and replacement pair in a one-element span, so the real engine runs exactly one
// step; the step lives on the stack only for the call.
std::string ReplaceString(std::string_view text, std::string_view find,
                          std::string_view replacement) {
    const SubstitutionStep step{find, replacement};
    return RunSubstitutionSteps(text, {&step, 1});
}

}  // namespace qv::test

namespace qv::test::model {
namespace {

// Appended to the input by each line filter, so that its last line ends with a break and an extra
// empty line follows; also written after every rebuilt line.
const std::string kCrLf = "\r\n";

// Lowers one byte at a time. ASCII capitals and the bytes 0xC0 to 0xDE except 0xD7 move up by 32,
// three listed bytes move up by 0x10, and 0x9F becomes 0xFF. Every other byte, lower-case ones
// included, comes back unchanged. Each byte maps to exactly one byte, so positions in a lowered
// copy are the same as in the original.
char Lower(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
    if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<char>(b + 0x10);
    if (b == 0x9F) return static_cast<char>(0xFF);
    return c;
}

std::string LowerCopy(const std::string& s) {
    std::string lowered = s;
    for (char& c : lowered) c = Lower(c);
    return lowered;
}

// Position (from 0) of the k-th CR of `text`, searching from the start, or
// npos.
std::size_t KthReturn(const std::string& text, std::int32_t k) {
    // pos starts as npos, so a k of 0 or below returns npos. Example: in "a\rb\rc" with k = 2, the
    // first search finds 1 and the next, from 2, finds 3.
    std::size_t pos = std::string::npos;
    std::size_t from = 0;
    for (std::int32_t i = 0; i < k; ++i) {
        pos = text.find('\r', from);
        if (pos == std::string::npos) return pos;
        from = pos + 1;
    }
    return pos;
}

}  // namespace

std::string ReplaceString(std::string text, const std::string& find,
                          const std::string& replacement) {
    // An empty find string would match at every position and the loop would never end, so the text
    // comes back unchanged.
    if (find.empty()) return text;
    std::size_t scan = 0;
    for (;;) {
        // Both copies are lowered again on every round. The match found in them is spliced into
        // the unlowered text, so bytes outside a match keep their case.
        const std::string loweredText = LowerCopy(text);
        const std::string loweredFind = LowerCopy(find);
        const std::size_t at = loweredText.find(loweredFind, scan);
        if (at == std::string::npos) return text;
        text = text.substr(0, at) + replacement + text.substr(at + find.size());
        // Searching resumes after the inserted replacement, so a replacement is never searched
        // again and matches never overlap. "aaa" with "aa" to "b" gives "ba". "aabb" with "ab" to
        // "" gives "ab", because the search restarts at 1, past the join that the deletion made.
        scan = at + replacement.size();
    }
}

// Each step replaces all over the previous step's output, so the order of a chain decides the
// result.
std::string RunSteps(std::string text, std::span<const SubstitutionStep> steps) {
    for (const SubstitutionStep& step : steps)
        text = ReplaceString(text, std::string(step.find), std::string(step.replacement));
    return text;
}

// LFs are not counted, and a trailing CR adds an empty last line: "ab\r" counts 2.
std::int32_t CountLines(const std::string& text) {
    if (text.empty()) return 0;
    std::int32_t lines = 1;
    for (char c : text)
        if (c == '\r') ++lines;
    return lines;
}

std::string GetLine(const std::string& text, std::int32_t n) {
    const std::int32_t lines = CountLines(text);
    if (n < 1 || n > lines) return "";
    std::string piece;
    if (n == 1) {
        const std::size_t first = text.find('\r');
        piece = first == std::string::npos ? text : text.substr(0, first);
    } else {
        // Later lines run from the (n-1)-th CR through the n-th, both included, or to the last
        // byte when line n is the last; CRs and LFs are stripped below. Example: "a\rb\nc\r\nd"
        // with n = 2 gives p = 1, q = 5, piece "\rb\nc\r" and line "bc".
        const std::size_t p = KthReturn(text, n - 1);
        std::size_t q = KthReturn(text, n);
        if (q == std::string::npos) q = text.size() - 1;
        piece = text.substr(p, q - p + 1);
    }
    piece = ReplaceString(piece, "\r", "");
    piece = ReplaceString(piece, "\n", "");
    return piece;
}

// The result is cut right after the last line of the given text has been
// rebuilt (line N - 1), the choice of the real Indent. For text whose breaks
// are all CR LF that is the same as keeping the first L + N - 1 characters;
// the model checks this itself.
std::string Indent(const std::string& text, const std::function<void()>& pump) {
    const std::size_t length = text.size();
    const std::string extended = text + kCrLf;
    // With CR LF appended, the count is the text's CRs plus two, so there is always a final empty
    // line, and pump runs for that line too.
    const std::int32_t lines = CountLines(extended);
    std::string result;
    std::size_t endOfLastLine = 0;
    for (std::int32_t i = 1; i <= lines; ++i) {
        if (pump) pump();
        result += ' ';
        result += GetLine(extended, i);
        // Line lines - 1 is the last line of the given text, and the cut falls right after it,
        // before its break. For "ab" the result is " ab\r\n \r\n" and the cut at 3 leaves " ab".
        // For the empty text the cut leaves " ".
        if (i == lines - 1) endOfLastLine = result.size();
        result += kCrLf;
    }
    // True when every CR is followed by an LF and every LF follows a CR.
    const bool allCrlf = [&] {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) return false;
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
        }
        return true;
    }();
    // On such text each of the lines - 1 original lines gains one byte and every break keeps its
    // two bytes, so both cuts must agree. For "ab\r\ncd", with length 6 and 3 lines, both give 8.
    // The logic_error brings a disagreement to the calling test.
    if (allCrlf && endOfLastLine != length + static_cast<std::size_t>(lines) - 1)
        throw std::logic_error("Indent model: the two cuts differ on CR LF text");
    return result.substr(0, endOfLastLine);
}

std::string UnIndent(const std::string& text) {
    const std::string extended = text + kCrLf;
    const std::int32_t lines = CountLines(extended);
    std::string result;
    for (std::int32_t i = 1; i <= lines; ++i) {
        const std::string line = GetLine(extended, i);
        // An empty line has no first byte to drop, so only its break is written.
        if (line.size() < 1) {
            result += kCrLf;
        } else {
            result += line.substr(1) + kCrLf;
        }
    }
    // The result always ends with the break of the last given line and the break of the appended
    // empty line; these four bytes are cut. There are at least two lines, so at least four bytes
    // exist. "abc" builds "bc\r\n\r\n" and returns "bc".
    return result.substr(0, result.size() - 4);
}

std::string GetChar(const std::string& s, std::size_t n) {
    // A position past the end gives empty. A position of 0 takes an empty prefix and so also gives
    // empty. Any other position gives the last byte of the first n.
    if (n > s.size()) return "";
    const std::string firstN = s.substr(0, n);
    return firstN.empty() ? "" : firstN.substr(firstN.size() - 1);
}

std::string DoubleChars(const std::string& s) {
    std::string result;
    if (s.empty()) return result;
    // Positions run from 1, as GetChar expects.
    for (std::size_t n = 1; n <= s.size(); ++n) result += GetChar(s, n) + GetChar(s, n);
    return result;
}

std::string Stretch(const std::string& text) {
    if (text.empty()) return "";
    const std::string extended = text + kCrLf;
    const std::int32_t lines = CountLines(extended);
    std::string result;
    // Each line is doubled and followed by CR LF, and the last four bytes are cut as in UnIndent.
    // A text of LFs only is two empty lines here, so it ends up empty.
    for (std::int32_t i = 1; i <= lines; ++i) result += DoubleChars(GetLine(extended, i)) + kCrLf;
    return result.substr(0, result.size() - 4);
}

std::string ReverseString(const std::string& s) {
    std::string result;
    // Each byte is put in front of what has been built so far, which reverses the string in
    // quadratic time.
    for (char c : s) result = std::string(1, c) + result;
    return result;
}

std::string SwapStrings(std::string text, const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return text;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t atA = text.find(a, pos);
        const std::size_t atB = text.find(b, pos);
        if (atA == std::string::npos && atB == std::string::npos) return text;
        // The nearer of the two matches is swapped, and when both start at the same position b is
        // taken. pos moves past the inserted string, so a swapped-in string is never swapped back.
        if (atB == std::string::npos || (atA != std::string::npos && atA < atB)) {
            text = text.substr(0, atA) + b + text.substr(atA + a.size());
            pos = atA + b.size();
        } else {
            text = text.substr(0, atB) + a + text.substr(atB + b.size());
            pos = atB + a.size();
        }
    }
}

std::string Reverse(const std::string& text) {
    if (text.empty()) return "";
    const std::string extended = text + kCrLf;
    const std::int32_t lines = CountLines(extended);
    std::string result;
    for (std::int32_t i = 1; i <= lines; ++i) result += ReverseString(GetLine(extended, i)) + kCrLf;
    // These pairs are swapped over the whole result after the lines are reversed. SwapStrings
    // exchanges both directions in one pass, so "/" becomes "\" and does not turn back. No pair
    // contains CR or LF, so the breaks are untouched.
    static const char* const kPairs[7][2] = {{"/", "\\"}, {"[", "]"},       {"{", "}"},
                                             {"(", ")"},  {"\xAB", "\xBB"}, {"\x8B", "\x9B"},
                                             {"<", ">"}};
    for (const auto& pair : kPairs) result = SwapStrings(result, pair[0], pair[1]);
    // Cuts the last four bytes, as in UnIndent.
    return result.substr(0, result.size() - 4);
}

std::span<const SubstitutionStep> SmearSteps() {
    // Order matters here. "|" becomes the broken bar first, so the later steps see it, and for
    // each mark three spaces are shaded before two and one, so a run grades as ".:;". For example,
    // "    |" becomes four spaces and the bar, then " .:;" and the bar.
    static constexpr SubstitutionStep kSteps[] = {
        {"|", "\xA6"},    {"   \xA6", ".:;\xA6"}, {"  \xA6", ":;\xA6"}, {" \xA6", ";\xA6"},
        {"   /", ".:;/"}, {"  /", ":;/"},         {" /", ";/"},         {"   \\", ".:;\\"},
        {"  \\", ":;\\"}, {" \\", ";\\"},         {"   '", ".:;'"},     {"  '", ":;'"},
        {" '", ";'"}};
    return kSteps;
}

std::string Smear(const std::string& text) {
    return RunSteps(text, SmearSteps());
}

namespace {

const std::map<std::string_view, std::span<const SubstitutionStep>>& Chains() {
    namespace steps = substitution_steps;
    // The model's own caption table points at the real step tables, so the steps are the real ones
    // while each replace-all is the model's. The table is built once, on first use.
    static const std::map<std::string_view, std::span<const SubstitutionStep>> chains = {
        {"BCurve", steps::kBCurve},
        {"Bubble Top 1", steps::kBubbleTop1},
        {"Bubble Top 2", steps::kBubbleTop2},
        {"Claw Top", steps::kClawTop},
        {"Curve", steps::kCurve},
        {"Curve Bottom", steps::kCurveBottom},
        {"Destroy", steps::kDestroy},
        {"Darken", steps::kDarken},
        {"Dripping Top", steps::kDrippingTop},
        {"Electric", steps::kElectric},
        {"Fire Bottom", steps::kFireBottom},
        {"Ghost", steps::kGhost},
        {"JaG", steps::kJaG},
        {"Lighten", steps::kLighten},
        {"PCurve", steps::kPCurve},
        {"PsY Top", steps::kPsYTop},
        {"Random Bottom", steps::kRandomBottom},
        {"Rapid", steps::kRapid},
        {"Replace Lines", steps::kReplaceLines},
        {"Replace Slants", steps::kReplaceSlants},
        {"Rounded Top", steps::kRoundedTop},
        {"Shadow", steps::kShadow},
        {"Spike Bottom", steps::kSpikeBottom},
        {"Star Top", steps::kStarTop},
        {"Straighten", steps::kStraighten},
        {"Thicken Bottom", steps::kThickenBottom},
        {"Thicken Top", steps::kThickenTop},
        {"Tread Top", steps::kTreadTop},
        {"Tarsk Top", steps::kTarskTop},
    };
    return chains;
}

}  // namespace

std::optional<std::string> ApplyFilter(std::string_view caption, const std::string& text,
                                       const std::function<void()>& pump) {
    // Chain captions are looked up first, then the line filters and Smear by name. An unknown
    // caption gives nullopt, which the fuzz target reports as a difference from the model.
    const auto chain = Chains().find(caption);
    if (chain != Chains().end()) return RunSteps(text, chain->second);
    if (caption == "Indent") return Indent(text, pump);
    if (caption == "Un-Indent") return UnIndent(text);
    if (caption == "Stretch") return Stretch(text);
    if (caption == "Reverse") return Reverse(text);
    if (caption == "Smear") return Smear(text);
    return std::nullopt;
}

}  // namespace qv::test::model
