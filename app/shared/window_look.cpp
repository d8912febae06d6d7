#include "app/shared/window_look.h"

#include <algorithm>

#include "artview/art_view.h"
#include "assets/resource_ids.h"
#include "winui/handles.h"

namespace qv {

HFONT CreateArtFont(ArtFont kind) {
    const bool fixed = kind == ArtFont::Fixed;
    return ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         fixed ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_SWISS,
                         fixed ? L"Courier New" : L"Arial");
}

void ShowArtInFont(HWND box, HFONT font, ArtFont kind) {
    ::SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // In the fixed font every character gets a cell of one width, so the
    // columns line up even where the system put another face in its place.
    if (ArtView* view = ArtView::Of(box)) view->SetFixedCells(kind == ArtFont::Fixed);
}

namespace {

HBITMAP GradientBitmap() {
    // Loaded once and kept for the life of the program.
    static const BitmapHandle bitmap(static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_GRADIENT), IMAGE_BITMAP, 0,
                     0, LR_CREATEDIBSECTION)));
    return bitmap.get();
}

}  // namespace

void PaintBackground(HWND window, HDC dc) {
    RECT client{};
    ::GetClientRect(window, &client);
    const HBITMAP picture = GradientBitmap();
    BITMAP info{};
    if (!picture || !::GetObjectW(picture, sizeof info, &info) || info.bmWidth <= 0 ||
        info.bmHeight <= 0) {
        // Light grey when the picture is missing.
        const BrushHandle grey(::CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0)));
        ::FillRect(dc, &client, grey.get());
        return;
    }

    MemoryDc memory(::CreateCompatibleDC(dc));
    if (!memory) return;
    SelectedObject selected(memory.get(), picture);
    // The picture never shrinks: up to its size it shows as it is, and
    // past it, it stretches in that direction alone, the gradient running
    // down the whole height.
    const int width = std::max<int>(info.bmWidth, client.right);
    const int height = std::max<int>(info.bmHeight, client.bottom);
    if (width == info.bmWidth && height == info.bmHeight) {
        ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, memory.get(), 0, 0, SRCCOPY);
        return;
    }
    const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, 0, 0, width, height, memory.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SetStretchBltMode(dc, oldMode);
}

HICON AppIcon() {
    // LR_SHARED: the system owns the icon; it is never destroyed by us.
    static const HICON icon = static_cast<HICON>(::LoadImageW(
        ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_QUILLET), IMAGE_ICON, 32, 32, LR_SHARED));
    return icon;
}

}  // namespace qv
