// libFuzzer target: the command-line tool's streaming chain (ChainStream)
// on arbitrary art cut into blocks of arbitrary sizes, against the chain run
// on the whole art.
//
// The input's first bytes pick up to three filters of the catalogue, the
// encodings (UTF-8 in, UTF-8 out) and the block sizes (1 to 64 bytes or
// kBigBlock, which the filters' own 64 KiB steps reach past); the rest is
// the art, and now and then forty copies of it (at least 70000 bytes) in
// blocks a thousand times as long.
//
//  1. However the art is cut, the blocks' results joined are the bytes of
//     the chain on the whole art.
//  2. Reading UTF-8, what is reported of the characters without a form is
//     what reading the whole art reports.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filters/catalogue.h"
#include "filters/text_encoding.h"
#include "tests/fuzz/fuzz_check.h"
#include "tool/chain_stream.h"

namespace qv::fuzz {
namespace {

constexpr std::size_t kBigBlock = 70000;

void Run(FuzzedDataProvider& in) {
    const std::span<const Filter> catalogue = FilterCatalogue();
    std::vector<const Filter*> chain;
    const int count = in.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < count; ++i)
        chain.push_back(
            &catalogue[in.ConsumeIntegralInRange<std::size_t>(0, catalogue.size() - 1)]);
    const StreamEncoding encoding{.fromUtf8 = in.ConsumeBool(), .toUtf8 = in.ConsumeBool()};
    std::vector<std::size_t> sizes(in.ConsumeIntegralInRange(1, 8));
    for (std::size_t& size : sizes) {
        const auto pick = in.ConsumeIntegralInRange<std::size_t>(0, 64);
        size = pick == 0 ? kBigBlock : pick;
    }
    // A long art now and then, for the filters' own steps and long lines,
    // in blocks a thousand times as long.
    const std::size_t repeat = in.ConsumeIntegralInRange(0, 15) == 0 ? 40 : 1;
    if (repeat > 1)
        for (std::size_t& size : sizes) size = std::min(size * 1001, kBigBlock);
    std::string input;
    const std::string piece = in.ConsumeRemainingBytesAsString();
    for (std::size_t i = 0; i < repeat; ++i) input += piece;
    if (repeat > 1 && input.size() < kBigBlock) input.resize(kBigBlock + 17, 'x');

    std::string art = input;
    ConvertedArt converted;
    if (encoding.fromUtf8) {
        converted = ArtFromUtf8(input);
        art = converted.art;
    }
    for (const Filter* filter : chain) art = filter->apply(art);
    const std::string whole = encoding.toUtf8 ? Utf8FromArt(art) : art;

    ChainStream stream(chain, encoding);
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t i = 0; at < input.size(); ++i) {
        const std::size_t size = sizes[i % sizes.size()];
        stream.Feed(std::string_view(input).substr(at, size), parts);
        at += size;
    }
    stream.Finish(parts);
    std::string streamed;
    for (const std::string& part : parts) streamed += part;
    Require(streamed == whole, "the art in blocks gives the bytes of the whole");
    if (encoding.fromUtf8)
        Require(stream.Unmappable().unmappable == converted.unmappable &&
                    stream.Unmappable().firstPlaces == converted.firstPlaces,
                "the art in blocks reports what the whole reports");
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    qv::fuzz::Run(in);
    return 0;
}
