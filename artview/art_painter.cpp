/*
 * Paints the dirty part of the art view through an off-screen bitmap, which is kept between paints
 * while it is at least the client's size. The dirty rectangle is cleared to kPaper. Each row in it
 * that holds an art line is drawn by PaintLine, the block is inverted by PaintBlock, and the dirty
 * part is copied to the window with one BitBlt. PaintLine turns bytes into characters through
 * WideOfByte's table and gives each character the advance the layout gives it, so the drawing
 * matches the caret and mouse math. glyphs_ and advances_ are member buffers shared by every line
 * and run.
 */
#include "artview/art_painter.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "winui/art_codec.h"

namespace qv {
namespace {

// Background and text colour of unselected characters; kPaper also fills the cleared dirty area.
constexpr COLORREF kPaper = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kInk = RGB(0, 0, 0);

}  // namespace

// Built once, on first use, as a function-local static: each of the 256 byte values is decoded
// alone through WideFromArt and its first UTF-16 unit is kept. A byte that decodes to nothing
// shows as '?'. Index it with the byte as an unsigned char.
const std::array<wchar_t, 256>& WideOfByte() {
    static const std::array<wchar_t, 256> table = [] {
        std::array<wchar_t, 256> wide{};
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const std::wstring one = WideFromArt(std::string_view(&byte, 1));
            wide[static_cast<std::size_t>(b)] = one.empty() ? L'?' : one[0];
        }
        return wide;
    }();
    return table;
}

// Rows are counted from the client's top edge: row r covers y from r * LineHeight up to the next
// row, and shows line topLine + r.
void ArtPainter::Paint(HDC target, SIZE clientSize, const RECT& dirty, const ArtScene& scene) {
    if (clientSize.cx <= 0 || clientSize.cy <= 0) return;
    // The bitmap is only replaced when it is missing or too small in either direction, and a
    // smaller client keeps the larger one. For example, a 800x600 buffer and a 900x500 client give
    // a new 900x500 bitmap; a later 700x400 client reuses it.
    if (!back_ || backSize_.cx < clientSize.cx || backSize_.cy < clientSize.cy) {
        back_.reset(::CreateCompatibleBitmap(target, clientSize.cx, clientSize.cy));
        backSize_ = clientSize;
    }
    const MemoryDc dc(::CreateCompatibleDC(target));
    const SelectedObject bitmap(dc.get(), back_.get());
    // A null scene.font draws in the stock system font, the same font SetFont measures in that
    // case.
    const SelectedObject font(
        dc.get(), scene.font ? static_cast<HGDIOBJ>(scene.font) : ::GetStockObject(SYSTEM_FONT));
    ::SetBkColor(dc.get(), kPaper);
    ::ExtTextOutW(dc.get(), 0, 0, ETO_OPAQUE, &dirty, nullptr, 0, nullptr);

    // The dirty rectangle has just been filled with kPaper (ExtTextOut with ETO_OPAQUE and no
    // characters), so rows below the art and space right of short lines stay blank. Dirty bottom
    // is exclusive, hence bottom - 1. For example, a height of 16 and dirty rows from y 20 to 50
    // give rows 1 to 3.
    const auto lineHeight = static_cast<std::size_t>(scene.layout.LineHeight());
    const std::size_t firstRow =
        static_cast<std::size_t>(std::max<LONG>(dirty.top, 0)) / lineHeight;
    const std::size_t lastRow =
        static_cast<std::size_t>(std::max<LONG>(dirty.bottom - 1, 0)) / lineHeight;
    for (std::size_t row = firstRow; row <= lastRow; ++row) {
        // Rows past the art's last line are not drawn, but PaintBlock still covers them.
        if (scene.topLine + row >= scene.art.LineCount()) break;
        PaintLine(dc.get(), scene, row, dirty);
    }
    // Inverted after the text so InvertRect flips the drawn pixels, selection colours included.
    if (scene.block) PaintBlock(dc.get(), scene, firstRow, lastRow);
    ::BitBlt(target, dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top,
             dc.get(), dirty.left, dirty.top, SRCCOPY);
}

// Draws the bytes the layout reports in sight for the dirty width, starting at pixel sight.x.
void ArtPainter::PaintLine(HDC dc, const ArtScene& scene, std::size_t row, const RECT& dirty) {
    const ArtModel& art = scene.art;
    const ArtLayout& layout = scene.layout;
    const int lineHeight = layout.LineHeight();
    const COLORREF markPaper = ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF markInk = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    const auto& wide = WideOfByte();
    const std::size_t low = art.SelectionLow(), high = art.SelectionHigh();
    const std::size_t line = scene.topLine + row;
    const int y = static_cast<int>(row) * lineHeight;
    const std::size_t start = art.LineStart(line);
    const std::string_view bytes = art.Line(line);
    const ArtLayout::InSight sight = layout.BytesInSight(bytes, scene.area.left - scene.left,
                                                         scene.area.left, scene.left, dirty.right);
    // Up to three runs: before, in and after the selection.
    const std::size_t markFrom = std::clamp(low, start + sight.from, start + sight.to) - start;
    const std::size_t markTo = std::clamp(high, start + sight.from, start + sight.to) - start;
    // The selection is clamped to the bytes in sight and made relative to the line. For example,
    // with the line at offset 100, bytes 2 to 10 in sight and a selection of 105 to 200, the runs
    // are [2,5) plain, [5,10) highlighted, and [10,10), which is skipped.
    const std::size_t bounds[4] = {sight.from, markFrom, markTo, sight.to};
    int runX = sight.x;
    for (int run = 0; run < 3; ++run) {
        const std::size_t a = bounds[run], b = bounds[run + 1];
        // An empty run, such as the highlighted one on a line with no selection, draws nothing.
        if (a >= b) continue;
        glyphs_.resize(b - a);
        advances_.resize(b - a);
        int runWidth = 0;
        for (std::size_t i = a; i < b; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            glyphs_[i - a] = wide[byte];
            // The advances array overrides the font's own spacing, so each glyph lands where the
            // layout's widths put it.
            advances_[i - a] = layout.CharWidth(byte);
            runWidth += advances_[i - a];
        }
        const bool marked = run == 1;
        ::SetBkColor(dc, marked ? markPaper : kPaper);
        ::SetTextColor(dc, marked ? markInk : kInk);
        // ETO_OPAQUE fills exactly the run's width with its background, and ETO_CLIPPED keeps
        // overhanging glyphs inside it.
        const RECT box{runX, y, runX + runWidth, y + lineHeight};
        ::ExtTextOutW(dc, runX, y, ETO_OPAQUE | ETO_CLIPPED, &box, glyphs_.data(),
                      static_cast<UINT>(glyphs_.size()), advances_.data());
        runX += runWidth;
    }
    // A selected line end shows as a selected space after the line.
    const std::size_t lineEnd = start + bytes.size();
    // The line end counts as selected when low is at or before it and high is past it. The marker
    // is drawn only when the last byte is in sight, so sight.end is the pixel right after the
    // line. For example, a line "ab" at offset 10 with a selection of 11 to 20 gets one space-wide
    // highlighted box.
    if (low <= lineEnd && high > lineEnd && sight.to == bytes.size()) {
        ::SetBkColor(dc, markPaper);
        const RECT box{sight.end, y, sight.end + layout.CharWidth(' '), y + lineHeight};
        ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    }
}

// Rows are not limited to the art's line count, so block rows below the last line are inverted
// too.
void ArtPainter::PaintBlock(HDC dc, const ArtScene& scene, std::size_t firstRow,
                            std::size_t lastRow) {
    const ArtBlock block = *scene.block;
    const int lineHeight = scene.layout.LineHeight();
    // Turns the layout's art pixels into client pixels. For example, an area left of 1 scrolled by
    // 40 gives a shift of -39, so a span starting at 80 is drawn at 41.
    const int shift = static_cast<int>(scene.area.left) - scene.left;
    for (std::size_t row = firstRow; row <= lastRow; ++row) {
        const std::size_t line = scene.topLine + row;
        if (line < block.top || line >= block.bottom) continue;
        const int y = static_cast<int>(row) * lineHeight;
        const ArtLayout::Span span = scene.layout.BlockSpan(scene.art, block, line);
        const RECT box{span.from + shift, y, span.to + shift, y + lineHeight};
        ::InvertRect(dc, &box);
    }
}

}  // namespace qv
