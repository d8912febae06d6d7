// libFuzzer target: art files read from arbitrary bytes in every encoding
// the program recognises (Windows-1252, UTF-8 with or without a byte-order
// mark, UTF-16 with one), whole, cut short, and in pieces.
//
//  1. A file read as Windows-1252 is its bytes exactly, with nothing
//     unmappable.
//  2. Decoding never fails silently: every character that had no form is
//     counted, counted ones are told (DescribeUnmappable is not empty, and
//     the first places are kept and lie within the art), and a file of
//     UTF-8 read with nothing unmappable is written back to its bytes.
//  3. The NUL bytes reported are the art's.
//  4. The start of a file read with cutShort is the start of the whole
//     file's art when both read as the same encoding.
//  5. UTF-8 in pieces (cut after line feeds) gives the art and the report
//     of the whole.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "filters/text_encoding.h"
#include "tests/fuzz/fuzz_check.h"

namespace qv::fuzz {
namespace {

void CheckReport(const ConvertedArt& read) {
    Require((read.unmappable > 0) == !DescribeUnmappable(read).empty(),
            "characters without a form are told, and only they");
    Require(read.firstPlaces.size() == std::min(read.unmappable, ConvertedArt::kPlacesKept),
            "the first places of the unmappable characters are kept");
    const auto questionMarks =
        static_cast<std::size_t>(std::count(read.art.begin(), read.art.end(), '?'));
    Require(questionMarks >= read.unmappable, "each unmappable character became a '?'");
    for (const TextPlace& place : read.firstPlaces)
        Require(place.line >= 1 && place.column >= 1 && place.column <= read.art.size(),
                "an unmappable character's place lies within the art");
    const auto nuls = static_cast<std::size_t>(std::count(read.art.begin(), read.art.end(), '\0'));
    Require(read.nul.count == nuls, "the NUL bytes counted are the art's");
    if (nuls > 0)
        Require(read.nul.firstOffset < read.art.size() && read.art[read.nul.firstOffset] == '\0' &&
                    read.art.find('\0') == read.nul.firstOffset,
                "the first NUL byte is where it is said to be");
}

void Check(std::string_view bytes) {
    const ConvertedArt read = ArtFromFileBytes(bytes);
    CheckReport(read);
    Require(RecogniseEncoding(bytes) == read.from, "the file is read in the encoding recognised");
    if (read.from == SourceEncoding::Windows1252)
        Require(read.art == bytes && read.unmappable == 0,
                "a Windows-1252 file is read byte for byte");
    if (read.from == SourceEncoding::Utf8 && read.unmappable == 0)
        Require(Utf8FromArt(read.art) == bytes, "UTF-8 read without loss is written back the same");

    const ConvertedArt start = ArtFromFileBytes(bytes.substr(0, bytes.size() / 2), true);
    CheckReport(start);
    if (start.from == read.from)
        Require(read.art.starts_with(start.art), "the start of a file reads as its art's start");

    const ConvertedArt utf8 = ArtFromUtf8(bytes);
    CheckReport(utf8);
    Utf8ArtStream stream;
    std::string pieces;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        end = end == std::string_view::npos ? bytes.size() : end + 1;
        pieces += stream.Next(bytes.substr(at, end - at));
        at = end;
    }
    Require(pieces == utf8.art, "UTF-8 in pieces reads as the whole");
    Require(stream.Report().unmappable == utf8.unmappable &&
                stream.Report().firstPlaces == utf8.firstPlaces,
            "UTF-8 in pieces is reported as the whole");
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
