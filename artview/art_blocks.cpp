// The art view's rectangular block: shown, dropped, grown by Alt+Shift+arrows,
// dragged to move or copy it, and the block commands (fill, flip).
#include "artview/art_view.h"
#include "artview/view_support.h"

namespace qv {

// A shown block takes the fill over the stream selection; with neither, nothing changes. Only the
// block path goes through BlockEdited, so only it reselects the result as a block.
void ArtView::Fill() {
    if (Refused()) return;
    if (blockShown_) {
        BlockEdited(FillBlock(model_, Block(), fillCharacter_, view::Now()));
    } else if (model_.HasSelection()) {
        Changed(FillSelection(model_, fillCharacter_, view::Now()), false);
    }
}

void ArtView::FlipBlock(Flip flip) {
    if (blockShown_ && !Refused()) BlockEdited(qv::FlipBlock(model_, Block(), flip, view::Now()));
}

std::optional<ArtBlock> ArtView::ShownBlock() const {
    if (!blockShown_) return std::nullopt;
    return Block();
}

// The rows are put in through ReplaceBlock, and the block they end up covering is what BlockEdited
// selects.
void ArtView::ReplaceBlockRows(ArtBlock block, std::string_view rows) {
    BlockEdited(ReplaceBlock(model_, block, rows, view::Now()));
}

// The block is reselected from the edit's half-open result, with the anchor at its top left and
// the caret on its last line at its right column. For example, block {top 2, left 3, bottom 5,
// right 8} shows as anchor {2,3} and caret {4,8}. An empty result drops the block instead.
void ArtView::BlockEdited(const BlockEdit& edit) {
    Changed(edit.change, true);
    if (edit.block.Empty()) {
        DropBlock();
        return;
    }
    ShowBlock({edit.block.top, edit.block.left}, {edit.block.bottom - 1, edit.block.right});
}

// Showing a block ends any caret-beyond-the-text state and collapses the stream selection to the
// caret's offset, so keys and painting follow the block alone.
void ArtView::ShowBlock(ArtPoint anchor, ArtPoint caret) {
    blockShown_ = true;
    beyond_.reset();
    blockAnchor_ = anchor;
    blockCaret_ = caret;
    // The ordinary selection gives way to the block; the caret is where
    // the block's caret is, or at the end of its line.
    const std::size_t offset = model_.OffsetOf(caret);
    model_.Select(offset, offset);
    PlaceCaret();
    ::InvalidateRect(box_, nullptr, FALSE);
}

void ArtView::DropBlock() {
    if (!blockShown_) return;
    blockShown_ = false;
    ::InvalidateRect(box_, nullptr, FALSE);
}

// The first Alt+Shift+arrow starts a block at the caret. The caret may go a screen's height below
// the last line, stops at column 0 and has no right limit.
void ArtView::OnBlockKey(WPARAM key) {
    if (!blockShown_) blockAnchor_ = blockCaret_ = CaretPoint();
    ArtPoint caret = blockCaret_;
    const std::size_t lastLine = model_.LineCount() - 1 + static_cast<std::size_t>(VisibleLines());
    if (key == VK_LEFT && caret.column > 0) --caret.column;
    if (key == VK_RIGHT) ++caret.column;
    if (key == VK_UP && caret.line > 0) --caret.line;
    if (key == VK_DOWN && caret.line < lastLine) ++caret.line;
    ShowBlock(blockAnchor_, caret);
}

void ArtView::OnBlockMoved(POINT at, bool copy) {
    const ArtPoint to = PointAt(at);
    const ArtBlock block = Block();
    const auto shifted = [](std::size_t from, std::size_t a, std::size_t b) {
        return b >= a ? from + (b - a) : from - std::min(from, a - b);
    };
    const ArtPoint corner{shifted(block.top, moveFrom_.line, to.line),
                          shifted(block.left, moveFrom_.column, to.column)};
    // A drop at the same corner, or on refused art, changes nothing.
    if (corner == ArtPoint{block.top, block.left} || Refused()) return;
    BlockEdited(
        DragBlock(model_, block, corner, copy ? Drag::Copy : Drag::Move, Stamping(), view::Now()));
}

}  // namespace qv
