// Big text: an 80-character line laid out in the largest built-in fonts
// (goal: 1 ms at most, so the dialog's preview follows each keystroke), on
// one line and broken at figlet's default 80 columns; and reading a font.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bigtext/builtin_fonts.h"
#include "bigtext/figfont.h"
#include "bigtext/layout.h"

namespace {

using namespace qv::bigtext;

constexpr std::string_view kLine =
    "The quick brown fox jumps over the lazy dog {[(<_|/\\>)]} 0123456789 ~ big text!!";
static_assert(kLine.size() == 80);

Font Load(const char* name) {
    return *ParseFont(FindBuiltinFont(name)->bytes, name);
}

void LayOutLine(benchmark::State& state, const char* name, int width) {
    const Font font = Load(name);
    const std::vector<Code> codes = Codes(kLine);
    Layout layout;
    layout.width = width;
    for (auto _ : state) benchmark::DoNotOptimize(Render(font, codes, layout));
}

void ReadFont(benchmark::State& state, const char* name) {
    const std::string_view bytes = FindBuiltinFont(name)->bytes;
    for (auto _ : state) benchmark::DoNotOptimize(ParseFont(bytes, name));
}

BENCHMARK_CAPTURE(LayOutLine, big_one_line, "big", 4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayOutLine, big_80_columns, "big", 80)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayOutLine, banner_one_line, "banner", 4000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayOutLine, banner_80_columns, "banner", 80)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ReadFont, standard, "standard")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
