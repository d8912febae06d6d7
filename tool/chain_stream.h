// The filter chain run on art that arrives in blocks of any size, with the
// same result as the chain run on the whole art. Each block's complete pieces
// are filtered at once; the bytes after its last cut wait for the next block.
//
// The art is cut at line breaks (catalogue.h, LineBreaks): with every filter
// keeping breaks, after any CR or LF, which goes on as it is; with a filter
// that rebuilds lines, after a CR only, which comes out as CR LF (an LF after
// it starts the next piece, and the line filters drop it there). So a CR LF
// split between two blocks, or a line longer than a block, changes nothing.
//
//   ChainStream stream(chain, {.fromUtf8 = true});
//   while (Read(block)) { stream.Feed(block, parts); Write(parts); parts.clear(); }
//   stream.Finish(parts);
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filters/catalogue.h"
#include "filters/text_encoding.h"

namespace qv {

struct StreamEncoding {
    bool fromUtf8 = false;  // the input is UTF-8, turned into the art first
    bool toUtf8 = false;    // the result goes out as UTF-8
};

class ChainStream {
public:
    ChainStream(std::span<const Filter* const> chain, StreamEncoding encoding);

    // Filters what `block` completes and appends the result, in parts, to
    // `out`. May throw std::bad_alloc.
    void Feed(std::string_view block, std::vector<std::string>& out);

    // Filters what is left at the end of the input (also when nothing came).
    void Finish(std::vector<std::string>& out);

    // With fromUtf8: the characters so far that had no Windows-1252 form.
    const ConvertedArt& Unmappable() const { return utf8_.Report(); }

private:
    std::string Run(std::string_view piece);
    void Piece(std::string_view piece, char cut, std::vector<std::string>& out);
    std::size_t FirstCut(std::string_view block) const;
    std::size_t LastCut(std::string_view block) const;

    std::span<const Filter* const> chain_;
    StreamEncoding encoding_;
    bool rebuildsLines_ = false;
    std::string carried_;  // the input after the last cut
    Utf8ArtStream utf8_;
};

}  // namespace qv
