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

// The art's lines: each ends at CR LF.
std::vector<std::wstring> Lines(std::string_view art) {
    std::vector<std::wstring> lines;
    for (;;) {
        const std::size_t end = art.find("\r\n");
        lines.push_back(WideFromArt(art.substr(0, end)));
        if (end == std::string_view::npos) break;
        art.remove_prefix(end + 2);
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

}  // namespace

Result<ArtPicture, std::wstring> DrawArtPicture(std::string_view art) {
    ArtPicture picture;
    const std::vector<std::wstring> lines = Lines(art);

    const MemoryDc dc(::CreateCompatibleDC(nullptr));
    const FontHandle font(CreateArtFont());
    if (!dc || !font) return Failed(L"drawing", HRESULT_FROM_WIN32(::GetLastError()));
    const SelectedObject useFont(dc.get(), font.get());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc.get(), &metrics);
    const int lineHeight = metrics.tmHeight;

    // Widths add up in 64 bits; a line is measured in pieces small enough
    // for the measuring call.
    std::uint64_t longest = 0;
    for (const std::wstring& line : lines) {
        std::uint64_t width = 0;
        for (std::size_t at = 0; at < line.size(); at += 8192) {
            const int count = static_cast<int>(std::min<std::size_t>(line.size() - at, 8192));
            SIZE size{};
            ::GetTextExtentPoint32W(dc.get(), line.data() + at, count, &size);
            width += static_cast<std::uint64_t>(size.cx);
        }
        longest = std::max(longest, width);
    }
    const std::uint64_t width = longest + 2 * kPictureMargin;
    const std::uint64_t height =
        lines.size() * static_cast<std::uint64_t>(lineHeight) + 2 * kPictureMargin;
    // The reason names the limit that was passed.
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
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const BitmapHandle bitmap(
        ::CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits)
        return L"The art is too large for a picture: there is not enough memory for " +
               std::to_wstring(width) + L" x " + std::to_wstring(height) + L" pixels.";
    {
        const SelectedObject useBitmap(dc.get(), bitmap.get());
        ::PatBlt(dc.get(), 0, 0, picture.width, picture.height, WHITENESS);
        ::SetTextColor(dc.get(), RGB(0, 0, 0));
        ::SetBkMode(dc.get(), TRANSPARENT);
        int y = kPictureMargin;
        for (const std::wstring& line : lines) {
            int x = kPictureMargin;
            for (std::size_t at = 0; at < line.size(); at += 8192) {
                const int count = static_cast<int>(std::min<std::size_t>(line.size() - at, 8192));
                ::TextOutW(dc.get(), x, y, line.data() + at, count);
                SIZE size{};
                ::GetTextExtentPoint32W(dc.get(), line.data() + at, count, &size);
                x += size.cx;
            }
            y += lineHeight;
        }
        ::GdiFlush();
    }
    const UINT stride = (static_cast<UINT>(picture.width) * 3 + 3) & ~3u;  // rows of whole DWORDs
    Result<std::string, std::wstring> png =
        EncodePng(static_cast<const BYTE*>(bits), picture.width, picture.height, stride);
    if (!png) return png.Error();
    picture.png = std::move(*png);
    return picture;
}

}  // namespace qv
