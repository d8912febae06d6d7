#include "winui/art_codec.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace qv {
namespace {
constexpr UINT kArtCodePage = 1252;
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
        const size_t chunk = std::min<size_t>(art.size() - done, std::numeric_limits<int>::max() / 2);
        const int n = ::MultiByteToWideChar(kArtCodePage, 0, art.data() + done, static_cast<int>(chunk),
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
        const size_t chunk = std::min<size_t>(wide.size() - done, std::numeric_limits<int>::max() / 2);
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
