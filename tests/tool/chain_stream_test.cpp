// The chain run a block at a time against the chain run on the whole input:
// the same bytes and the same report of unmappable characters, however the
// input is cut into blocks.
#include "tool/chain_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace qv::test {
namespace {

// The result of one run, so the whole-input run and the block run can be compared field by field.
struct Whole {
    std::string out;
    std::string report;  // what is said of unmappable characters
};

// Reference run on the whole input. Without fromUtf8 the bytes are taken as they are and the
// report stays empty. With it, the report comes from converting all of the input at once. Each
// filter then gets the previous filter's whole output, in chain order.
Whole FilterWhole(const std::vector<const Filter*>& chain, StreamEncoding encoding,
                  const std::string& input) {
    Whole whole;
    std::string art = input;
    if (encoding.fromUtf8) {
        ConvertedArt converted = ArtFromUtf8(input);
        whole.report = DescribeUnmappable(converted);
        art = std::move(converted.art);
    }
    for (const Filter* filter : chain) art = filter->apply(art);
    whole.out = encoding.toUtf8 ? Utf8FromArt(art) : art;
    return whole;
}

// `input` fed in blocks of the given sizes, the last taking the rest.
Whole FilterInBlocks(const std::vector<const Filter*>& chain, StreamEncoding encoding,
                     const std::string& input, const std::vector<std::size_t>& sizes) {
    // The block run: every Feed appends whatever output is ready to `parts`, and Finish appends
    // the rest.
    ChainStream stream(chain, encoding);
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (std::size_t size : sizes) {
        // Sizes left over once the input is used up are ignored; substr clamps a size that runs
        // past the end.
        if (at >= input.size()) break;
        stream.Feed(std::string_view(input).substr(at, size), parts);
        at += size;
    }
    // Whatever the sizes did not cover goes in one last block. For 10 bytes with sizes {3, 3}, the
    // blocks are 0–3, 3–6 and then 6–10.
    if (at < input.size()) stream.Feed(std::string_view(input).substr(at), parts);
    stream.Finish(parts);
    Whole streamed;
    for (const std::string& part : parts) streamed.out += part;
    // The report is described the same way as in FilterWhole, so any difference in it comes from
    // the stream.
    streamed.report = DescribeUnmappable(stream.Unmappable());
    return streamed;
}

// Filters are looked up by caption and kept in the given order.
std::vector<const Filter*> Chain(std::initializer_list<const char*> names) {
    std::vector<const Filter*> chain;
    for (const char* name : names) chain.push_back(FindFilter(name));
    return chain;
}

TEST(ChainStream, CutsThatFallOnTheLineBreaksChangeNothing) {
    struct Case {
        const char* what;
        std::vector<const Filter*> chain;
        StreamEncoding encoding;
        std::string input;
        std::vector<std::size_t> blocks;
    };
    const Case cases[] = {
        {"CR LF split between blocks", Chain({"Indent"}), {}, "ab\r\ncd\r\nef", {3, 3}},
        {"CR LF split, breaks kept", Chain({"Shadow"}), {}, " |\r\n| \r\n", {3, 4}},
        {"a lone CR ends a block", Chain({"Reverse", "Indent"}), {}, "/a\r\r\n(b\r", {3, 3}},
        {"a line longer than a block",
         Chain({"Stretch", "Bubble Top 1"}),
         {},
         "\xAF\xAF\xAF\xAF\xAF\xAF\xAF\r\nx\xAF\xAF\xAF\xAF\xAF",
         {2, 2, 2, 2, 2}},
        {"a line with LFs in it", Chain({"Un-Indent"}), {}, " a\nb\n\n c\r\n d", {2, 1, 3}},
        {"no line break at all", Chain({"Smear"}), {}, "   |  /   '", {1, 1, 1, 1}},
        {"the input's own start only has a byte-order mark",
         Chain({"Reverse"}),
         {.fromUtf8 = true, .toUtf8 = true},
         "\xEF\xBB\xBF\xC2\xAF/\r\n\xEF\xBB\xBF\xE2\x98\xBA",
         {2, 6, 3}},
        {"places of unmappable characters count lines across blocks",
         Chain({"Ghost"}),
         {.fromUtf8 = true},
         "a\xE2\x98\xBA\r\n\xFF\r\n\r\nbb\xE2\x98\xBA\xF0\x9F",
         {4, 1, 1, 3}},
        {"nothing in", Chain({"Indent"}), {}, "", {}},
    };
    // In the "nothing in" case, with no input and no sizes, neither Feed runs and only Finish is
    // called; its output must still match the whole run's.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Whole whole = FilterWhole(c.chain, c.encoding, c.input);
        const Whole streamed = FilterInBlocks(c.chain, c.encoding, c.input, c.blocks);
        EXPECT_EQ(streamed.out, whole.out);
        EXPECT_EQ(streamed.report, whole.report);
    }
}

TEST(ChainStream, RandomChainsInRandomBlocksGiveTheWholeInputsResult) {
    // A fixed seed makes every round reproducible, so a failure can be replayed.
    std::mt19937 random(20261213);
    // Both bounds are inclusive.
    auto number = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Strokes, spaces, breaks of every kind, and UTF-8 (mappable, unmappable,
    // cut short, a byte-order mark) for the runs that convert.
    const std::vector<std::string> pieces = {" ",
                                             "   ",
                                             "\xAF\xAF\xAF",
                                             "___",
                                             "|",
                                             "/",
                                             "\\",
                                             "'",
                                             "(",
                                             "a",
                                             "\r\n",
                                             "\r",
                                             "\n",
                                             "\r\r\n",
                                             "\n\r",
                                             "\xC2\xAF",
                                             "\xE2\x82\xAC",
                                             "\xE2\x98\xBA",
                                             "\xE2\x82",
                                             "\xEF\xBB\xBF",
                                             "\xFF"};
    const auto catalogue = FilterCatalogue();
    for (int round = 0; round < 3000; ++round) {
        std::vector<const Filter*> chain;
        // A length of 0 leaves the chain empty, so only the conversions at the edges are compared.
        const int length = number(0, 3);
        for (int i = 0; i < length; ++i)
            chain.push_back(&catalogue[static_cast<std::size_t>(number(0, 33))]);
        const StreamEncoding encoding{.fromUtf8 = number(0, 1) == 1, .toUtf8 = number(0, 1) == 1};
        std::string input;
        const int count = number(0, 40);
        for (int i = 0; i < count; ++i) {
            // Without conversion from UTF-8, only pieces 0 to 14 are drawn, the strokes, letters
            // and line breaks up to "\n\r"; the UTF-8 pieces need fromUtf8.
            const int last = encoding.fromUtf8 ? static_cast<int>(pieces.size()) - 1 : 14;
            input += pieces[static_cast<std::size_t>(number(0, last))];
        }
        std::vector<std::size_t> blocks;
        // Block sizes of 1 to 12 are drawn until they cover the input; the last one may run past
        // the end.
        for (std::size_t total = 0; total < input.size();) {
            blocks.push_back(static_cast<std::size_t>(number(1, 12)));
            total += blocks.back();
        }
        std::string names;
        for (const Filter* filter : chain) names += std::string(filter->caption) + "; ";
        SCOPED_TRACE(names + (encoding.fromUtf8 ? "from utf-8; " : "") +
                     (encoding.toUtf8 ? "to utf-8" : ""));
        const Whole whole = FilterWhole(chain, encoding, input);
        const Whole streamed = FilterInBlocks(chain, encoding, input, blocks);
        // ASSERT stops at the first failing round, and the round number together with the trace of
        // captions and encodings identifies it.
        ASSERT_EQ(streamed.out, whole.out) << "round " << round;
        ASSERT_EQ(streamed.report, whole.report) << "round " << round;
    }
}

}  // namespace
}  // namespace qv::test
