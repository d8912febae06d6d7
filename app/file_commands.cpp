#include "app/file_commands.h"

#include <commdlg.h>

#include <vector>

#include "app/art_picture.h"
#include "app/file_io.h"
#include "filters/text_encoding.h"
#include "winui/art_codec.h"
#include "winui/text_box.h"

namespace qv {
namespace {

constexpr std::wstring_view kOpenFilter = L"All Files (*.*)|*.*|Text Files (*.txt)|*.txt|";
constexpr std::wstring_view kSaveFilter = L"Text Files (*.txt)|*.txt|";
constexpr std::wstring_view kPictureFilter = L"PNG Pictures (*.png)|*.png|";
constexpr DWORD kPathBuffer = 32768;  // the longest path Windows accepts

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
    const BOOL chosen = save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
    if (!chosen) return std::nullopt;
    return std::wstring(file.data());
}

std::wstring Widen(std::string_view ascii) {
    return WideFromArt(ascii);
}

// Writes a file as Save does, and tells the user when it failed.
void WriteAsSaveDoes(HWND owner, const std::wstring& path, std::string_view bytes,
                     const FileDialogs& dialogs) {
    const FileResult<Written> written = WriteFileAtomically(path, bytes);
    if (!written)
        dialogs.report(owner, L"The art was not saved; the file " + path +
                                  L" was not written.\n\n" + written.Error().Sentence());
}

std::optional<std::wstring> ChooseExport(HWND owner, const FileDialogs& dialogs, ExportKind kind) {
    return dialogs.chooseExport ? dialogs.chooseExport(owner, kind) : dialogs.chooseSave(owner);
}

}  // namespace

std::wstring DialogFilter(std::wstring_view barSeparated) {
    std::wstring filter(barSeparated);
    for (wchar_t& c : filter)
        if (c == L'|') c = L'\0';
    filter.push_back(L'\0');  // c_str() adds the second
    return filter;
}

FileDialogs StandardFileDialogs() {
    FileDialogs dialogs;
    dialogs.chooseOpen = [](HWND owner) { return RunFileDialog(owner, kOpenFilter, false); };
    dialogs.chooseSave = [](HWND owner) { return RunFileDialog(owner, kSaveFilter, true); };
    dialogs.chooseExport = [](HWND owner, ExportKind kind) {
        return RunFileDialog(owner, kind == ExportKind::Picture ? kPictureFilter : kSaveFilter,
                             true);
    };
    dialogs.report = [](HWND owner, const std::wstring& message) {
        ::MessageBoxW(owner, message.c_str(), L"Quillet Vuvod", MB_OK | MB_ICONERROR);
    };
    dialogs.inform = [](HWND owner, const std::wstring& message) {
        ::MessageBoxW(owner, message.c_str(), L"Quillet Vuvod", MB_OK | MB_ICONINFORMATION);
    };
    return dialogs;
}

void OpenArt(HWND owner, const FileDialogs& dialogs,
             const std::function<void(std::string_view art)>& setArt) {
    const std::optional<std::wstring> path = dialogs.chooseOpen(owner);
    if (!path) return;
    const FileResult<std::string> bytes = ReadFileBytes(*path);
    if (!bytes) return;  // unreadable: the art stays as it was
    const ConvertedArt converted = ArtFromFileBytes(*bytes);
    setArt(converted.art);
    if (converted.unmappable > 0) {
        const auto& tell = dialogs.inform ? dialogs.inform : dialogs.report;
        tell(owner, L"The file " + *path + L" holds " + Widen(EncodingName(converted.from)) +
                        L" text, which was converted to Windows-1252.\n\n" +
                        Widen(DescribeUnmappable(converted)));
    }
}

void SaveArt(HWND owner, HWND text1, const FileDialogs& dialogs) {
    const std::optional<std::wstring> path = dialogs.chooseSave(owner);
    if (!path) return;
    std::string bytes = GetBoxText(text1);
    bytes += "\r\n";
    WriteAsSaveDoes(owner, *path, bytes, dialogs);
}

void ExportUtf8Text(HWND owner, std::string_view art, const FileDialogs& dialogs) {
    const std::optional<std::wstring> path = ChooseExport(owner, dialogs, ExportKind::Utf8Text);
    if (!path) return;
    std::string bytes = Utf8FromArt(art);
    bytes += "\r\n";
    WriteAsSaveDoes(owner, *path, bytes, dialogs);
}

void ExportPicture(HWND owner, std::string_view art, const FileDialogs& dialogs) {
    const std::optional<std::wstring> path = ChooseExport(owner, dialogs, ExportKind::Picture);
    if (!path) return;
    const ArtPicture picture = DrawArtPicture(art);
    if (picture.png.empty()) {
        dialogs.report(owner, L"The art was not saved; the file " + *path +
                                  L" was not written.\n\n" + picture.why);
        return;
    }
    WriteAsSaveDoes(owner, *path, picture.png, dialogs);
}

std::string PreviewArtFile(HWND box, const std::wstring& path) {
    const FileResult<std::string> content = ReadFileBytes(path);
    if (!content) {
        SetBoxText(box, {});
        return {};
    }
    const ConvertedArt converted = ArtFromFileBytes(*content);
    SetBoxText(box, converted.art);
    if (converted.unmappable == 0 || converted.first_places.empty()) return {};
    // Short enough for the status bar's last panel.
    const TextPlace first = converted.first_places.front();
    return std::to_string(converted.unmappable) + (converted.unmappable == 1 ? " char" : " chars") +
           " now \"?\" (line " + std::to_string(first.line) + ", col " +
           std::to_string(first.column) + ")";
}

}  // namespace qv
