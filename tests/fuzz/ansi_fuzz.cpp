// libFuzzer target: ANSI art files on arbitrary bytes, read as Open will
// read a .ans file, and written as IRC-formatted text.
//
//  1. Never a crash or a hang; the canvas stays within its limits: at most
//     kMaxLines lines and kMaxCells cells, no line wider than its width.
//  2. The lines end CR LF, the last with none; every character is a code
//     point that is text (no control character, no formatting code), every
//     cell has two of the 99 colours and no bold or reverse switch (bright
//     and reversed colours are written as colours).
//  3. Written with the fewest codes, in the encoding Save would choose, the
//     file reads back as the same characters and looks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "styled/ansi_art.h"
#include "styled/irc_format.h"
#include "styled/styled_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace qv::fuzz {
namespace {

using namespace qv::styled;

bool IsText(char32_t c) {
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !(c >= 0xD800 && c < 0xE000) &&
           c < 0x110000 && !IsFormattingCode(c);
}

void Check(std::string_view bytes) {
    const AnsiArt art = ReadAnsiArt(bytes);
    Require(art.width >= 1 && art.width <= kMaxWidth, "the canvas is 1 to kMaxWidth columns");
    const std::vector<StyledFileLine>& lines = art.file.lines;
    Require(!lines.empty() && lines.size() <= static_cast<std::size_t>(kMaxLines),
            "1 to kMaxLines lines");
    std::size_t cells = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        Require(lines[i].end == (last ? LineBreak::None : LineBreak::CrLf),
                "lines end CR LF, the last with none");
        Require(lines[i].chars.size() <= static_cast<std::size_t>(art.width),
                "no line is wider than the canvas");
        cells += lines[i].chars.size();
        for (const StyledChar& c : lines[i].chars) {
            Require(IsText(c.code), "every character is text");
            Require(c.style.fg < kColourCount && c.style.bg < kColourCount,
                    "every cell has two of the 99 colours");
            Require((c.style.switches & (kBold | kReverse)) == 0,
                    "brightness and reverse are colours");
        }
    }
    Require(cells <= kMaxCells, "at most kMaxCells cells");
    const EncodedFile out = EncodeIrcFile(lines, art.file.from);
    Require(out.unmappable == 0, "every character is written");
    Require(DecodeIrcFile(out.bytes).lines == lines, "written as IRC text it reads back the same");
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
