#include "app/shared/file_commands.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/shared/art_picture.h"
#include "filters/text_encoding.h"
#include "winui/art_codec.h"
#include "winui/file_io.h"
#include "winui/text_box.h"

namespace qv {
namespace {

constexpr std::wstring_view kOpenFilter = L"All Files (*.*)|*.*|Text Files (*.txt)|*.txt|";
constexpr std::wstring_view kSaveFilter = L"Text Files (*.txt)|*.txt|";
constexpr std::wstring_view kPictureFilter = L"PNG Pictures (*.png)|*.png|";
constexpr DWORD kPathBuffer = 32768;  // the longest path Windows accepts

// `defaultExtension` (no dot): added, as Windows' dialogs add it, to a name
// typed without an extension (the chosen filter's extension where it names
// one); a name with its own extension keeps it. Null: names are used as
// typed.
std::optional<std::wstring> RunFileDialog(HWND owner, std::wstring_view filterText, bool save,
                                          const wchar_t* defaultExtension = nullptr,
                                          const std::wstring& suggested = {}) {
    const std::wstring filter = DialogFilter(filterText);
    std::vector<wchar_t> file(kPathBuffer, L'\0');
    // The dialog opens in the suggested file's folder with its name filled in.
    if (suggested.size() < kPathBuffer) std::copy(suggested.begin(), suggested.end(), file.begin());
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = kPathBuffer;
    ofn.lpstrDefExt = defaultExtension;
    ofn.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | (save ? OFN_OVERWRITEPROMPT : 0);
    const BOOL chosen = save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
    if (!chosen) return std::nullopt;
    return std::wstring(file.data());
}

constexpr std::string_view kNotAPlainFile =
    "it is not a plain file but a device, a pipe or a folder";
constexpr std::string_view kNoNulInArt =
    "the art cannot hold NUL bytes without cutting its text there";

// An ASCII text as a wide one.
std::wstring Widen(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// "256 KB", "50.3 MB": a size in binary units, whole or with one decimal.
std::string SizeText(std::uint64_t bytes) {
    const bool mega = bytes >= (std::uint64_t{1} << 20);
    const int shift = mega ? 20 : 10;
    const std::uint64_t tenths = (bytes * 10 + (std::uint64_t{1} << (shift - 1))) >> shift;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        text += '.';
        text += static_cast<char>('0' + tenths % 10);
    }
    text += mega ? " MB" : " KB";
    return text;
}

// "it holds 4 NUL bytes (the first is byte 3, on line 1)".
std::string NulBytesPhrase(const NulBytes& nul) {
    const std::string where = "byte " + std::to_string(nul.firstOffset + 1) + ", on line " +
                              std::to_string(nul.firstLine);
    if (nul.count == 1) return "it holds a NUL byte (" + where + ")";
    return "it holds " + std::to_string(nul.count) + " NUL bytes (the first is " + where + ")";
}

// The art as a text file: the art, then CR LF unless it already ends with a
// line end (CR LF, or a lone LF or CR, as a file from elsewhere may have),
// so that saving what was opened gives the file back unchanged.
void EndWithLineEnd(std::string& text) {
    if (text.empty() || (text.back() != '\n' && text.back() != '\r')) text += "\r\n";
}

// Writes a file as Save does, and tells the user when it failed; false then.
bool WriteAsSaveDoes(HWND owner, const std::wstring& path, std::string_view bytes,
                     const FileDialogs& dialogs) {
    const FileResult<Written> written = WriteFileSafely(path, bytes);
    if (written) return true;
    const FileError& error = written.Error();
    dialogs.report(
        owner,
        (error.targetChanged ? L"The art was not saved whole; the file " + path +
                                   L" was written in place and may now hold only part of it."
                             : L"The art was not saved; the file " + path + L" was not written.") +
            L"\n\n" + error.Sentence());
    return false;
}

std::optional<std::wstring> ChooseExport(HWND owner, const FileDialogs& dialogs, ExportKind kind) {
    return dialogs.chooseExport ? dialogs.chooseExport(owner, kind)
                                : dialogs.chooseSave(owner, std::wstring());
}

// `2 chars now "?" (line 1, col 3)`: short enough for the status bar.
std::string ShortUnmappable(const ConvertedArt& converted) {
    if (converted.unmappable == 0 || converted.firstPlaces.empty()) return {};
    const TextPlace first = converted.firstPlaces.front();
    return std::to_string(converted.unmappable) + (converted.unmappable == 1 ? " char" : " chars") +
           " now \"?\" (line " + std::to_string(first.line) + ", col " +
           std::to_string(first.column) + ")";
}

// The file's bytes to keep one undo away from their conversion: none when
// nothing was converted, or when they hold NUL bytes, which the art cannot.
std::string BytesAsRead(const ConvertedArt& converted, std::string&& bytes) {
    if (converted.from == SourceEncoding::Windows1252) return {};
    if (std::memchr(bytes.data(), '\0', bytes.size())) return {};
    return std::move(bytes);
}

// The status bar's words for a converted file: where characters became
// '?', or else what it was read as, e.g. "read as UTF-8; Ctrl+Z: raw bytes".
std::string LoadedBrief(const ConvertedArt& converted, bool rawKept) {
    if (converted.unmappable > 0) return ShortUnmappable(converted);
    std::string brief;
    switch (converted.from) {
        case SourceEncoding::Windows1252:
            return {};
        case SourceEncoding::Utf8:
            brief = "read as UTF-8";
            break;
        case SourceEncoding::Utf8WithBom:
            brief = "read as UTF-8 (BOM)";
            break;
        case SourceEncoding::Utf16LittleEndian:
        case SourceEncoding::Utf16BigEndian:
            brief = "read as UTF-16";
            break;
    }
    if (rawKept) brief += "; Ctrl+Z: raw bytes";
    return brief;
}

// A preview that says why it shows no file.
FilePreview NoticeInPlace(std::string text) {
    FilePreview preview;
    preview.kind = FilePreview::Kind::Notice;
    preview.text = std::move(text);
    return preview;
}

}  // namespace

std::optional<std::wstring> ChooseFileToOpen(HWND owner, std::wstring_view filterText) {
    return RunFileDialog(owner, filterText, false);
}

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
    dialogs.chooseSave = [](HWND owner, const std::wstring& suggested) {
        return RunFileDialog(owner, kSaveFilter, true, L"txt", suggested);
    };
    dialogs.chooseExport = [](HWND owner, ExportKind kind) {
        const bool picture = kind == ExportKind::Picture;
        return RunFileDialog(owner, picture ? kPictureFilter : kSaveFilter, true,
                             picture ? L"png" : L"txt");
    };
    dialogs.report = [](HWND owner, const std::wstring& message) {
        ::MessageBoxW(owner, message.c_str(), L"Quillet Vuvod", MB_OK | MB_ICONERROR);
    };
    dialogs.inform = [](HWND owner, const std::wstring& message) {
        ::MessageBoxW(owner, message.c_str(), L"Quillet Vuvod", MB_OK | MB_ICONINFORMATION);
    };
    return dialogs;
}

Result<FileArt, std::wstring> ReadArtFile(const std::wstring& path) {
    const std::wstring notOpened = L"The file " + path + L" was not opened: ";
    FileResult<std::string> read = ReadFileBytes(path);
    if (!read) {
        switch (read.Error().code) {
            case ERROR_BAD_FILE_TYPE:
                return notOpened + Widen(kNotAPlainFile) + L".";
            case ERROR_FILE_TOO_LARGE:
                return notOpened + L"it is larger than the " + Widen(SizeText(kMostArtFileBytes)) +
                       L" an art file may have.";
            default:
                return std::wstring();  // unreadable: nothing to say
        }
    }
    ConvertedArt converted = ArtFromFileBytes(*read);
    std::string asRead = BytesAsRead(converted, std::move(*read));
    *read = std::string();
    if (converted.nul.count > 0)
        return notOpened + Widen(NulBytesPhrase(converted.nul)) + L", and " + Widen(kNoNulInArt) +
               L".";
    std::wstring told;
    if (converted.unmappable > 0) {
        told = L"The file " + path + L" holds " + Widen(EncodingName(converted.from)) +
               L" text, which was converted to Windows-1252.\n\n" +
               Widen(DescribeUnmappable(converted));
        if (!asRead.empty()) told += L"\n\nCtrl+Z gives the file's bytes as they are.";
    }
    std::string brief = LoadedBrief(converted, !asRead.empty());
    return FileArt{std::move(converted.art), std::move(told), std::move(brief), std::move(asRead)};
}

FilePreview PreviewFile(const std::wstring& path) {
    FileResult<FileStart> read = ReadFileStart(path, kMostPreviewBytes);
    if (!read) {
        if (read.Error().code == ERROR_BAD_FILE_TYPE)
            return NoticeInPlace("This file is not shown: " + std::string(kNotAPlainFile) + ".");
        return {};  // unreadable: an empty preview
    }
    ConvertedArt converted = ArtFromFileBytes(read->bytes, !read->whole);
    if (converted.nul.count > 0)
        return NoticeInPlace(
            "This file is not shown: " +
            (read->whole ? std::string()
                         : "within its first " + SizeText(kMostPreviewBytes) + ", ") +
            NulBytesPhrase(converted.nul) + ", and " + std::string(kNoNulInArt) + ".");
    std::string told = ShortUnmappable(converted);
    if (read->whole) {
        std::string asRead = BytesAsRead(converted, std::move((*read).bytes));
        std::string loaded = LoadedBrief(converted, !asRead.empty());
        return {FilePreview::Kind::Whole, std::move(converted.art), std::move(told),
                std::move(asRead), std::move(loaded)};
    }
    std::string text = std::move(converted.art);
    text += "\r\n\r\n[Only the first " + SizeText(kMostPreviewBytes) + " of this file's " +
            SizeText(read->fileBytes) + " are shown. \"load in shop\" takes the whole file.]";
    FilePreview part;
    part.kind = FilePreview::Kind::Part;
    part.text = std::move(text);
    part.converted = std::move(told);
    return part;
}

void OpenArt(HWND owner, const FileDialogs& dialogs,
             const std::function<void(const FileArt& file)>& setArt) {
    const std::optional<std::wstring> path = dialogs.chooseOpen(owner);
    if (!path) return;
    const Result<FileArt, std::wstring> file = ReadArtFile(*path);
    if (!file) {
        // Unreadable: the art stays as it was, silently. Not art: the user is told.
        if (!file.Error().empty()) dialogs.report(owner, file.Error());
        return;
    }
    setArt(*file);
    if (!file->converted.empty())
        (dialogs.inform ? dialogs.inform : dialogs.report)(owner, file->converted);
}

std::optional<SavedArt> SaveArt(HWND owner, std::string_view art, const std::wstring& suggested,
                                const FileDialogs& dialogs) {
    std::optional<std::wstring> path = dialogs.chooseSave(owner, suggested);
    if (!path) return std::nullopt;
    std::string bytes;
    bytes.reserve(art.size() + 2);
    bytes.append(art);
    EndWithLineEnd(bytes);
    if (!WriteAsSaveDoes(owner, *path, bytes, dialogs)) return std::nullopt;
    return SavedArt{std::move(*path), bytes.size()};
}

std::string SavedPanelText(const SavedArt& saved) {
    const std::size_t slash = saved.path.find_last_of(L"\\/");
    const std::wstring_view path(saved.path);
    const std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    std::string text = "saved " + ArtFromWide(name) + " (" + std::to_string(saved.bytes) +
                       (saved.bytes == 1 ? " byte)" : " bytes)");
    if (slash != std::wstring_view::npos)
        text += " in " + ArtFromWide(path.substr(
                             0, slash == 0 || path[slash - 1] == L':' ? slash + 1 : slash));
    return text;
}

void ExportUtf8Text(HWND owner, std::string_view art, const FileDialogs& dialogs) {
    const std::optional<std::wstring> path = ChooseExport(owner, dialogs, ExportKind::Utf8Text);
    if (!path) return;
    std::string bytes = Utf8FromArt(art);
    EndWithLineEnd(bytes);
    (void)WriteAsSaveDoes(owner, *path, bytes, dialogs);  // the user has been told
}

void ExportPicture(HWND owner, std::string_view art, ArtFont kind, const FileDialogs& dialogs) {
    const std::optional<std::wstring> path = ChooseExport(owner, dialogs, ExportKind::Picture);
    if (!path) return;
    const Result<ArtPicture, std::wstring> picture = DrawArtPicture(art, kind);
    if (!picture) {
        dialogs.report(owner, L"The art was not saved; the file " + *path +
                                  L" was not written.\n\n" + picture.Error());
        return;
    }
    (void)WriteAsSaveDoes(owner, *path, picture->png, dialogs);  // the user has been told
}

FilePreview PreviewArtFile(HWND box, const std::wstring& path) {
    FilePreview preview = PreviewFile(path);
    SetBoxText(box, preview.text);
    preview.text = std::string();
    return preview;
}

}  // namespace qv
