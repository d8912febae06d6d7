// The line and box tools' preview as a drag updates it, on a 400 x 200 art
// full of characters (goal: 16 ms at most an update, so the preview follows
// the mouse). Each update forgets the last preview and draws the next on an
// overlay over the art, which is never copied; the figure includes reading
// the art under every cell drawn, for the junctions.
#include <benchmark/benchmark.h>

#include "draw/grid.h"
#include "draw/shapes.h"

namespace {

using namespace qv::draw;

constexpr int kWidth = 400;
constexpr int kHeight = 200;

// The art: rows of varied characters, with box-drawing lines across it so
// that a preview meets junctions.
CellGrid MakeArt() {
    CellGrid art = CellGrid::Filled(kWidth, kHeight);
    for (int row = 0; row < kHeight; ++row) {
        for (int col = 0; col < kWidth; ++col)
            art.Put({col, row}, static_cast<char32_t>(U'!' + (row * 7 + col * 13) % 90));
    }
    for (int row = 10; row < kHeight; row += 20)
        DrawLine(art, {0, row}, {kWidth - 1, row}, {LineStyle::Light});
    for (int col = 10; col < kWidth; col += 40)
        DrawLine(art, {col, 0}, {col, kHeight - 1}, {LineStyle::Light});
    return art;
}

// One update: the drag's far end moves a cell, the preview is drawn anew.
void LinePreview(benchmark::State& state, LineStyle style) {
    const CellGrid art = MakeArt();
    Overlay preview(art);
    int step = 0;
    for (auto _ : state) {
        preview.Clear();
        const Cell to{kWidth - 1 - step % 40, kHeight - 1 - step % 97};
        benchmark::DoNotOptimize(DrawLine(preview, {0, 0}, to, {style, true, true}));
        ++step;
    }
}

void BoxPreview(benchmark::State& state, BoxStyle style, bool fill) {
    const CellGrid art = MakeArt();
    Overlay preview(art);
    int step = 0;
    for (auto _ : state) {
        preview.Clear();
        const Cell to{kWidth - 1 - step % 40, kHeight - 1 - step % 30};
        benchmark::DoNotOptimize(DrawBox(preview, {0, 0}, to, {style, false, fill}));
        ++step;
    }
}

BENCHMARK_CAPTURE(LinePreview, ascii_slope, LineStyle::Ascii)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LinePreview, light_staircase, LineStyle::Light)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BoxPreview, double_box, BoxStyle::Double, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BoxPreview, ascii_box_filled, BoxStyle::Ascii, true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
