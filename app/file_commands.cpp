/*
 * Implements the File menu's New, Open... and Save, and the browser's preview, on top of the
 * whole-file reads and writes of file_io and the text-box helpers. Each command asks FileDialogs
 * for a path, so tests can supply their own dialogs and message box. Open and New replace the box
 * text through the undoable path, so Edit's undo brings back the earlier art. Save only ever
 * writes through WriteFileAtomically.
 */
#include "app/file_commands.h"

#include <commdlg.h>

#include <vector>

#include "app/file_io.h"
#include "winui/text_box.h"

namespace qv {
namespace {

// Both lists are in the bar-separated form that DialogFilter converts. Because nFilterIndex is 1,
// Open starts on All Files and Save starts on Text Files.
constexpr std::wstring_view kOpenFilter = L"All Files (*.*)|*.*|Text Files (*.txt)|*.txt|";
constexpr std::wstring_view kSaveFilter = L"Text Files (*.txt)|*.txt|";
constexpr DWORD kPathBuffer = 32768;  // the longest path Windows accepts

// The buffer starts as all NULs, so the dialog offers no initial name. On success, the path is
// read up to its first NUL. A cancel and a failed dialog both come back as nullopt.
std::optional<std::wstring> RunFileDialog(HWND owner, std::wstring_view filterText, bool save) {
    const std::wstring filter = DialogFilter(filterText);
    std::vector<wchar_t> file(kPathBuffer, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = kPathBuffer;
    ofn.lpstrDefExt = nullptr;  // a name typed without an extension is used as typed
    ofn.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | (save ? OFN_OVERWRITEPROMPT : 0);
    // `filter` and `file` are locals that outlive this call, so the pointers stored in ofn stay
    // valid while the dialog runs.
    const BOOL chosen = save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
    if (!chosen) return std::nullopt;
    return std::wstring(file.data());
}

}  // namespace

std::wstring DialogFilter(std::wstring_view barSeparated) {
    std::wstring filter(barSeparated);
    // The bars are replaced in place, so "A|*.a|" becomes "A", NUL, "*.a", NUL.
    for (wchar_t& c : filter)
        if (c == L'|') c = L'\0';
    filter.push_back(L'\0');  // c_str() adds the second
    return filter;
}

FileDialogs StandardFileDialogs() {
    FileDialogs dialogs;
    // The lambdas capture nothing, so a FileDialogs built here holds no state and can be copied
    // freely.
    dialogs.chooseOpen = [](HWND owner) { return RunFileDialog(owner, kOpenFilter, false); };
    dialogs.chooseSave = [](HWND owner) { return RunFileDialog(owner, kSaveFilter, true); };
    dialogs.report = [](HWND owner, const std::wstring& message) {
        ::MessageBoxW(owner, message.c_str(), L"Quillet Vuvod", MB_OK | MB_ICONERROR);
    };
    return dialogs;
}

void NewArt(HWND text1) {
    ReplaceBoxTextUndoable(text1, {});
}

// A cancel returns before any file is touched.
void OpenArt(HWND owner, HWND text1, const FileDialogs& dialogs) {
    const std::optional<std::wstring> path = dialogs.chooseOpen(owner);
    if (!path) return;
    const FileResult<std::string> art = ReadFileBytes(*path);
    if (!art) return;  // unreadable: the art stays as it was
    // The file's bytes go into the box unchanged, with no decoding.
    ReplaceBoxTextUndoable(text1, *art);
}

void SaveArt(HWND owner, HWND text1, const FileDialogs& dialogs) {
    const std::optional<std::wstring> path = dialogs.chooseSave(owner);
    if (!path) return;
    std::string bytes = GetBoxText(text1);
    // Every saved file ends with this line end, so empty art saves as a two-byte file.
    bytes += "\r\n";
    const FileResult<Written> written = WriteFileAtomically(*path, bytes);
    if (!written)
        dialogs.report(owner, L"The art was not saved; the file " + *path +
                                  L" was not written.\n\n" + written.Error().Sentence());
}

void PreviewArtFile(HWND box, const std::wstring& path) {
    const FileResult<std::string> content = ReadFileBytes(path);
    SetBoxText(box, content ? std::string_view(*content) : std::string_view());
}

}  // namespace qv
