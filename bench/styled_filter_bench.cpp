// Every filter on 1 MiB of coloured art (goal: 50 ms at most for each): the
// synthetic art of the filter benchmarks as styled characters, its colours
// changing every 1 to 8 characters, a few runs bold, and one space in
// sixteen a half block (beyond Windows-1252). Beside each, the same art
// plain, which goes through the byte filter, and the byte filter alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/synthetic_art.h"
#include "filters/catalogue.h"
#include "filters/text_encoding.h"
#include "styled/styled_filters.h"

namespace {

using namespace qv::styled;

constexpr std::size_t kArtBytes = 1u << 20;

const std::string& ArtBytes() {
    static const std::string bytes = qv::bench::SyntheticArt(kArtBytes);
    return bytes;
}

std::vector<StyledChar> ColouredArt() {
    qv::bench::SplitMix64 rng(26);
    std::vector<StyledChar> art;
    art.reserve(ArtBytes().size());
    Style style;
    std::size_t left = 0;
    for (char b : ArtBytes()) {
        char32_t c = qv::Windows1252Character(static_cast<unsigned char>(b));
        if (c == U'\r' || c == U'\n') {
            art.push_back({c, Style{}});
            continue;
        }
        if (left == 0) {
            left = rng.Between(1, 8);
            style.fg = static_cast<Colour>(rng.Between(0, 98));
            style.bg = static_cast<Colour>(rng.Between(0, 98));
            style.switches = rng.Between(0, 15) == 0 ? kBold : 0;
        }
        --left;
        if (c == U' ' && rng.Between(0, 15) == 0) c = rng.Between(0, 1) ? U'\u2580' : U'\u2584';
        art.push_back({c, style});
    }
    return art;
}

const std::vector<StyledChar>& Art(bool coloured) {
    static const std::vector<StyledChar> colouredArt = ColouredArt();
    static const std::vector<StyledChar> plainArt = [] {
        std::vector<StyledChar> plain;
        for (char b : ArtBytes())
            plain.push_back({qv::Windows1252Character(static_cast<unsigned char>(b)), Style{}});
        return plain;
    }();
    return coloured ? colouredArt : plainArt;
}

void Styled(benchmark::State& state, const qv::Filter* filter, bool coloured) {
    const std::vector<StyledChar>& art = Art(coloured);
    std::size_t outSize = 0;
    for (auto _ : state) {
        std::vector<StyledChar> out = ApplyStyled(*filter, art);
        outSize = out.size();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
    state.counters["out/in"] = static_cast<double>(outSize) / static_cast<double>(art.size());
}

void Bytes(benchmark::State& state, const qv::Filter* filter) {
    const std::string& art = ArtBytes();
    for (auto _ : state) {
        std::string out = qv::ApplyToArtLines(*filter, art);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
}

}  // namespace

int main(int argc, char** argv) {
    for (const qv::Filter& filter : qv::FilterCatalogue()) {
        // Names are built by appending (GCC 12 warns falsely about "x" + string&&).
        auto name = [&](std::string_view what) {
            std::string n(what);
            n.append("/").append(filter.caption);
            return n;
        };
        benchmark::RegisterBenchmark(name("coloured").c_str(), Styled, &filter, true)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name("plain").c_str(), Styled, &filter, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(name("bytes").c_str(), Bytes, &filter)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
