#include "app/about_box.h"

#include <string_view>

#include "assets/resource_ids.h"
#include "bigtext/builtin_fonts.h"
#include "quillet_version.h"

namespace qv {

namespace {

// A licence file's text for the box to wrap: the lines of a paragraph
// joined, each copyright line and numbered clause starting a line of its
// own, blank lines kept as paragraph breaks. The text is ASCII; each byte becomes its character.
std::wstring Unwrapped(std::string_view text) {
    std::wstring out;
    bool paragraphStart = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string_view::npos) {
            if (!paragraphStart) out += L"\n\n";
            paragraphStart = true;
            continue;
        }
        line.remove_prefix(indent);
        const bool ownLine = line.starts_with("Copyright") || (line.size() > 1 && line[0] >= '0' &&
                                                               line[0] <= '9' && line[1] == '.');
        if (!paragraphStart) out += ownLine ? L'\n' : L' ';
        for (const char c : line) {
            out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
        }
        paragraphStart = false;
    }
    while (!out.empty() && out.back() == L'\n') out.pop_back();
    return out;
}

// The big-text fonts' notice: what they are and their copyright lines, the
// licence's text up to its conditions. The conditions and the disclaimer
// would take the box past the height of the screen; THIRD-PARTY-NOTICES.txt
// holds them.
std::wstring FontsNotice() {
    std::string_view licence = bigtext::BuiltinFontsLicense();
    licence = licence.substr(0, licence.find("Redistribution and use"));
    return Unwrapped(licence);
}

}  // namespace

// The licence is LICENSE's text, each paragraph one line that the box wraps;
// the built-in parts are those of THIRD-PARTY-NOTICES.txt, which holds their
// licences in full, and the big-text fonts' notice comes from the fonts.
std::wstring AboutText() {
    return L"Quillet Vuvod " QV_VERSION_WIDE
           L"\n\n"
           L"Copyright (c) 2026 the Quillet Vuvod developers\n\n"
           L"Permission is hereby granted, free of charge, to any person obtaining a copy "
           L"of this software and associated documentation files (the \"Software\"), to deal "
           L"in the Software without restriction, including without limitation the rights "
           L"to use, copy, modify, merge, publish, distribute, sublicense, and/or sell "
           L"copies of the Software, and to permit persons to whom the Software is "
           L"furnished to do so, subject to the following conditions:\n\n"
           L"The above copyright notice and this permission notice shall be included in all "
           L"copies or substantial portions of the Software.\n\n"
           L"THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR "
           L"IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, "
           L"FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE "
           L"AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER "
           L"LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM, "
           L"OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE "
           L"SOFTWARE.\n\n"
           L"Built in, each under its own licence:\n"
           L"- GCC runtime libraries (libstdc++, libgcc): GPL 3 with the GCC Runtime "
           L"Library Exception 3.1\n"
           L"- MinGW-w64 winpthreads: MIT licence; pthread.h: BSD 3-clause (Lockless Inc.)\n"
           L"- MinGW-w64 C runtime start-up code: public domain and Zope Public License 2.1\n"
           L"- The big-text fonts: BSD 3-clause licence\n\n" +
           FontsNotice() +
           L"\n\n"
           L"Their licences in full: THIRD-PARTY-NOTICES.txt beside the program.";
}

void ShowAboutBox(HWND owner) {
    const std::wstring text = AboutText();
    MSGBOXPARAMSW params{};
    params.cbSize = sizeof params;
    params.hwndOwner = owner;
    params.hInstance = ::GetModuleHandleW(nullptr);
    params.lpszText = text.c_str();
    params.lpszCaption = kAboutTitle;
    params.dwStyle = MB_OK | MB_USERICON;
    params.lpszIcon = MAKEINTRESOURCEW(IDI_QUILLET);
    ::MessageBoxIndirectW(&params);
}

}  // namespace qv
