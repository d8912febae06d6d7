/*
 * Draws the rows of the owner-drawn directory list with GDI. DirListItemHeight gives the fixed row
 * height for the list's font. DrawDirListItem paints one row: it fills the background in the
 * selection colours, draws a folder polygon indented by the entry's level, then draws the name,
 * cut with an ellipsis when it is too long. Each pen, brush and font it selects goes through a
 * scoped handle object, so the device context gets its old objects back.
 */
#include "app/browser/dir_draw.h"

#include <algorithm>

#include "winui/handles.h"

namespace qv {
namespace {

constexpr int kIndent = 8;       // pixels per level
constexpr int kGlyphWidth = 16;  // room taken by the folder picture
constexpr int kGlyphHeight = 11;
constexpr int kMinimumHeight = 16;

constexpr COLORREF kOutline = RGB(128, 96, 0);
constexpr COLORREF kFolderBack = RGB(232, 184, 64);
constexpr COLORREF kFolderFront = RGB(255, 224, 128);

// The SelectedObject guards are declared after the handles, so they are destroyed first and
// deselect the pen and brush before those are deleted.
void DrawShape(HDC dc, const POINT* points, int count, COLORREF fill) {
    PenHandle pen(CreatePen(PS_SOLID, 1, kOutline));
    BrushHandle brush(CreateSolidBrush(fill));
    SelectedObject usePen(dc, pen.get());
    SelectedObject useBrush(dc, brush.get());
    Polygon(dc, points, count);
}

// A folder 14 x 11 pixels with its tab on the top left; an open one shows
// its front flap tilted forward.
void DrawFolder(HDC dc, int x, int y, bool open) {
    const POINT back[] = {{x, y + 1},      {x + 1, y},       {x + 5, y}, {x + 6, y + 2},
                          {x + 13, y + 2}, {x + 13, y + 10}, {x, y + 10}};
    // An open folder draws its back in the darker colour so that the lighter front flap stands out
    // over it; a closed folder uses only the lighter colour.
    DrawShape(dc, back, 7, open ? kFolderBack : kFolderFront);
    if (open) {
        const POINT front[] = {{x + 3, y + 5}, {x + 15, y + 5}, {x + 12, y + 10}, {x, y + 10}};
        DrawShape(dc, front, 4, kFolderFront);
    }
}

}  // namespace

int DirListItemHeight(HWND window, HFONT font) {
    WindowDc dc(window);
    SelectedObject useFont(dc.get(), font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    // The row gets two pixels more than the font's height but never less than 16: a 13-pixel font
    // gives 15, which is raised to 16.
    return std::max<int>(metrics.tmHeight + 2, kMinimumHeight);
}

void DrawDirListItem(const DRAWITEMSTRUCT& item, const DirListEntry& entry) {
    HDC dc = item.hDC;
    const RECT& box = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;

    FillRect(dc, &box, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    const int x = box.left + 2 + entry.level * kIndent;
    // Centres the 11-pixel glyph in the row: a row from 40 to 60 puts it at 40 + (20 - 11) / 2 =
    // 44.
    const int y = box.top + (box.bottom - box.top - kGlyphHeight) / 2;
    DrawFolder(dc, x, y, entry.open);

    RECT text = box;
    text.left = x + kGlyphWidth + 3;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor =
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, entry.name.c_str(), static_cast<int>(entry.name.size()), &text,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);

    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &box);
}

}  // namespace qv
