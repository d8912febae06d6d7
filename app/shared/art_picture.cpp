#include "app/shared/art_picture.h"

#include <windows.h>
// The headers below need windows.h first.
#include <wincodec.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/shared/window_look.h"
#include "winui/art_codec.h"
#include "winui/handles.h"

namespace qv {
namespace {

// Pictures up to 32767 pixels a side and 256 million pixels (768 MB of
// pixels at three bytes each) are made; larger art is refused with a reason.
constexpr int kMaxSide = 32767;
constexpr std::uint64_t kMaxPixels = std::uint64_t{256} << 20;

std::wstring Failed(const wchar_t* step, HRESULT result) {
    wchar_t code[16];
    ::wsprintfW(code, L"%08lX", static_cast<unsigned long>(result));
    return std::wstring(L"The picture could not be made (") + step + L", error 0x" + code + L").";
}

// The art's lines, as the art view shows them: each ends at CR LF, a lone
// CR or a lone LF.
std::vector<std::wstring> Lines(std::string_view art) {
    std::vector<std::wstring> lines;
    for (;;) {
        const std::size_t end = art.find_first_of("\r\n");
        lines.push_back(WideFromArt(art.substr(0, end)));
        if (end == std::string_view::npos) break;
        const bool crLf = art[end] == '\r' && end + 1 < art.size() && art[end + 1] == '\n';
        art.remove_prefix(end + (crLf ? 2 : 1));
    }
    return lines;
}

// The PNG of `height` rows of 24-bit BGR pixels, `stride` bytes apart.
Result<std::string, std::wstring> EncodePng(const BYTE* pixels, int width, int height,
                                            UINT stride) {
    const ComScope com;
    if (!com.Usable()) return Failed(L"COM", E_FAIL);
    ComPtr<IWICImagingFactory> factory;
    HRESULT hr =
        ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                           IID_IWICImagingFactory, reinterpret_cast<void**>(factory.put()));
    if (FAILED(hr)) return Failed(L"imaging component", hr);
    ComPtr<IStream> stream;
    if (FAILED(hr = ::CreateStreamOnHGlobal(nullptr, TRUE, stream.put())))
        return Failed(L"memory stream", hr);
    ComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())))
        return Failed(L"PNG encoder", hr);
    if (FAILED(hr = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache)))
        return Failed(L"PNG encoder", hr);
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    if (FAILED(hr = encoder->CreateNewFrame(frame.put(), options.put())))
        return Failed(L"frame", hr);
    if (FAILED(hr = frame->Initialize(options.get()))) return Failed(L"frame", hr);
    if (FAILED(hr = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))))
        return Failed(L"size", hr);
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(hr = frame->SetPixelFormat(&format))) return Failed(L"pixel format", hr);
    if (!::IsEqualGUID(format, GUID_WICPixelFormat24bppBGR))
        return Failed(L"pixel format", WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
    if (FAILED(hr = frame->WritePixels(static_cast<UINT>(height), stride,
                                       stride * static_cast<UINT>(height),
                                       const_cast<BYTE*>(pixels))))
        return Failed(L"pixels", hr);
    if (FAILED(hr = frame->Commit())) return Failed(L"frame", hr);
    if (FAILED(hr = encoder->Commit())) return Failed(L"PNG encoder", hr);

    STATSTG stat{};
    if (FAILED(hr = stream->Stat(&stat, STATFLAG_NONAME))) return Failed(L"memory stream", hr);
    HGLOBAL memory = nullptr;
    if (FAILED(hr = ::GetHGlobalFromStream(stream.get(), &memory)))
        return Failed(L"memory stream", hr);
    const LockedGlobal bytes(memory);
    if (!bytes.get()) return Failed(L"memory stream", E_OUTOFMEMORY);
    return std::string(static_cast<const char*>(bytes.get()),
                       static_cast<std::size_t>(stat.cbSize.QuadPart));
}

// How the lines are laid out: a line's height and, in the fixed font, the
// one cell every character takes (whatever the font that stands in for it
// would make of the character); 0 in the chat font.
struct LineLook {
    int height = 0;
    int cell = 0;
};

// A piece of a line small enough for the measuring and drawing calls.
constexpr std::size_t kPiece = 8192;

// The widest line's width in pixels; widths add up in 64 bits.
std::uint64_t LongestLine(HDC dc, const std::vector<std::wstring>& lines, const LineLook& look) {
    std::uint64_t longest = 0;
    for (const std::wstring& line : lines) {
        std::uint64_t width = 0;
        if (look.cell) width = line.size() * static_cast<std::uint64_t>(look.cell);
        for (std::size_t at = 0; !look.cell && at < line.size(); at += kPiece) {
            const int count = static_cast<int>(std::min<std::size_t>(line.size() - at, kPiece));
            SIZE size{};
            ::GetTextExtentPoint32W(dc, line.data() + at, count, &size);
            width += static_cast<std::uint64_t>(size.cx);
        }
        longest = std::max(longest, width);
    }
    return longest;
}

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The picture's size with its margins, or why there can be no such picture:
// the reason names the limit that was passed.
Result<PictureSize, std::wstring> SizeFor(std::uint64_t longest, std::size_t lines,
                                          int lineHeight) {
    const std::uint64_t width = longest + 2 * kPictureMargin;
    const std::uint64_t height =
        lines * static_cast<std::uint64_t>(lineHeight) + 2 * kPictureMargin;
    const std::wstring wouldBe = L"The art is too large for a picture: it would be " +
                                 std::to_wstring(width) + L" x " + std::to_wstring(height) +
                                 L" pixels";
    if (width > kMaxSide || height > kMaxSide) {
        return wouldBe + L", and a picture is at most " + std::to_wstring(kMaxSide) +
               L" pixels wide and " + std::to_wstring(kMaxSide) + L" pixels high.";
    }
    if (width * height > kMaxPixels) {
        return wouldBe + L", " + std::to_wstring(width * height) +
               L" in all, and a picture has at most " + std::to_wstring(kMaxPixels) + L" pixels.";
    }
    return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

// Black text on white, each line below the last, inside the margins.
void DrawLines(HDC dc, const std::vector<std::wstring>& lines, const LineLook& look,
               PictureSize size) {
    const std::vector<INT> cells(look.cell ? kPiece : 0, look.cell);
    ::PatBlt(dc, 0, 0, size.width, size.height, WHITENESS);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    int y = kPictureMargin;
    for (const std::wstring& line : lines) {
        int x = kPictureMargin;
        for (std::size_t at = 0; at < line.size(); at += kPiece) {
            const int count = static_cast<int>(std::min<std::size_t>(line.size() - at, kPiece));
            if (look.cell) {
                ::ExtTextOutW(dc, x, y, 0, nullptr, line.data() + at, static_cast<UINT>(count),
                              cells.data());
                x += count * look.cell;
                continue;
            }
            ::TextOutW(dc, x, y, line.data() + at, count);
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, line.data() + at, count, &extent);
            x += extent.cx;
        }
        y += look.height;
    }
    ::GdiFlush();
}

}  // namespace

Result<ArtPicture, std::wstring> DrawArtPicture(std::string_view art, ArtFont kind) {
    const std::vector<std::wstring> lines = Lines(art);

    const MemoryDc dc(::CreateCompatibleDC(nullptr));
    const FontHandle font(CreateArtFont(kind));
    if (!dc || !font) return Failed(L"drawing", HRESULT_FROM_WIN32(::GetLastError()));
    const SelectedObject useFont(dc.get(), font.get());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.get(), &metrics);
    const LineLook look{metrics.tmHeight,
                        kind == ArtFont::Fixed ? std::max<int>(metrics.tmAveCharWidth, 1) : 0};

    const Result<PictureSize, std::wstring> size =
        SizeFor(LongestLine(dc.get(), lines, look), lines.size(), look.height);
    if (!size) return size.Error();

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size->width;
    info.bmiHeader.biHeight = -size->height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const BitmapHandle bitmap(
        ::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return L"The art is too large for a picture: there is not enough memory for " +
               std::to_wstring(size->width) + L" x " + std::to_wstring(size->height) + L" pixels.";
    {
        const SelectedObject useBitmap(dc.get(), bitmap.get());
        DrawLines(dc.get(), lines, look, *size);
    }
    const UINT stride = (static_cast<UINT>(size->width) * 3 + 3) & ~3u;  // rows of whole DWORDs
    Result<std::string, std::wstring> png =
        EncodePng(static_cast<const BYTE*>(bits), size->width, size->height, stride);
    if (!png) return png.Error();
    ArtPicture picture;
    picture.width = size->width;
    picture.height = size->height;
    picture.png = std::move(*png);
    return picture;
}

}  // namespace qv
