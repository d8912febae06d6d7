#include "tool/chain_stream.h"

#include <algorithm>

namespace qv {

ChainStream::ChainStream(std::span<const Filter* const> chain, StreamEncoding encoding)
    : chain_(chain), encoding_(encoding) {
    rebuildsLines_ = std::any_of(chain.begin(), chain.end(), [](const Filter* filter) {
        return filter->breaks == LineBreaks::Rebuilt;
    });
}

std::size_t ChainStream::FirstCut(std::string_view block) const {
    return rebuildsLines_ ? block.find('\r') : block.find_first_of("\r\n");
}

std::size_t ChainStream::LastCut(std::string_view block) const {
    return rebuildsLines_ ? block.rfind('\r') : block.find_last_of("\r\n");
}

void ChainStream::Feed(std::string_view block, std::vector<std::string>& out) {
    const std::size_t last = LastCut(block);
    if (last == std::string_view::npos) {
        carried_.append(block);
        return;
    }
    // The piece that the carried bytes begin, then (as a view into the
    // block, without a copy) everything up to the last cut.
    const std::size_t first = FirstCut(block);
    if (carried_.empty()) {
        Piece(block.substr(0, first), block[first], out);
    } else {
        carried_.append(block.substr(0, first));
        Piece(carried_, block[first], out);
    }
    if (last > first) Piece(block.substr(first + 1, last - first - 1), block[last], out);
    carried_.assign(block.substr(last + 1));
}

void ChainStream::Finish(std::vector<std::string>& out) {
    out.push_back(Run(carried_));
    carried_.clear();
    carried_.shrink_to_fit();
}

void ChainStream::Piece(std::string_view piece, char cut, std::vector<std::string>& out) {
    out.push_back(Run(piece));
    // The cut byte is ASCII, the same in UTF-8; the conversion still sees it,
    // so that it counts the lines.
    if (encoding_.fromUtf8) (void)utf8_.Next({&cut, 1});
    out.push_back(rebuildsLines_ ? std::string("\r\n") : std::string(1, cut));
}

std::string ChainStream::Run(std::string_view piece) {
    std::string art;
    if (encoding_.fromUtf8) {
        art = utf8_.Next(piece);
        piece = art;
    }
    for (const Filter* filter : chain_) {
        art = filter->apply(piece);
        piece = art;
    }
    if (encoding_.toUtf8) return Utf8FromArt(piece);
    if (art.data() != piece.data()) art.assign(piece);
    return art;
}

}  // namespace qv
