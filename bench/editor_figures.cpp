// The editor's speed as a user meets it (Windows build, run under Wine):
// each figure from the message that starts it to the window painted again,
// medians of several runs, on synthetic art of the given sizes. With
// QV_FIGURES_SPLIT set, each run's time is split into handling and painting.
// A figure is given only for work that was done: a command or control not
// found, or a run after which the art is not as the command leaves it, ends
// the benchmark with a failure that names the figure.
//
//   bash cmake/wine-run.sh build/windows/bench/editor-figures.exe
#include <windows.h>
// The headers below need windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/editor_window.h"
#include "bench/synthetic_art.h"
#include "tests/support/menu_lookup.h"
#include "winui/art_codec.h"
#include "winui/pause.h"
#include "winui/text_box.h"

namespace {

double Seconds() {
    LARGE_INTEGER now{}, frequency{};
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

[[noreturn]] void Fail(std::string_view figure, std::string_view why) {
    std::fprintf(stderr, "editor figures: %.*s: %.*s; no figure given\n",
                 static_cast<int>(figure.size()), figure.data(), static_cast<int>(why.size()),
                 why.data());
    std::exit(1);
}

// One figure: `prepare` (untimed), then `act` timed until the editor is
// painted, then `check` (untimed), which says what went wrong or nothing.
struct Figure {
    std::string name;
    int runs = 1;
    std::function<void()> prepare;
    std::function<void()> act;
    std::function<std::optional<std::string>()> check;
};

// Milliseconds from `act` to the editor painted, the median of the runs;
// a run that `check` finds wrong ends the benchmark.
double MedianMs(HWND window, const Figure& figure) {
    std::vector<double> times;
    for (int i = 0; i < figure.runs; ++i) {
        if (figure.prepare) figure.prepare();
        ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const double start = Seconds();
        figure.act();
        const double acted = Seconds();
        ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        const double painted = Seconds();
        times.push_back((painted - start) * 1000.0);
        if (const auto wrong = figure.check()) Fail(figure.name, *wrong);
        if (std::getenv("QV_FIGURES_SPLIT"))
            std::printf("    act %.2f, paint %.2f\n", (acted - start) * 1000.0,
                        (painted - acted) * 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Report(HWND window, const Figure& figure, const char* format) {
    const double ms = MedianMs(window, figure);
    std::printf("  %-26s", figure.name.c_str());
    std::printf(format, ms);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring file5 = std::wstring(folder) + L"qv-editor-figures-5mb.txt";

    qv::EditorServices services;
    services.sendBanner = [](qv::Banner) { return qv::ChatResult::Sent; };
    services.endProgram = [] {};
    services.dialogs.chooseOpen = [&file5](HWND) { return std::optional<std::wstring>(file5); };
    std::vector<std::wstring> told;  // what the editor reported, for the failure
    services.dialogs.report = [&told](HWND, const std::wstring& m) { told.push_back(m); };
    services.dialogs.inform = [&told](HWND, const std::wstring& m) { told.push_back(m); };
    qv::EditorWindow editor(::GetModuleHandleW(nullptr), services);
    editor.Show();
    qv::DoEvents();
    const HWND window = editor.Window();
    const HWND text1 = editor.Text1();
    if (!window || !::IsWindowVisible(window)) Fail("the editor", "no editor window shown");
    if (!text1 || !::IsWindow(text1)) Fail("the editor", "no art box (Text1)");

    auto commandId = [window](std::string_view figure, std::string_view caption) {
        const auto id = qv::test::FindMenuId(::GetMenu(window), caption);
        if (!id) Fail(figure, "no menu item \"" + std::string(caption) + "\"");
        return *id;
    };
    auto send = [window](UINT id) { ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
    auto set = [&editor](const std::string& art) { editor.Art().ReplaceAll(art); };
    auto art = [text1] { return qv::GetBoxText(text1); };
    // Nothing when the art is `expected`; otherwise what it is instead.
    auto artIs = [&art](const std::string& expected,
                        std::string_view what) -> std::optional<std::string> {
        const std::string now = art();
        if (now == expected) return std::nullopt;
        return std::string(what) + " (the art holds " + std::to_string(now.size()) + " bytes, " +
               std::to_string(expected.size()) + " expected)";
    };

    const std::string art1 = qv::bench::SyntheticArt(1 << 20);
    const std::string art5 = qv::bench::SyntheticArt(5 << 20);
    std::printf("editor figures (ms, median):\n");

    for (const char* filter : {"Bubble Top 1", "Shadow", "Reverse"}) {
        const std::string name = std::string(filter) + ", 1 MB";
        const UINT id = commandId(name, filter);
        Report(window,
               {name, 5, [&] { set(art1); }, [&] { send(id); },
                [&]() -> std::optional<std::string> {
                    if (art() != art1) return std::nullopt;
                    return std::string("the art did not change");
                }},
               "%8.1f");
    }
    {
        const UINT shadow = commandId("Shadow, 5 MB", "Shadow");
        Report(window,
               {"Shadow, 5 MB", 3, [&] { set(art5); }, [&] { send(shadow); },
                [&]() -> std::optional<std::string> {
                    if (art() != art5) return std::nullopt;
                    return std::string("the art did not change");
                }},
               "%8.1f");
    }

    {
        set(art1);
        const std::size_t middle = art1.size() / 2;
        ::SendMessageW(text1, EM_SETSEL, middle, middle);
        ::SendMessageW(text1, EM_SCROLLCARET, 0, 0);
        std::string expected = art1;
        Report(window,
               {"keystroke in 1 MB", 51, nullptr, [&] { ::SendMessageW(text1, WM_CHAR, 'x', 1); },
                [&] {
                    expected.insert(middle + (expected.size() - art1.size()), 1, 'x');
                    return artIs(expected, "the key did not land at the caret");
                }},
               "%8.2f");
    }

    {
        const UINT reverse = commandId("undo of Reverse, 1 MB", "Reverse");
        Report(window,
               {"undo of Reverse, 1 MB", 5,
                [&] {
                    set(art1);
                    send(reverse);
                    if (art() == art1)
                        Fail("undo of Reverse, 1 MB", "Reverse did not change the art");
                },
                [&] { ::SendMessageW(text1, WM_CHAR, 0x1A, 1); },
                [&] { return artIs(art1, "Ctrl+Z did not give the art back"); }},
               "%8.1f");
    }

    {
        const UINT open = commandId("Open of 5 MB", "Open...");
        HANDLE out = ::CreateFileW(file5.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        const bool wrote =
            out != INVALID_HANDLE_VALUE &&
            ::WriteFile(out, art5.data(), static_cast<DWORD>(art5.size()), &written, nullptr) &&
            written == art5.size();
        if (out != INVALID_HANDLE_VALUE) ::CloseHandle(out);
        if (!wrote) Fail("Open of 5 MB", "the 5 MB file could not be written");
        Report(window,
               {"Open of 5 MB", 3,
                [&] {
                    set("x");
                    told.clear();
                },
                [&] { send(open); },
                [&]() -> std::optional<std::string> {
                    auto wrong = artIs(art5, "the file was not loaded");
                    if (wrong && !told.empty())
                        *wrong += "; the editor said: " + qv::ArtFromWide(told.front());
                    return wrong;
                }},
               "%8.1f");
        ::DeleteFileW(file5.c_str());
    }

    {
        std::string lines;
        for (int i = 0; i < 100000; ++i)
            lines += "line " + std::to_string(i) + " _/\xAF\xAF\\_\r\n";
        set(lines);
        ::SendMessageW(text1, EM_SETSEL, 0, 0);
        ::SendMessageW(text1, EM_SCROLLCARET, 0, 0);
        LRESULT top = ::SendMessageW(text1, EM_GETFIRSTVISIBLELINE, 0, 0);
        if (top != 0) Fail("page down, 100,000 lines", "the view did not start at the top");
        Report(window,
               {"page down, 100,000 lines", 200, nullptr,
                [&] {
                    ::SendMessageW(text1, WM_KEYDOWN, VK_NEXT, 1);
                    ::SendMessageW(text1, WM_KEYUP, VK_NEXT, 0xC0000001);
                },
                [&]() -> std::optional<std::string> {
                    const LRESULT now = ::SendMessageW(text1, EM_GETFIRSTVISIBLELINE, 0, 0);
                    if (now <= top)
                        return "the view did not scroll (its first line " + std::to_string(now) +
                               ", " + std::to_string(top) + " before)";
                    top = now;
                    return std::nullopt;
                }},
               "%8.2f");
    }

    return 0;
}
