// The art as a canvas: edits at any place of the picture, in rectangular
// blocks, and filters on a part of it, each one step of the art's undo
// history (one splice over the lines it touches), so that redo gives the
// same bytes back.
//
// A place is an `ArtPoint` (a line and a byte column) that may lie past the
// end of its line and below the last line: the caret goes anywhere, and the
// art changes only when something is written there. Writing at such a place
// pads the line with spaces (and adds lines) so that the bytes land at it.
//
// Trailing spaces: an edit never leaves spaces at the end of a line that
// the line did not already have there. Where nothing follows the part of a
// line that an edit writes, the spaces at the end of what it writes are
// dropped (and no padding is added in front of nothing).
//
//   ArtModel art;
//   TypeAt(art, {2, 5}, "*", Typing::Insert, nowMs);   // "\r\n\r\n     *"
//   const ArtBlock block = BlockBetween({0, 0}, {2, 6});
//   std::string copied = CopyBlock(art, block);        // 3 rows of 6 columns
//   FlipBlock(art, block, Flip::UpsideDown, nowMs);   // "     *"
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "art/art_model.h"

namespace qv {

// A rectangle of the art: lines [top, bottom) and byte columns
// [left, right), both half-open, so a block with top == bottom or
// left == right is empty. It may reach past line ends and below the last
// line, where the art reads as spaces.
struct ArtBlock {
    std::size_t top = 0;
    std::size_t left = 0;
    std::size_t bottom = 0;
    std::size_t right = 0;

    std::size_t Width() const { return right - left; }
    std::size_t Height() const { return bottom - top; }
    bool Empty() const { return top >= bottom || left >= right; }

    friend bool operator==(const ArtBlock&, const ArtBlock&) = default;
};

// The block an Alt+drag selects from `anchor` to `caret`: both lines
// included, the columns between the two carets.
ArtBlock BlockBetween(ArtPoint anchor, ArtPoint caret);

// What a block edit did: the change of the text, and the block where its
// result now stands (to keep it selected).
struct BlockEdit {
    ArtChange change;
    ArtBlock block;
};

enum class Typing {
    Insert,  // the bytes go in at the caret, the rest of the line moves right
    Over,    // each byte replaces the one under the caret
};

// Typing at any place: the line is padded with spaces up to `at` (and lines
// are added below the last) so that `bytes` land at `at`. Type-over replaces
// as many bytes as it writes, never the line end. The caret ends after the
// bytes; keyboard edits group into one undo step as typing does, and a
// command's (a palette click's) is a step of its own.
ArtChange TypeAt(ArtModel& art, ArtPoint at, std::string_view bytes, Typing typing,
                 std::uint64_t nowMs, EditKind kind = EditKind::Keyboard);

// Backspace in type-over, with the caret at `at`: the byte left of it
// becomes a space, nothing moves; the caret goes one column left (the
// caller moves its own caret). Past a line's end there is no byte to blank,
// and at the start of a line nothing happens: nullopt.
std::optional<ArtChange> BlankLeft(ArtModel& art, ArtPoint at, std::uint64_t nowMs);

// Delete in insert mode at any place: within a line the byte under the
// caret goes; past its end the line is padded up to `at` and the next line
// joins it there. nullopt at the end of the last line or below it.
std::optional<ArtChange> DeleteAt(ArtModel& art, ArtPoint at, std::uint64_t nowMs);

// The block's rows, each padded with spaces to the block's width, joined by
// CR LF: what Copy puts on the clipboard and what a filter on the block
// reads. An empty block gives nothing.
std::string CopyBlock(const ArtModel& art, ArtBlock block);

// Cut and Delete of a block: its bytes become spaces, nothing moves.
BlockEdit ClearBlock(ArtModel& art, ArtBlock block, std::uint64_t nowMs);

// Every byte of the block becomes `c`; past line ends the lines are padded.
BlockEdit FillBlock(ArtModel& art, ArtBlock block, char c, std::uint64_t nowMs);
// Each row of the block becomes `pattern` repeated from the block's left
// column and cut at its right one (a single byte fills as FillBlock does).
// An empty pattern fills with spaces.
BlockEdit FillBlock(ArtModel& art, ArtBlock block, std::string_view pattern, std::uint64_t nowMs);

// Every byte of the stream selection becomes `c`, its line ends excepted.
ArtChange FillSelection(ArtModel& art, char c, std::uint64_t nowMs);

enum class Stamp {
    Opaque,             // the block's spaces cover the art
    SpacesTransparent,  // the art shows through the block's spaces
};

// Stamps `rows` (lines joined by CR LF, as CopyBlock gives, or any text;
// a lone CR or LF ends a row too)
// over the art with its top left corner at `at`, as a block as wide as the
// longest row: nothing moves, lines are padded and added as needed.
BlockEdit StampBlock(ArtModel& art, ArtPoint at, std::string_view rows, Stamp stamp,
                     std::uint64_t nowMs);

enum class Drag {
    Move,  // the place the block leaves becomes spaces
    Copy,  // the block stays where it was too
};

// Moves or copies the block so that its top left corner comes to `to`; it
// covers the art there as StampBlock does.
BlockEdit DragBlock(ArtModel& art, ArtBlock block, ArtPoint to, Drag drag, Stamp stamp,
                    std::uint64_t nowMs);

enum class Flip {
    LeftRight,   // columns in reverse order, characters as Reverse mirrors them
    UpsideDown,  // rows in reverse order, characters by FlipUpsideDown
};

// Flips the block within its own rectangle (rows past a line's end count as
// spaces, so a short line's bytes land at the block's far side).
BlockEdit FlipBlock(ArtModel& art, ArtBlock block, Flip flip, std::uint64_t nowMs);

// The character that `c` becomes when a picture is turned upside down
// (mirrored top to bottom), itself when it has none. The pairs:
//   / \     _ ¯     . '     , `     ^ v     ! ¡     ? ¿
//   ‚ ‘     „ "     ¸ ´     b p     d q     m w     n u     M W
// Everything else, < > ‹ › ( ) [ ] { } | - = among them, stays.
char FlipUpsideDown(char c);

// The block's rows replaced by `rows` (lines joined by line ends, as the
// art's are): row i takes
// the place of the block's columns on line top + i, and where it is wider
// or narrower than the block, what lies right of the block on that line
// moves by the difference, so nothing outside the block is lost or
// overwritten. Rows beyond the block's height are new lines after the
// block, starting at its left column; block lines without a row lose the
// block's columns. Returns the block the rows now cover (as wide as the
// widest row).
BlockEdit ReplaceBlock(ArtModel& art, ArtBlock block, std::string_view rows, std::uint64_t nowMs);

// A filter of the Filters menus: the whole art (or a part) in, the new art
// out.
using ArtFilter = std::function<std::string(std::string_view)>;

// The filter on the block's rows alone, as an art of their own (CopyBlock),
// put back with ReplaceBlock.
BlockEdit FilterBlock(ArtModel& art, ArtBlock block, const ArtFilter& filter, std::uint64_t nowMs);

// The filter on the selected bytes alone; the result replaces them and is
// selected.
ArtChange FilterSelection(ArtModel& art, const ArtFilter& filter, std::uint64_t nowMs);

}  // namespace qv
