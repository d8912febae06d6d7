// The file commands: the File menu's Open..., Save and the two exports, and
// the browser's preview. Art files are read as Windows-1252, or as UTF-8 or
// UTF-16 when they are recognised as such (filters/text_encoding.h), and
// saved as Windows-1252, byte for byte.
//
// A file is converted only when it decodes cleanly (with a byte-order mark,
// or as UTF-8 throughout), and never without a word: the status bar says it
// was read as UTF-8 (or UTF-16), and the file's bytes as they are stay one
// Ctrl+Z away (`asRead`), so a Windows-1252 art that merely looks like
// UTF-8 is never changed behind the user's back.
//
// Who hears of a failure: Save tells the user (the art would otherwise seem
// safe when it is not). Open and the preview stay quiet about a file that
// cannot be read: it leaves the art as it was (Open) or shows an empty
// preview, and the user simply picks another file. A file that can be read
// but cannot be art (NUL bytes, too large, a device) is never shown cut:
// Open says why, and the preview shows why in place of the text.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/shared/window_look.h"
#include "base/result.h"

namespace qv {

// How the file commands ask the user: the open and save dialogs and the
// message box for a failed save. The program uses StandardFileDialogs();
// tests put in their own.
enum class ExportKind { Utf8Text, Picture };

struct FileDialogs {
    // The chosen file, or nullopt when the user cancelled.
    std::function<std::optional<std::wstring>(HWND owner)> chooseOpen;
    // `suggested`: the file the art came from or went to last, or empty.
    std::function<std::optional<std::wstring>(HWND owner, const std::wstring& suggested)>
        chooseSave;
    // The file to export to; when not set, chooseSave asks.
    std::function<std::optional<std::wstring>(HWND owner, ExportKind kind)> chooseExport;
    // Tells the user something went wrong.
    std::function<void(HWND owner, const std::wstring& message)> report;
    // Tells the user something worth knowing; when not set, report tells.
    std::function<void(HWND owner, const std::wstring& message)> inform;
};

// The common open/save dialogs and a message box.
FileDialogs StandardFileDialogs();

// Turns a "Description|pattern|...|" list into the dialogs' form: every
// '|' becomes a NUL, and the list ends with two NULs.
std::wstring DialogFilter(std::wstring_view barSeparated);

// The common open dialog over the files `filterText` ("Description|pattern|")
// lists: the file chosen, or nothing when the user cancelled.
std::optional<std::wstring> ChooseFileToOpen(HWND owner, std::wstring_view filterText);

// The art in the file at `path`, read whole, recognised (Windows-1252,
// UTF-8 or UTF-16) and checked; or why it cannot be art, in a sentence for
// the user that names the file: a file holding NUL bytes, larger than an art
// file may be, or not a plain file. An empty sentence: the file could not be
// read, which is not worth a word.
struct FileArt {
    std::string art;
    // When characters had no Windows-1252 form and became '?': a sentence
    // for the user that names the file, says how many and where; and the
    // same in a few words for the status bar (as FilePreview::converted).
    std::wstring converted;
    std::string convertedBrief;
    // When `art` is a conversion of the file's bytes: those bytes, which the
    // art takes first, so that one undo gives them back (empty when the
    // bytes hold NUL bytes, as UTF-16 does, which the art cannot).
    std::string asRead;
};
Result<FileArt, std::wstring> ReadArtFile(const std::wstring& path);

// What the art browser's preview shows for a file: the whole file, its
// first kMostPreviewBytes followed by a note that says so, or a notice in
// place of a file that cannot be shown (a file that cannot be read shows
// as empty). Windows-1252 text, converted as ReadArtFile converts.
inline constexpr std::size_t kMostPreviewBytes = std::size_t{256} << 10;
struct FilePreview {
    enum class Kind { Whole, Part, Notice };
    Kind kind = Kind::Whole;
    std::string text;
    // A few words for the status bar when characters had no Windows-1252
    // form, such as `2 chars now "?" (line 1, col 3)`; else empty.
    std::string converted;
    // When the whole file was converted: its bytes as they are (as in
    // FileArt::asRead) and the status bar's words once it is loaded.
    std::string asRead;
    std::string loadedBrief;
};
FilePreview PreviewFile(const std::wstring& path);

// Open...: gives `setArt` the chosen file as ReadArtFile reads it. A file that cannot be read
// leaves the art as it was; one that cannot be art leaves it too, and the user is told why. When
// characters had no Windows-1252 form, the user is told how many and where.
void OpenArt(HWND owner, const FileDialogs& dialogs,
             const std::function<void(const FileArt& file)>& setArt);

// Save: writes the art to the chosen file, followed by one CR LF unless the
// art already ends with a line end, replacing the file whole, and returns
// the file and the bytes written; on failure the file is left as it was (or,
// written in place, said to be incomplete), the user is told why, and the
// result is nullopt, as it is when the user cancels. The dialog starts at
// `suggested` (the art's file, or empty); a name typed there without an
// extension gets ".txt".
struct SavedArt {
    std::wstring path;
    std::size_t bytes = 0;
};
[[nodiscard]] std::optional<SavedArt> SaveArt(HWND owner, std::string_view art,
                                              const std::wstring& suggested,
                                              const FileDialogs& dialogs);
// The status bar's word after a save, the file's name and size first (a
// long folder is what a narrow panel cuts):
// "saved house.txt (1234 bytes) in C:\art".
std::string SavedPanelText(const SavedArt& saved);

// Export UTF-8 Text...: writes the art as UTF-8 and its line end, as Save
// does, through the same replacement and with the same failure message.
void ExportUtf8Text(HWND owner, std::string_view art, const FileDialogs& dialogs);

// Export Picture...: writes a PNG picture of the art in the font `kind`
// (art_picture.h), as Save writes.
void ExportPicture(HWND owner, std::string_view art, ArtFont kind, const FileDialogs& dialogs);

// The browser's preview: sets the whole text of `box` to PreviewFile(path)
// and returns what it shows (its text left out).
FilePreview PreviewArtFile(HWND box, const std::wstring& path);

}  // namespace qv
