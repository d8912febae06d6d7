#include "app/recovery/recover_dialog.h"

#include <array>

#include "winui/art_codec.h"
#include "winui/controls.h"
#include "winui/modal_loop.h"
#include "winui/window_base.h"

namespace qv {
namespace {

constexpr ControlSpec kControls[] = {
    {L"STATIC", 0, 0, {12, 10, 520, 28}, -1, "Unsaved art kept from earlier runs, newest first:"},
    {L"LISTBOX",
     WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT,
     0,
     {12, 32, 532, 212},
     kRecoverList},
    {L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, 0, {356, 224, 436, 250}, IDOK, "Recover"},
    {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, {452, 224, 532, 250}, IDCANCEL, "Cancel"},
};

// "123 bytes", "12.3 KB", "5.0 MB"
std::wstring SizeText(std::uint64_t bytes) {
    if (bytes < 1024) return std::to_wstring(bytes) + (bytes == 1 ? L" byte" : L" bytes");
    const bool mega = bytes >= (std::uint64_t{1} << 20);
    const std::uint64_t tenths = bytes * 10 / (mega ? (std::uint64_t{1} << 20) : 1024);
    return std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10) +
           (mega ? L" MB" : L" KB");
}

class RecoverDialog final : public WindowBase<RecoverDialog> {
public:
    RecoverDialog(HINSTANCE instance, HWND owner, std::span<const KeptCopy> copies)
        : owner_(owner) {
        RECT frame{0, 0, 550, 264 + ::GetSystemMetrics(SM_CYCAPTION)};
        RECT around{};
        if (owner && ::GetWindowRect(owner, &around))
            ::OffsetRect(&frame, around.left + 20, around.top + 40);
        if (!Create(instance, {L"QuilletRecoverDialog", nullptr, ::GetSysColorBrush(COLOR_BTNFACE)},
                    {kRecoverDialogTitle, WS_POPUP | WS_CAPTION | WS_SYSMENU,
                     WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, frame}))
            return;
        if (owner)
            ::SetWindowLongPtrW(Window(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
        const auto font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        if (!CreateControls(Window(), kControls, font)) return;
        SetChildrenFont(Window(), font);
        list_ = ::GetDlgItem(Window(), kRecoverList);
        // Columns: time, file name, first line, size (in dialog units).
        std::array<int, 3> stops{76, 150, 250};
        ::SendMessageW(list_, LB_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
        for (const KeptCopy& copy : copies) {
            const std::wstring line = KeptCopyLine(copy);
            ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
        ::SendMessageW(list_, LB_SETCURSEL, 0, 0);
        ready_ = true;
    }

    ~RecoverDialog() { DestroyWindowNow(); }

    std::optional<std::size_t> Run() {
        if (!ready_) return std::nullopt;
        const std::optional<int> quit =
            RunModalLoop(Window(), owner_, list_, [this] { return done_; });
        DestroyWindowNow();
        if (quit) ::PostQuitMessage(*quit);
        return result_;
    }

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_COMMAND:
                if (LOWORD(wParam) == IDOK ||
                    (LOWORD(wParam) == kRecoverList && HIWORD(wParam) == LBN_DBLCLK)) {
                    const LRESULT chosen = ::SendMessageW(list_, LB_GETCURSEL, 0, 0);
                    if (chosen != LB_ERR) {
                        result_ = static_cast<std::size_t>(chosen);
                        done_ = true;
                    }
                    return 0;
                }
                if (LOWORD(wParam) == IDCANCEL) {
                    done_ = true;
                    return 0;
                }
                break;
            case WM_CLOSE:
                done_ = true;
                return 0;
            default:
                break;
        }
        return DefaultHandling(message, wParam, lParam);
    }

    HWND owner_;
    HWND list_ = nullptr;
    bool ready_ = false;
    bool done_ = false;
    std::optional<std::size_t> result_;
};

}  // namespace

std::wstring KeptCopyLine(const KeptCopy& copy) {
    const RecoverySummary& s = copy.summary;
    std::wstring name = WideFromUtf8(s.fileName);
    if (const std::size_t slash = name.find_last_of(L"\\/"); slash != std::wstring::npos)
        name.erase(0, slash + 1);
    if (name.empty()) name = L"(never saved)";
    return WideFromUtf8(CopyTimeText(s.time)) + L"\t" + name + L"\t" + WideFromArt(s.firstLine) +
           L"\t" + SizeText(s.artBytes);
}

std::optional<std::size_t> ChooseKeptCopy(HINSTANCE instance, HWND owner,
                                          std::span<const KeptCopy> copies) {
    RecoverDialog dialog(instance, owner, copies);
    return dialog.Run();
}

}  // namespace qv
