// The art view's scrolling and caret: what is in sight, the scroll bars
// (set only when they change), the caret's place and the lines to repaint.
#include <algorithm>
#include <climits>

#include "artview/art_view.h"

namespace qv {

RECT ArtView::TextArea() const {
    RECT client{};
    ::GetClientRect(box_, &client);
    client.left += 1;  // a pixel of margin, as the stock control has
    return client;
}

int ArtView::VisibleLines() const {
    const RECT area = TextArea();
    return std::max<int>((area.bottom - area.top) / layout_.LineHeight(), 1);
}

std::size_t ArtView::ScrolledLines() const {
    return std::max(model_.LineCount(), beyond_ ? beyond_->line + 1 : 0);
}

int ArtView::ScrolledWidth() {
    return std::max(LongestWidth(), beyond_ ? layout_.XOfPoint(model_, *beyond_) : 0) +
           layout_.CellWidth();
}

void ArtView::ScrollTo(std::size_t topLine, int left) {
    const auto visible = static_cast<std::size_t>(VisibleLines());
    const std::size_t lines = ScrolledLines();
    const std::size_t lastTop = lines > visible ? lines - visible : 0;
    topLine = std::min(topLine, lastTop);
    const RECT area = TextArea();
    const int most = std::max(0, ScrolledWidth() - static_cast<int>(area.right - area.left));
    left = std::clamp(left, 0, most);
    if (topLine == topLine_ && left == left_) return;
    topLine_ = topLine;
    left_ = left;
    UpdateScrollBars();
    PlaceCaret();
    ::InvalidateRect(box_, nullptr, FALSE);
}

void ArtView::RevealCaret() {
    const ArtPoint caret = beyond_ ? *beyond_ : model_.PointOf(model_.Caret());
    const std::size_t line = caret.line;
    const auto visible = static_cast<std::size_t>(VisibleLines());
    std::size_t top = topLine_;
    if (line < top) top = line;
    if (line >= top + visible) top = line - visible + 1;
    const RECT area = TextArea();
    const int width = area.right - area.left;
    const int x = layout_.XOfPoint(model_, caret);
    int left = left_;
    if (x < left) left = std::max(0, x - width / 4);
    if (x >= left + width - 1) left = x - width * 3 / 4;
    ScrollTo(top, left);
    UpdateScrollBars();  // the caret below or past the art widens the range
    PlaceCaret();
}

void ArtView::MakeCaret() {
    ::CreateCaret(box_, nullptr, layout_.CaretWidth(typeOver_), layout_.LineHeight());
    PlaceCaret();
    ::ShowCaret(box_);
}

void ArtView::PlaceCaret() {
    if (!focused_) return;
    const ArtPoint caret = CaretPoint();
    const RECT area = TextArea();
    const long long row = static_cast<long long>(caret.line) - static_cast<long long>(topLine_);
    const long long y =
        std::clamp<long long>(row * layout_.LineHeight(), -layout_.LineHeight() * 2, 32000);
    ::SetCaretPos(std::clamp(layout_.XOfPoint(model_, caret) - left_ + static_cast<int>(area.left),
                             -10, 32000),
                  static_cast<int>(y));
}

void ArtView::UpdateScrollBars() {
    const RECT area = TextArea();
    const ScrollState wanted{
        static_cast<int>(std::min<std::size_t>(ScrolledLines() - 1, INT_MAX)),
        VisibleLines(),
        static_cast<int>(std::min<std::size_t>(topLine_, INT_MAX)),
        ScrolledWidth(),
        std::max<int>(area.right - area.left, 1),
        left_,
    };
    // Setting a scroll bar draws it at once, which costs more than drawing
    // the lines: each bar is set only when it changes.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    if (wanted.lines != scrollState_.lines || wanted.page != scrollState_.page ||
        wanted.top != scrollState_.top) {
        info.nMax = wanted.lines;
        info.nPage = static_cast<UINT>(wanted.page);
        info.nPos = wanted.top;
        ::SetScrollInfo(box_, SB_VERT, &info, TRUE);
    }
    if (wanted.width != scrollState_.width || wanted.view != scrollState_.view ||
        wanted.left != scrollState_.left) {
        info.nMax = wanted.width;
        info.nPage = static_cast<UINT>(wanted.view);
        info.nPos = wanted.left;
        ::SetScrollInfo(box_, SB_HORZ, &info, TRUE);
    }
    scrollState_ = wanted;
}

void ArtView::InvalidateLines(std::size_t first, std::size_t last) {
    if (last < topLine_) return;
    const RECT area = TextArea();
    const long long top =
        (static_cast<long long>(std::max(first, topLine_)) - static_cast<long long>(topLine_)) *
        layout_.LineHeight();
    if (top >= area.bottom) return;
    // `last` may stand for "to the end" (SIZE_MAX / 2): count no more rows
    // than the view shows, so the product cannot overflow.
    const std::size_t shownRows = static_cast<std::size_t>(area.bottom / layout_.LineHeight()) + 1;
    const long long bottom =
        (static_cast<long long>(std::min(last - topLine_, shownRows)) + 1) * layout_.LineHeight();
    RECT dirty{0, static_cast<LONG>(top), area.right,
               static_cast<LONG>(std::min<long long>(bottom, area.bottom))};
    ::InvalidateRect(box_, &dirty, FALSE);
}

}  // namespace qv
