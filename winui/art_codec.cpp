#include "winui/art_codec.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <limits>

namespace qv {
namespace {

constexpr UINT kArtCodePage = 1252;

// The characters of bytes 80-9F, the only ones of the code page outside
// 00-7F and A0-FF.
struct HighCharacters {
    wchar_t of[32] = {};
    HighCharacters() {
        char bytes[32];
        for (int i = 0; i < 32; ++i) bytes[i] = static_cast<char>(0x80 + i);
        ::MultiByteToWideChar(kArtCodePage, 0, bytes, 32, of, 32);
    }
};

}  // namespace

bool HasArtForm(wchar_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    static const HighCharacters high;
    return std::find(std::begin(high.of), std::end(high.of), c) != std::end(high.of);
}

std::wstring WithArtFormsOnly(std::wstring_view wide, std::size_t& replaced) {
    replaced = 0;
    std::wstring out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        if (HasArtForm(c)) {
            out.push_back(c);
            continue;
        }
        ++replaced;
        out.push_back(L'?');
        if (IS_HIGH_SURROGATE(c) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1])) ++i;
    }
    return out;
}

std::wstring WideFromArt(std::string_view art) {
    std::wstring wide;
    if (art.empty()) return wide;
    // Code page 1252 is a single-byte code page: one UTF-16 unit per byte.
    // Bytes the code page leaves unassigned (81 8D 8F 90 9D) become the
    // matching C1 control characters, which map back to the same bytes.
    wide.resize(art.size());
    size_t done = 0;
    while (done < art.size()) {
        const size_t chunk =
            std::min<size_t>(art.size() - done, std::numeric_limits<int>::max() / 2);
        const int n =
            ::MultiByteToWideChar(kArtCodePage, 0, art.data() + done, static_cast<int>(chunk),
                                  wide.data() + done, static_cast<int>(chunk));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    wide.resize(done);
    return wide;
}

std::string ArtFromWide(std::wstring_view wide) {
    std::string art;
    if (wide.empty()) return art;
    art.resize(wide.size());
    size_t done = 0;
    while (done < wide.size()) {
        const size_t chunk =
            std::min<size_t>(wide.size() - done, std::numeric_limits<int>::max() / 2);
        const int n = ::WideCharToMultiByte(kArtCodePage, WC_NO_BEST_FIT_CHARS, wide.data() + done,
                                            static_cast<int>(chunk), art.data() + done,
                                            static_cast<int>(chunk), nullptr, nullptr);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    art.resize(done);
    return art;
}

}  // namespace qv
