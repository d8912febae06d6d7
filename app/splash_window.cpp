/*
 * Runs the splash strip: a borderless popup that paints a grey fill, the logo picture and a
 * three-pixel frame. A click on it shows the swirl picture, waits, hides the strip and calls the
 * hand-over callback. The three drawn elements are rows of one constant table, looked up by BoxOf,
 * so painting and hit-testing read the same rectangles. HandleMessage routes painting, activation
 * and left-button messages to the member handlers. image1Visible_ and pressedOnLabel1_ carry state
 * from a press to its release. Both pictures are loaded on the first paint and kept in a
 * function-local static.
 */
#include "app/splash_window.h"

#include "assets/resource_ids.h"
#include "winui/handles.h"
#include "winui/pause.h"

namespace qv {
namespace {

constexpr wchar_t kClassName[] = L"Form2";
constexpr wchar_t kCaption[] = L"Form2";
// The constructor turns these into the client rectangle (198, 104, 639, 193).
constexpr POINT kClientOrigin{198, 104};
constexpr SIZE kClientSize{441, 89};

// The window's lightweight controls, bottom to top: they are drawn by the
// window itself and hit-tested from the top down.
enum class Element { Label1, Shape1, Image1 };
struct ElementRow {
    Element element;
    RECT box;  // left, top, right, bottom in client coordinates
};
// Label1 covers the whole client area, so any press inside the strip lands on it unless the
// visible Image1 lies over that point.
constexpr ElementRow kElements[] = {
    {Element::Label1, {0, 0, 441, 89}},  // transparent; takes the clicks
    {Element::Shape1, {0, 0, 441, 89}},  // 3-pixel frame; no mouse input
    {Element::Image1, {0, 0, 440, 88}},  // the swirl; hidden until the click
};
// A linear scan of the table; an element without a row gets an empty rectangle, and Inside is
// false for every point in it.
constexpr RECT BoxOf(Element e) {
    for (const ElementRow& row : kElements)
        if (row.element == e) return row.box;
    return {};
}
constexpr COLORREF kShape1Colour = RGB(0x80, 0x80, 0xFF);
constexpr int kShape1Border = 3;
constexpr double kHandOverWait = 1.1;

// Half-open test: the right and bottom edges are outside, so in the box 0..441 the column 440 is
// inside and 441 is not.
bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Returns null when the resource cannot be loaded; DrawPicture then draws nothing.
HBITMAP LoadPicture(HINSTANCE instance, int id) {
    return static_cast<HBITMAP>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

// Draws `picture` at its natural size at the box's top-left corner.
void DrawPicture(HDC dc, HBITMAP picture, const RECT& box) {
    if (!picture) return;
    // GetObjectW fills in the bitmap's width and height, which give the size to copy.
    BITMAP info{};
    ::GetObjectW(picture, sizeof info, &info);
    MemoryDc memory(::CreateCompatibleDC(dc));
    if (!memory) return;
    // Declared after memory, so it is destroyed first and puts the old bitmap back before the
    // memory DC is deleted.
    SelectedObject selected(memory.get(), picture);
    ::BitBlt(dc, box.left, box.top, info.bmWidth, info.bmHeight, memory.get(), 0, 0, SRCCOPY);
}

struct Pictures {
    BitmapHandle logo, swirl;
};

// Loads both pictures on the first call, from the instance given then; instances passed on later
// calls are not used.
Pictures& SplashPictures(HINSTANCE instance) {
    static Pictures pictures{BitmapHandle(LoadPicture(instance, IDB_LOGO)),
                             BitmapHandle(LoadPicture(instance, IDB_SWIRL))};
    return pictures;
}

}  // namespace

SplashWindow::SplashWindow(HINSTANCE instance, std::function<void()> handOver)
    : instance_(instance), handOver_(std::move(handOver)) {
    const RECT client{kClientOrigin.x, kClientOrigin.y, kClientOrigin.x + kClientSize.cx,
                      kClientOrigin.y + kClientSize.cy};
    // Should creation fail, Window() stays nullptr, and showing it shows nothing.
    static_cast<void>(Create(instance_, {kClassName}, {kCaption, WS_POPUP, 0, client}));
}

SplashWindow::~SplashWindow() {
    DestroyWindowNow();
}

void SplashWindow::Show() {
    ::ShowWindow(Window(), SW_SHOW);
    ::SetForegroundWindow(Window());
    ::UpdateWindow(Window());
}

LRESULT SplashWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers everything
        case WM_PAINT: {
            PaintScope paint(Window());
            Paint(paint.dc());
            return 0;
        }
        case WM_ACTIVATE:
            // Breaks rather than returns, so the default handling of the activation still runs.
            if (LOWORD(wParam) != WA_INACTIVE) OnActivate();
            break;
        case WM_LBUTTONDOWN:
            // The casts to short keep the sign of the coordinates, which are negative when the
            // captured mouse is left of or above the client area.
            OnButtonDown({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_LBUTTONUP:
            OnButtonUp({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        case WM_CLOSE:
            // Returning without default handling keeps DefWindowProc from destroying the window.
            return 0;  // no close box; it goes away when the program ends
        default:
            break;
    }
    return DefaultHandling(message, wParam, lParam);
}

// Painting order sets the layers: grey, then the logo, then the frame, then the swirl, each drawn
// over the ones before it.
void SplashWindow::Paint(HDC dc) {
    const Pictures& pictures = SplashPictures(instance_);
    RECT client{};
    ::GetClientRect(Window(), &client);
    const BrushHandle grey(::CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0)));
    ::FillRect(dc, &client, grey.get());
    DrawPicture(dc, pictures.logo.get(), client);

    // Shape1: the frame, drawn inside its box, over the logo.
    const RECT shape = BoxOf(Element::Shape1);
    const BrushHandle frame(::CreateSolidBrush(kShape1Colour));
    // The top, bottom, left and right strips. With the box 441 x 89 and a border of 3 they are
    // rows 0..3 and 86..89 and columns 0..3 and 438..441.
    const RECT edges[] = {
        {shape.left, shape.top, shape.right, shape.top + kShape1Border},
        {shape.left, shape.bottom - kShape1Border, shape.right, shape.bottom},
        {shape.left, shape.top, shape.left + kShape1Border, shape.bottom},
        {shape.right - kShape1Border, shape.top, shape.right, shape.bottom},
    };
    for (const RECT& edge : edges) ::FillRect(dc, &edge, frame.get());

    if (image1Visible_) DrawPicture(dc, pictures.swirl.get(), BoxOf(Element::Image1));
}

// Each activation hides the swirl again and puts the strip above all windows that are not topmost.
void SplashWindow::OnActivate() {
    SetImage1Visible(false);
    ::SetWindowPos(Window(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void SplashWindow::OnButtonDown(POINT at) {
    // Image1, while shown, takes the presses on its area and does nothing.
    pressedOnLabel1_ = !(image1Visible_ && Inside(BoxOf(Element::Image1), at)) &&
                       Inside(BoxOf(Element::Label1), at);
    // Capture makes the release reach this window even when the mouse has left it.
    if (pressedOnLabel1_) ::SetCapture(Window());
}

// The flag is cleared before any return, so a release without a matching press on Label1 never
// hands over. The release must also land on Label1 and outside the visible Image1.
void SplashWindow::OnButtonUp(POINT at) {
    const bool wasPressed = pressedOnLabel1_;
    pressedOnLabel1_ = false;
    if (::GetCapture() == Window()) ::ReleaseCapture();
    if (!wasPressed) return;
    if (image1Visible_ && Inside(BoxOf(Element::Image1), at)) return;
    if (Inside(BoxOf(Element::Label1), at)) HandOver();
}

// Does nothing when the state is unchanged. Otherwise it invalidates only Image1's box, without
// erasing, so the next paint redraws that part.
void SplashWindow::SetImage1Visible(bool visible) {
    if (image1Visible_ == visible) return;
    image1Visible_ = visible;
    const RECT box = BoxOf(Element::Image1);
    ::InvalidateRect(Window(), &box, FALSE);
}

void SplashWindow::HandOver() {
    // UpdateWindow paints the invalidated swirl right away, before the pause starts, and the strip
    // is hidden before the callback runs.
    SetImage1Visible(true);
    ::UpdateWindow(Window());
    Pause(kHandOverWait);
    ::ShowWindow(Window(), SW_HIDE);
    if (handOver_) handOver_();
}

}  // namespace qv
