// Throughput of every filter on synthetic art of 64 KiB, 256 KiB and 8 MiB,
// next to two baselines on the same buffer: a memcpy into a buffer that is
// already there, and a copy into a fresh string (allocation and first touch
// of its pages included, as every filter pays for its result).
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>

#include "bench/synthetic_art.h"
#include "filters/catalogue.h"

namespace {

const std::string& ArtOfSize(std::size_t size) {
    static std::map<std::size_t, std::string> cache;
    auto it = cache.find(size);
    if (it == cache.end()) it = cache.emplace(size, qv::bench::SyntheticArt(size)).first;
    return it->second;
}

std::string SizeName(std::size_t size) {
    return size >= (1u << 20) ? std::to_string(size >> 20) + "MiB"
                              : std::to_string(size >> 10) + "KiB";
}

void Memcpy(benchmark::State& state, std::size_t size) {
    const std::string& art = ArtOfSize(size);
    std::string target(art.size(), '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), art.data(), art.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
}

void StringCopy(benchmark::State& state, std::size_t size) {
    const std::string& art = ArtOfSize(size);
    for (auto _ : state) {
        std::string copy(art);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
}

void RunFilter(benchmark::State& state, const qv::Filter* filter, std::size_t size) {
    const std::string& art = ArtOfSize(size);
    std::size_t outSize = 0;
    for (auto _ : state) {
        std::string out = filter->apply(art);
        outSize = out.size();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * art.size()));
    state.counters["out/in"] = static_cast<double>(outSize) / static_cast<double>(art.size());
}

}  // namespace

int main(int argc, char** argv) {
    for (std::size_t size : {std::size_t{64} << 10, std::size_t{256} << 10, std::size_t{8} << 20}) {
        // Names are built by appending (GCC 12 warns falsely about "x" + string&&).
        auto name = [&](std::string_view what) {
            std::string n(what);
            n.append("/").append(SizeName(size));
            return n;
        };
        benchmark::RegisterBenchmark(name("memcpy").c_str(), Memcpy, size);
        benchmark::RegisterBenchmark(name("string copy").c_str(), StringCopy, size);
        for (const qv::Filter& filter : qv::FilterCatalogue()) {
            benchmark::RegisterBenchmark(name(filter.caption).c_str(), RunFilter, &filter, size);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
