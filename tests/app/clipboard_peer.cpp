// Another program on the clipboard, for the art view's tests:
//   clipboard-peer put HEX    puts the UTF-16 units (4 hex digits each) as text
//   clipboard-peer get FILE   writes the Unicode text's units and the
//                             CF_TEXT bytes, each as a line of hex digits
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/clipboard_text.h"

namespace {

int Put(const char* hex) {
    std::wstring text;
    for (std::size_t i = 0; i + 4 <= std::strlen(hex); i += 4)
        text += static_cast<wchar_t>(std::stoul(std::string(hex + i, 4), nullptr, 16));
    return qv::test::PutUnicodeText(nullptr, text) ? 0 : 1;
}

int Get(const char* path) {
    if (!qv::test::OpenClipboardSoon(nullptr)) return 1;
    std::string out;
    char digits[8];
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        for (const auto* c = static_cast<const wchar_t*>(::GlobalLock(data)); c && *c; ++c) {
            std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(*c));
            out += digits;
        }
        ::GlobalUnlock(data);
    }
    out += '\n';
    if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
        for (const auto* c = static_cast<const unsigned char*>(::GlobalLock(data)); c && *c; ++c) {
            std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(*c));
            out += digits;
        }
        ::GlobalUnlock(data);
    }
    out += '\n';
    ::CloseClipboard();
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return 1;
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "put") == 0) return Put(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "get") == 0) return Get(argv[2]);
    std::fprintf(stderr, "usage: clipboard-peer put HEX | get FILE\n");
    return 2;
}
