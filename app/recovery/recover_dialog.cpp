/*
 * Shows the kept recovery copies in a modal list and returns the one the user picks.
 * ChooseKeptCopy builds a RecoverDialog, whose constructor opens the window from kControls.
 * FillChildren then adds one tab-separated KeptCopyLine per copy, in the span's order, and selects
 * the first line. OnCommand ends the dialog with the selected line's index, so the index is also
 * the copy's position in `copies`. The dialog keeps only a view of the span, so the caller's
 * vector must outlive Run.
 */
#include "app/recovery/recover_dialog.h"

#include <array>

#include "winui/art_codec.h"
#include "winui/controls.h"
#include "winui/modal_dialog.h"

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
    // Tenths are truncated, not rounded: 1536 bytes gives 15360 / 1024 = 15, "1.5 KB", and 1535
    // bytes gives 14, "1.4 KB".
    const std::uint64_t tenths = bytes * 10 / (mega ? (std::uint64_t{1} << 20) : 1024);
    return std::to_wstring(tenths / 10) + L"." + std::to_wstring(tenths % 10) +
           (mega ? L" MB" : L" KB");
}

class RecoverDialog final : public ModalDialog<RecoverDialog, std::size_t> {
public:
    RecoverDialog(HINSTANCE instance, HWND owner, std::span<const KeptCopy> copies)
        : ModalDialog(owner), copies_(copies) {
        Open(instance,
             {L"QuilletRecoverDialog", kRecoverDialogTitle, {550, 264}, {20, 40}, kControls});
    }

private:
    void FillChildren() override {
        const HWND list = ::GetDlgItem(Window(), kRecoverList);
        // Columns: time, file name, first line, size (in dialog units).
        std::array<int, 3> stops{76, 150, 250};
        ::SendMessageW(list, LB_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
        for (const KeptCopy& copy : copies_) {
            const std::wstring line = KeptCopyLine(copy);
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
        ::SendMessageW(list, LB_SETCURSEL, 0, 0);
    }

    HWND FirstFocus() override { return ::GetDlgItem(Window(), kRecoverList); }

    // Recover, Enter or a double click: the copy selected.
    bool OnCommand(int id, int code) override {
        // Any other command, such as a single click in the list, is left to the base dialog by
        // returning false.
        if (id != IDOK && !(id == kRecoverList && code == LBN_DBLCLK)) return false;
        const LRESULT chosen = ::SendDlgItemMessageW(Window(), kRecoverList, LB_GETCURSEL, 0, 0);
        // With an empty list LB_GETCURSEL gives LB_ERR, so the dialog stays open, though the
        // command still counts as handled.
        if (chosen != LB_ERR) Finish(static_cast<std::size_t>(chosen));
        return true;
    }

    std::span<const KeptCopy> copies_;
};

}  // namespace

std::wstring KeptCopyLine(const KeptCopy& copy) {
    const RecoverySummary& s = copy.summary;
    std::wstring name = WideFromUtf8(s.fileName);
    // Only the part after the last backslash or slash is kept: "C:\art\house.txt" shows as
    // "house.txt".
    if (const std::size_t slash = name.find_last_of(L"\\/"); slash != std::wstring::npos)
        name.erase(0, slash + 1);
    if (name.empty()) name = L"(never saved)";
    return WideFromUtf8(CopyTimeText(s.time)) + L"\t" + name + L"\t" + WideFromArt(s.firstLine) +
           L"\t" + SizeText(s.artBytes);
}

std::optional<std::size_t> ChooseKeptCopy(HINSTANCE instance, HWND owner,
                                          std::span<const KeptCopy> copies) {
    return RecoverDialog(instance, owner, copies).Run();
}

}  // namespace qv
