// libFuzzer target: FIGlet fonts read from arbitrary bytes, and big text
// drawn with every font that is read. A real font is a good seed as it is:
// the whole input is the font, and its last two bytes (part of the font as
// well) pick the layout.
//
//  1. A font is either read, or refused with an error that names the file, a
//     line of it and the fault; never a crash or a hang (libFuzzer's time
//     and memory limits are findings).
//  2. Big text drawn with a font is whole lines, each ending in '\n', in
//     groups of the font's height; with a width of 1 the text is drawn too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bigtext/figfont.h"
#include "bigtext/layout.h"
#include "tests/fuzz/fuzz_check.h"

namespace qv::fuzz {
namespace {

void CheckDrawing(const bigtext::Font& font, const bigtext::Layout& layout) {
    const std::vector<bigtext::Code> text = {'H',  'i', '!', ' ',  '0', '~',    0xC4, 0xDF,
                                             '\n', '_', '/', '\\', '|', 0x263A, 0};
    const std::string out = bigtext::Render(font, text, layout);
    Require(out.empty() || out.back() == '\n', "the drawing ends in a line end");
    const auto lines = static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
    Require(lines % static_cast<std::size_t>(font.Height()) == 0,
            "the drawing is lines in groups of the font's height");
}

void Check(std::string_view bytes) {
    const auto font = bigtext::ParseFont(bytes, "fuzz.flf");
    if (!font) {
        const bigtext::FontError& error = font.Error();
        Require(error.file == "fuzz.flf" && error.line >= 1 && !error.message.empty(),
                "a refused font names the file, a line and the fault");
        const auto lineCount = std::count(bytes.begin(), bytes.end(), '\n') +
                               std::count(bytes.begin(), bytes.end(), '\r') + 1;
        Require(error.line <= lineCount, "the line at fault is one of the file's");
        return;
    }
    Require(font->Height() >= 1, "a font is at least one line high");
    bigtext::Layout layout;
    if (bytes.size() >= 2) {
        const auto a = static_cast<unsigned char>(bytes[bytes.size() - 2]);
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - 1]);
        layout.spacing = static_cast<bigtext::Spacing>(a % 6);
        layout.rules = a / 6 % 64;
        layout.direction = static_cast<bigtext::Direction>(b % 3);
        layout.justify = static_cast<bigtext::Justify>(b / 3 % 4);
        layout.paragraphs = b / 12 % 2 == 1;
        layout.width = 1 + b / 24 * 12;
    }
    CheckDrawing(*font, layout);
    layout.width = 1;
    CheckDrawing(*font, layout);
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
