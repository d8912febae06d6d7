// libFuzzer target: the art as the editor holds it (ArtModel) and the
// canvas's edits on it (art/canvas.h), in random sequences: typing and
// deleting anywhere, selections, block copies, fills, stamps, drags, flips,
// replacements, the catalogue's filters on a block or a selection, undo and
// redo in between; the start is an art of the input's own bytes.
//
//  1. After each step the model holds: its lines are the text cut at its
//     line ends, CR LF, a lone CR or a lone LF (LineCount, LineStart,
//     LineEnd, Line and LineBreakAfter agree with the text), the
//     selection lies within the text and no end of it between the CR and
//     the LF of a line end, and a change it reports lies within the text.
//  2. A block's copy is its height of rows, each as wide as the block.
//  3. Undoing every step gives the start's bytes back; redoing them all
//     gives the end's bytes again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "art/art_model.h"
#include "art/canvas.h"
#include "filters/catalogue.h"
#include "tests/fuzz/fuzz_check.h"

namespace qv::fuzz {
namespace {

// Filters stop once the art is this long (Stretch doubles it each time).
constexpr std::size_t kLongestFiltered = std::size_t{16} << 10;

void CheckModel(const ArtModel& art) {
    const std::string& text = art.Text();
    std::size_t line = 0;
    std::size_t start = 0;
    for (;;) {
        Require(line < art.LineCount() && art.LineStart(line) == start,
                "the lines start where the text's line ends end");
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::size_t lineEnd = end == std::string::npos ? text.size() : end;
        Require(art.LineEnd(line) == lineEnd, "a line ends at its line end or the text's end");
        Require(art.Line(line) == std::string_view(text).substr(start, lineEnd - start),
                "a line is its bytes");
        Require(art.LineOf(start) == line && art.LineOf(lineEnd) == line, "LineOf finds the line");
        if (end == std::string::npos) break;
        const std::size_t breakBytes = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        Require(art.LineBreakAfter(line) == std::string_view(text).substr(end, breakBytes),
                "a line's break is its CR LF, lone CR or lone LF");
        start = end + breakBytes;
        ++line;
    }
    Require(art.LineCount() == line + 1, "one line more than the text has line ends");
    const Selection selection = art.GetSelection();
    for (std::size_t end : {selection.start, selection.end}) {
        Require(end <= text.size(), "the selection lies within the text");
        Require(end == 0 || end == text.size() || text[end - 1] != '\r' || text[end] != '\n',
                "the selection never ends between a CR and its LF");
    }
    Require(art.History().BytesUsed() <= UndoHistory::kDefaultByteLimit,
            "the history keeps to its limit");
}

void CheckChange(const ArtModel& art, const ArtChange& change) {
    Require(change.at + change.inserted <= art.Size(), "a change lies within the text");
}

ArtPoint Point(FuzzedDataProvider& in, const ArtModel& art) {
    return {in.ConsumeIntegralInRange<std::size_t>(0, art.LineCount() + 2),
            in.ConsumeIntegralInRange<std::size_t>(0, 40)};
}

ArtBlock Block(FuzzedDataProvider& in, const ArtModel& art) {
    return BlockBetween(Point(in, art), Point(in, art));
}

std::string Rows(FuzzedDataProvider& in) {
    return in.ConsumeRandomLengthString(48);
}

void Step(FuzzedDataProvider& in, ArtModel& art, std::uint64_t nowMs) {
    const std::span<const Filter> filters = FilterCatalogue();
    const Stamp stamp = in.ConsumeBool() ? Stamp::Opaque : Stamp::SpacesTransparent;
    switch (in.ConsumeIntegralInRange(0, 19)) {
        case 0: {
            const ArtPoint at = Point(in, art);
            const Typing typing = in.ConsumeBool() ? Typing::Insert : Typing::Over;
            CheckChange(art, TypeAt(art, at, in.ConsumeRandomLengthString(8), typing, nowMs));
            break;
        }
        case 1:
            if (const auto change = BlankLeft(art, Point(in, art), nowMs))
                CheckChange(art, *change);
            break;
        case 2:
            if (const auto change = DeleteAt(art, Point(in, art), nowMs)) CheckChange(art, *change);
            break;
        case 3: {
            const ArtBlock block = Block(in, art);
            const std::string copy = CopyBlock(art, block);
            if (block.Empty()) {
                Require(copy.empty(), "an empty block's copy is empty");
                break;
            }
            std::size_t rows = 1;
            std::size_t width = 0;
            for (std::size_t i = 0; i < copy.size(); ++i) {
                if (copy.compare(i, 2, "\r\n") == 0) {
                    Require(width == block.Width(), "a copied row is as wide as the block");
                    ++rows;
                    width = 0;
                    ++i;
                } else {
                    ++width;
                }
            }
            Require(width == block.Width() && rows == block.Height(),
                    "a block's copy is its rows at its width");
            break;
        }
        case 4:
            CheckChange(art, ClearBlock(art, Block(in, art), nowMs).change);
            break;
        case 5:
            CheckChange(art,
                        FillBlock(art, Block(in, art), in.ConsumeIntegral<char>(), nowMs).change);
            break;
        case 6:
            CheckChange(art, FillSelection(art, in.ConsumeIntegral<char>(), nowMs));
            break;
        case 7: {
            const ArtPoint at = Point(in, art);
            CheckChange(art, StampBlock(art, at, Rows(in), stamp, nowMs).change);
            break;
        }
        case 8: {
            const ArtBlock block = Block(in, art);
            const ArtPoint to = Point(in, art);
            const Drag drag = in.ConsumeBool() ? Drag::Move : Drag::Copy;
            CheckChange(art, DragBlock(art, block, to, drag, stamp, nowMs).change);
            break;
        }
        case 9: {
            const ArtBlock block = Block(in, art);
            const Flip flip = in.ConsumeBool() ? Flip::LeftRight : Flip::UpsideDown;
            CheckChange(art, FlipBlock(art, block, flip, nowMs).change);
            break;
        }
        case 10: {
            const ArtBlock block = Block(in, art);
            CheckChange(art, ReplaceBlock(art, block, Rows(in), nowMs).change);
            break;
        }
        case 11:
        case 12: {
            const Filter& filter =
                filters[in.ConsumeIntegralInRange<std::size_t>(0, filters.size() - 1)];
            if (art.Size() > kLongestFiltered) break;
            const ArtFilter apply = [&](std::string_view text) { return filter.apply(text); };
            if (in.ConsumeBool()) {
                CheckChange(art, FilterBlock(art, Block(in, art), apply, nowMs).change);
            } else {
                CheckChange(art, FilterSelection(art, apply, nowMs));
            }
            break;
        }
        case 13: {
            const std::size_t anchor = in.ConsumeIntegralInRange<std::size_t>(0, art.Size() + 2);
            art.Select(anchor, in.ConsumeIntegralInRange<std::size_t>(0, art.Size() + 2));
            break;
        }
        case 14: {
            const EditKind kind = in.ConsumeBool() ? EditKind::Keyboard : EditKind::Command;
            CheckChange(art, art.ReplaceSelection(in.ConsumeRandomLengthString(8), kind, nowMs));
            break;
        }
        case 15:
            if (const auto change =
                    in.ConsumeBool() ? art.DeleteBackward(nowMs) : art.DeleteForward(nowMs))
                CheckChange(art, *change);
            break;
        case 16:
            CheckChange(art, art.ReplaceAll(in.ConsumeRandomLengthString(64), nowMs));
            break;
        case 17:
            if (const auto change = art.Undo()) CheckChange(art, *change);
            break;
        case 18:
            if (const auto change = art.Redo()) CheckChange(art, *change);
            break;
        default: {
            const ArtPoint at = art.PointOf(art.Caret());
            Require(art.OffsetOf(at) == art.Caret(), "the caret's point is the caret");
            break;
        }
    }
}

void Run(FuzzedDataProvider& in) {
    ArtModel art;
    art.ReplaceAll(in.ConsumeRandomLengthString(256), 0);
    art.History().Clear();
    const std::string start = art.Text();
    CheckModel(art);
    std::uint64_t nowMs = 0;
    while (in.remaining_bytes() > 0) {
        nowMs += in.ConsumeIntegralInRange<std::uint64_t>(0, 3000);
        Step(in, art, nowMs);
        CheckModel(art);
    }
    while (art.Redo()) {
    }
    const std::string redone = art.Text();
    while (art.Undo()) CheckModel(art);
    Require(art.Text() == start, "undoing every step gives the start's bytes");
    while (art.Redo()) CheckModel(art);
    Require(art.Text() == redone, "redoing every step gives the end's bytes");
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    qv::fuzz::Run(in);
    return 0;
}
