// wait-window: tells a screen test (a script that drives the program with
// real keys and clicks) that the window its next keys are meant for is
// there. Exits 0 once the foreground window has the caption TITLE (any
// caption for "*") and, where TEXT is given, a child window (a button, a
// label) whose text holds TEXT; with --menu, once a popup menu is shown;
// with --no-menu, once none is.
// After SECONDS (10) it exits 1 and names the foreground window instead.
//   wait-window TITLE [TEXT] [--seconds N]
//   wait-window --menu | --no-menu [--seconds N]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_windows.h"

namespace {

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    DWORD_PTR got = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text),
                               SMTO_ABORTIFHUNG, 500, &got))
        return {};
    return text;
}

bool HasChildText(HWND window, const std::wstring& text) {
    struct Search {
        const std::wstring* text;
        bool found;
    } search{&text, false};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            s->found = TextOf(child).find(*s->text) != std::wstring::npos;
            return !s->found;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

int main(int argc, char** argv) {
    // The words are ASCII captions and options.
    auto wide = [](const char* word) { return std::wstring(word, word + std::strlen(word)); };
    std::vector<std::wstring> words;
    double seconds = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::strtod(argv[++i], nullptr);
        else
            words.push_back(wide(argv[i]));
    }
    if (words.empty() || words.size() > 2) {
        std::fprintf(stderr,
                     "usage: wait-window TITLE [TEXT] [--seconds N] | --menu | --no-menu\n");
        return 2;
    }
    const bool menu = words[0] == L"--menu", noMenu = words[0] == L"--no-menu";
    const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (;;) {
        const HWND front = ::GetForegroundWindow();
        bool there = false;
        if (menu || noMenu)
            there = qv::test::PopupMenuShown() == menu;
        else
            there = front && ::IsWindowVisible(front) &&
                    (words[0] == L"*" || TextOf(front) == words[0]) &&
                    (words.size() < 2 || HasChildText(front, words[1]));
        if (there) return 0;
        if (::GetTickCount64() > until) {
            std::fprintf(stderr,
                         "wait-window: not there after %.1f s; the foreground window is \"%ls\"\n",
                         seconds, front ? TextOf(front).c_str() : L"");
            return 1;
        }
        ::Sleep(50);
    }
}
