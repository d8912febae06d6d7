// Coloured art read and written: 5 MB of UTF-8 half-block art with IRC
// colours (lines of 80 cells, colours changing every 1 to 8 cells, a few
// bold and underlined runs, some text) decoded into styled lines, and the
// lines encoded back, exactly and for the eye (goal: a 5 MB art opens in
// 300 ms at most, so both well within it). The counters give the bytes a
// line takes: as written, as a per-run encoder writes it (a reset and the
// whole look at every run) and as a per-character one does; the same for
// the project's coloured samples.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/synthetic_art.h"
#include "styled/irc_format.h"
#include "styled/styled_file.h"

namespace {

using namespace qv::styled;

constexpr std::size_t kArtBytes = 5u << 20;

std::vector<StyledFileLine> ColouredLines(std::size_t bytes) {
    static constexpr char32_t kCells[] = {U'\u2580', U'\u2584', U'\u2588', U' ',     U'\u2591',
                                          U'\u2592', U'\u2593', U'\u2580', U'\u2584'};
    static constexpr char32_t kText[] = U"Quillet 2026, art!";
    qv::bench::SplitMix64 rng(26);
    std::vector<StyledFileLine> lines;
    std::size_t size = 0;
    while (size < bytes) {
        StyledFileLine& line = lines.emplace_back();
        line.end = LineBreak::CrLf;
        Style style;
        std::size_t left = 0;
        const bool text = rng.Between(0, 9) == 0;
        for (std::size_t x = 0; x < 80; ++x) {
            if (left == 0) {
                left = rng.Between(1, 8);
                style.fg = static_cast<Colour>(rng.Between(0, 98));
                style.bg =
                    rng.Between(0, 3) == 0 ? style.bg : static_cast<Colour>(rng.Between(0, 98));
                style.switches = rng.Between(0, 15) == 0 ? kBold | kUnderline : 0;
            }
            --left;
            const char32_t c = text ? kText[x % (std::size(kText) - 1)]
                                    : kCells[rng.Between(0, std::size(kCells) - 1)];
            line.chars.push_back({c, style});
        }
        size += EncodeIrcFile({&line, 1}, qv::SourceEncoding::Utf8).bytes.size();
    }
    return lines;
}

const std::vector<StyledFileLine>& Lines() {
    static const std::vector<StyledFileLine> lines = ColouredLines(kArtBytes);
    return lines;
}

const std::string& ArtBytes() {
    static const std::string bytes = EncodeIrcFile(Lines(), qv::SourceEncoding::Utf8).bytes;
    return bytes;
}

// The length of a line's codes and characters (as UTF-8 bytes), written a
// reset and the whole look at every run, or at every character.
std::size_t NaiveBytes(const StyledLine& line, bool perCharacter) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Style s = line[i].style;
        if (perCharacter || i == 0 || s != line[i - 1].style) {
            bytes += 1 + 6;  // 0F, 03FF,BB
            for (int bit = 1; bit <= kReverse; bit <<= 1) bytes += (s.switches & bit) != 0;
        }
        const char32_t c = line[i].code;
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    return bytes;
}

void DecodeColouredArt(benchmark::State& state) {
    const std::string& bytes = ArtBytes();
    for (auto _ : state) benchmark::DoNotOptimize(DecodeIrcFile(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    // What the decoded art holds in memory: its lines and their characters.
    const StyledFile file = DecodeIrcFile(bytes);
    std::size_t held = file.lines.capacity() * sizeof(StyledFileLine);
    for (const StyledFileLine& line : file.lines)
        held += line.chars.capacity() * sizeof(StyledChar);
    state.counters["MB held"] = static_cast<double>(held) / 1e6;
}

void EncodeColouredArt(benchmark::State& state, LineCodes codes) {
    const std::vector<StyledFileLine>& lines = Lines();
    std::size_t written = 0;
    for (auto _ : state) {
        const EncodedFile out = EncodeIrcFile(lines, qv::SourceEncoding::Utf8, codes);
        written = out.bytes.size();
        benchmark::DoNotOptimize(out.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * written));
    std::size_t perRun = 0;
    std::size_t perCharacter = 0;
    for (const StyledFileLine& line : lines) {
        perRun += NaiveBytes(line.chars, false) + 2;
        perCharacter += NaiveBytes(line.chars, true) + 2;
    }
    const double count = static_cast<double>(lines.size());
    state.counters["bytes/line"] = static_cast<double>(written) / count;
    state.counters["per-run bytes/line"] = static_cast<double>(perRun) / count;
    state.counters["per-char bytes/line"] = static_cast<double>(perCharacter) / count;
}

void EncodeSamples(benchmark::State& state) {
    std::vector<StyledFileLine> lines;
    for (const char* name : {"irc/sunset.txt", "irc/shades.txt"}) {
        std::ifstream in(std::string(QV_SAMPLES_DIR) + "/" + name, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        for (StyledFileLine& line : DecodeIrcFile(bytes).lines) {
            if (!line.chars.empty()) lines.push_back(std::move(line));
        }
    }
    std::size_t exact = 0;
    std::size_t eye = 0;
    for (auto _ : state) {
        exact = EncodeIrcFile(lines, qv::SourceEncoding::Utf8, LineCodes::Exact).bytes.size();
        eye = EncodeIrcFile(lines, qv::SourceEncoding::Utf8, LineCodes::ForTheEye).bytes.size();
    }
    std::size_t perRun = 0;
    std::size_t perCharacter = 0;
    for (const StyledFileLine& line : lines) {
        perRun += NaiveBytes(line.chars, false) + 2;
        perCharacter += NaiveBytes(line.chars, true) + 2;
    }
    const double count = static_cast<double>(lines.size());
    state.counters["lines"] = count;
    state.counters["exact bytes/line"] = static_cast<double>(exact) / count;
    state.counters["eye bytes/line"] = static_cast<double>(eye) / count;
    state.counters["per-run bytes/line"] = static_cast<double>(perRun) / count;
    state.counters["per-char bytes/line"] = static_cast<double>(perCharacter) / count;
}

BENCHMARK(DecodeColouredArt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeColouredArt, exact, LineCodes::Exact)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeColouredArt, for_the_eye, LineCodes::ForTheEye)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeSamples)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
