// libFuzzer target: IRC-formatted art on arbitrary bytes, read as the
// program reads an art file, and written back.
//
//  1. A file read has at least one line, only its last without a break;
//     no line holds a line break or a formatting code as a character, and
//     every colour is one of the 99 or none.
//  2. Each line written with the fewest codes reads back as the same line,
//     and so does the whole file written as UTF-8 with its mark.
//  3. A line written for the eye is never longer than the exact one and
//     reads back as characters that look the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "styled/irc_format.h"
#include "styled/styled_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace qv::fuzz {
namespace {

using namespace qv::styled;

void CheckLine(const StyledLine& line) {
    for (const StyledChar& c : line) {
        Require(c.code != U'\r' && c.code != U'\n' && !IsFormattingCode(c.code),
                "a character is text");
        Require(c.style.fg <= kNoColour && c.style.bg <= kNoColour, "a colour is one of the 99");
    }
    const std::u32string exact = EncodeIrcLine(line);
    Require(DecodeIrcLine(exact) == line, "a line written reads back the same");
    const std::u32string forTheEye = EncodeIrcLineForTheEye(line);
    Require(forTheEye.size() <= exact.size(), "for the eye is never longer");
    const StyledLine seen = DecodeIrcLine(forTheEye);
    Require(seen.size() == line.size(), "for the eye keeps every character");
    for (std::size_t i = 0; i < line.size(); ++i)
        Require(LooksTheSame(line[i], seen[i]), "for the eye looks the same");
}

void Check(std::string_view bytes) {
    const StyledFile file = DecodeIrcFile(bytes);
    Require(!file.lines.empty(), "a file has a line");
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        Require((file.lines[i].end == LineBreak::None) == (i + 1 == file.lines.size()),
                "only the last line has no break");
        CheckLine(file.lines[i].chars);
    }
    const EncodedFile out = EncodeIrcFile(file.lines, SourceEncoding::Utf8WithBom);
    Require(out.unmappable == 0, "UTF-8 writes every character");
    Require(DecodeIrcFile(out.bytes).lines == file.lines, "the file written reads back the same");
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
