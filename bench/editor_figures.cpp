// The editor's speed as a user meets it (Windows build, run under Wine):
// each figure from the message that starts it to the window painted again,
// medians of several runs, on synthetic art of the given sizes. With
// QV_FIGURES_SPLIT set, each run's time is split into handling and painting.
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
#include <vector>

#include "app/editor_window.h"
#include "bench/synthetic_art.h"
#include "winui/pause.h"

namespace {

// Reads the performance counter in seconds; the callers use only the difference between two
// readings.
double Seconds() {
    LARGE_INTEGER now{}, frequency{};
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds from `act` to the editor painted, the median of `runs`.
double MedianMs(HWND window, int runs, const std::function<void()>& prepare,
                const std::function<void()>& act) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The first redraw paints whatever prepare left pending, so the timed span covers only act
        // and the painting it causes.
        const double start = Seconds();
        act();
        const double acted = Seconds();
        ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        times.push_back((Seconds() - start) * 1000.0);
        // When the variable is set at all, each run prints how the time splits between act and the
        // repaint that follows.
        if (std::getenv("QV_FIGURES_SPLIT"))
            std::printf("    act %.2f, paint %.2f\n", (acted - start) * 1000.0,
                        (Seconds() - acted) * 1000.0);
    }
    // Median by sorting: with 5 runs index 2 is the third time; with 200 runs index 100 is the
    // upper of the two middle ones.
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Depth-first search of the menu bar: an item with a submenu is searched inside and never compared
// itself, and the first item whose text equals the caption exactly wins.
std::optional<UINT> FindMenuId(HMENU menu, const std::wstring& caption) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (auto id = FindMenuId(sub, caption)) return id;
            continue;
        }
        // Longer menu texts are cut to 127 characters and so never match.
        wchar_t text[128] = {};
        ::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        if (caption == text) return ::GetMenuItemID(menu, i);
    }
    return std::nullopt;
}

}  // namespace

int main() {
    // Registers the common control classes that ICC_BAR_CLASSES covers before the editor window is
    // made.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring file5 = std::wstring(folder) + L"qv-editor-figures-5mb.txt";

    // Stubs stand in for the outside world, so no run waits on the user: chooseOpen always picks
    // the temporary file and the messages go nowhere.
    qv::EditorServices services;
    services.sendBanner = [](qv::Banner) { return qv::ChatResult::Sent; };
    services.endProgram = [] {};
    services.dialogs.chooseOpen = [&file5](HWND) { return std::optional<std::wstring>(file5); };
    services.dialogs.report = [](HWND, const std::wstring&) {};
    services.dialogs.inform = [](HWND, const std::wstring&) {};
    qv::EditorWindow editor(::GetModuleHandleW(nullptr), services);
    editor.Show();
    qv::DoEvents();
    const HWND window = editor.Window();
    const HWND text1 = editor.Text1();
    // Sends the menu item's command just as choosing it would; a caption that is not found sends
    // nothing, and the figure then measures only a repaint.
    auto command = [window](const wchar_t* caption) {
        const auto id = FindMenuId(::GetMenu(window), caption);
        if (id) ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(*id, 0), 0);
    };
    auto set = [&editor](const std::string& art) { editor.Art().ReplaceAll(art); };

    // 1 << 20 is 1 MiB and 5 << 20 is 5 MiB of the same deterministic art.
    const std::string art1 = qv::bench::SyntheticArt(1 << 20);
    const std::string art5 = qv::bench::SyntheticArt(5 << 20);
    std::printf("editor figures (ms, median):\n");

    // prepare restores the 1 MiB art before every run, so each filter always starts from the same
    // text.
    for (const wchar_t* filter : {L"Bubble Top 1", L"Shadow", L"Reverse"}) {
        std::printf("  %-14ls 1 MB: %8.1f\n", filter,
                    MedianMs(
                        window, 5, [&] { set(art1); }, [&] { command(filter); }));
    }
    std::printf("  %-14ls 5 MB: %8.1f\n", L"Shadow",
                MedianMs(
                    window, 3, [&] { set(art5); }, [&] { command(L"Shadow"); }));

    set(art1);
    ::SendMessageW(text1, EM_SETSEL, art1.size() / 2, art1.size() / 2);
    // The caret sits mid-art and nothing resets it, so each of the 51 runs adds one more 'x' to
    // the text.
    std::printf("  keystroke in 1 MB:    %8.2f\n",
                MedianMs(window, 51, nullptr, [&] { ::SendMessageW(text1, WM_CHAR, 'x', 1); }));

    // Each run applies Reverse in prepare, then times 0x1A, the character that Ctrl+Z sends.
    std::printf("  undo of Reverse, 1 MB: %7.1f\n",
                MedianMs(
                    window, 5,
                    [&] {
                        set(art1);
                        command(L"Reverse");
                    },
                    [&] { ::SendMessageW(text1, WM_CHAR, 0x1A, 1); }));

    // Writes the 5 MiB art to the file that chooseOpen returns.
    if (HANDLE out = ::CreateFileW(file5.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        out != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        ::WriteFile(out, art5.data(), static_cast<DWORD>(art5.size()), &written, nullptr);
        ::CloseHandle(out);
    }
    // prepare shrinks the art to one character, so each Open replaces a small art with the 5 MiB
    // file.
    std::printf("  Open of 5 MB:         %8.1f\n",
                MedianMs(
                    window, 3, [&] { set("x"); }, [&] { command(L"Open..."); }));
    ::DeleteFileW(file5.c_str());

    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += "line " + std::to_string(i) + " _/\xAF\xAF\\_\r\n";
    set(lines);
    ::SendMessageW(text1, EM_SETSEL, 0, 0);
    // Key down and key up of Page Down, with 0xC0000001 setting the repeat count to 1 and the
    // release bits; the 200 runs move on from page to page without returning to the top.
    std::printf("  page down, 100,000 lines: %5.2f\n", MedianMs(window, 200, nullptr, [&] {
                    ::SendMessageW(text1, WM_KEYDOWN, VK_NEXT, 1);
                    ::SendMessageW(text1, WM_KEYUP, VK_NEXT, 0xC0000001);
                }));

    return 0;
}
