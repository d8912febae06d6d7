// libFuzzer target: every filter of the catalogue, and the art file
// conversions, on arbitrary bytes, built with AddressSanitizer and
// UndefinedBehaviorSanitizer, so that a crash, a read or write outside a
// buffer or undefined behaviour in any of them is a finding. The filters see
// the fuzzer's own buffer, exactly as long as the input, so that reading one
// byte past the art is caught too.
//
// Every filter's result must equal that of the plain literal model of the
// unit tests (literal_model.h) for inputs of up to 256 bytes (the model
// rebuilds the whole text at every replacement, too slow for longer ones). On
// top of that, for every input text t, these properties must hold.
//
// Lines(t) is the line model of the line filters: t is cut at every CR (a CR
// ends a line whatever follows it), every LF is removed from every line, and
// the empty text is one empty line. Joined(t) is Lines(t) joined by CR LF:
// a text whose breaks are all CR LF (every CR followed by an LF, every LF
// after a CR) is its own Joined, and Joined(t) of any text has CR LF breaks
// only.
//
//  1. UnIndent(Indent(t)) == Joined(t).
//  2. Reverse(Reverse(t)) == Joined(t).
//  3. Smear(Smear(t)) == Smear(t).
//  4. Stretch(t) keeps the number of lines and doubles each line: it is
//     Lines(t) with every byte of every line written twice, joined by CR LF
//     (the empty text stays empty, as does a text of LFs only).
//  5. Indent(t) is Lines(t) with one space put in front of every line, joined
//     by CR LF, and Indent calls its event pump once per line of t + CR LF:
//     two more times than t has CRs.
//  6. The art file conversions: t read as a file (ArtFromFileBytes) gives an
//     art without a crash, and the art t written as UTF-8 and read back, both
//     as UTF-8 and as a file of unknown encoding, is t again, with no
//     unmappable character.
//
// Inputs are up to 4 KiB long unless -max_len says otherwise; the filters
// work through long art 64 KiB at a time, so a long run that should also
// cross those block boundaries passes -max_len=70000 (scripts/fuzz.sh takes
// libFuzzer options after the number of seconds).
//
//   scripts/fuzz.sh 3600 -max_len=70000
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "filters/catalogue.h"
#include "filters/event_pump.h"
#include "filters/indent.h"
#include "filters/reverse.h"
#include "filters/smear.h"
#include "filters/stretch.h"
#include "filters/text_encoding.h"
#include "tests/filters/literal_model.h"

namespace qv::test {
namespace {

constexpr std::size_t kLongestCompared = 256;

std::vector<std::string> Lines(std::string_view t) {
    std::vector<std::string> lines(1);
    for (char c : t) {
        if (c == '\r') {
            lines.emplace_back();
        } else if (c != '\n') {
            lines.back() += c;
        }
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += "\r\n";
        joined += lines[i];
    }
    return joined;
}

// Lines of a filter's result, which must be joined by CR LF only.
std::vector<std::string> SplitAtCrLf(std::string_view text, const char* what) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines.emplace_back();
            ++i;
        } else if (text[i] == '\r' || text[i] == '\n') {
            std::fprintf(stderr, "%s: a break that is not CR LF at byte %zu\n", what, i);
            std::abort();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

void Require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property does not hold: %s\n", property);
    std::abort();
}

void CheckText(std::string_view t) {
    const qv::EventPump noEvents;
    const bool compare = t.size() <= kLongestCompared;
    for (const qv::Filter& filter : qv::FilterCatalogue()) {
        const std::string result = filter.apply(t);
        if (!compare) continue;
        const std::optional<std::string> expected =
            model::ApplyFilter(filter.caption, std::string(t), noEvents);
        if (expected && result == *expected) continue;
        std::fprintf(stderr, "%.*s differs from the literal model\n",
                     static_cast<int>(filter.caption.size()), filter.caption.data());
        std::abort();
    }

    const std::vector<std::string> lines = Lines(t);
    const std::string joined = Join(lines);

    int pumps = 0;
    const std::string indented = qv::Indent(t, [&] { ++pumps; });
    Require(qv::UnIndent(indented) == joined, "UnIndent(Indent(t)) == Joined(t)");
    Require(qv::Reverse(qv::Reverse(t)) == joined, "Reverse(Reverse(t)) == Joined(t)");

    const std::string smeared = qv::Smear(t);
    Require(qv::Smear(smeared) == smeared, "Smear(Smear(t)) == Smear(t)");

    const std::vector<std::string> stretched = SplitAtCrLf(qv::Stretch(t), "Stretch");
    Require(stretched.size() == lines.size(), "Stretch keeps the number of lines");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Require(stretched[i].size() == 2 * lines[i].size(), "Stretch doubles every line's length");
        for (std::size_t k = 0; k < lines[i].size(); ++k)
            Require(stretched[i][2 * k] == lines[i][k] && stretched[i][2 * k + 1] == lines[i][k],
                    "Stretch writes every byte twice");
    }

    const std::vector<std::string> indentedLines = SplitAtCrLf(indented, "Indent");
    Require(indentedLines.size() == lines.size(), "Indent keeps the number of lines");
    for (std::size_t i = 0; i < lines.size(); ++i)
        Require(indentedLines[i] == " " + lines[i], "Indent puts one space in front of a line");
    std::size_t returns = 0;
    for (char c : t) returns += c == '\r';
    Require(static_cast<std::size_t>(pumps) == returns + 2, "Indent pumps once per line");

    const qv::ConvertedArt read = qv::ArtFromFileBytes(t);
    qv::DescribeUnmappable(read);
    const std::string utf8 = qv::Utf8FromArt(t);
    const qv::ConvertedArt back = qv::ArtFromUtf8(utf8);
    Require(back.art == t && back.unmappable == 0, "ArtFromUtf8(Utf8FromArt(t)) == t");
    const qv::ConvertedArt recognised = qv::ArtFromFileBytes(utf8);
    Require(recognised.art == t && recognised.unmappable == 0,
            "ArtFromFileBytes(Utf8FromArt(t)) == t");
}

}  // namespace
}  // namespace qv::test

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::test::CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
