// The file commands: the File menu's New, Open... and Save, and the
// browser's preview. Each reads or writes the art of a text box as plain
// files, byte for byte.
//
// Who hears of a failure: Save tells the user (the art would otherwise seem
// safe when it is not). Open and the preview stay quiet: a file that cannot
// be read leaves the art as it was (Open) or shows an empty preview, and the
// user simply picks another file.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace qv {

// How the file commands ask the user: the open and save dialogs and the
// message box for a failed save. The program uses StandardFileDialogs();
// tests put in their own.
struct FileDialogs {
    // The chosen file, or nullopt when the user cancelled.
    std::function<std::optional<std::wstring>(HWND owner)> chooseOpen;
    std::function<std::optional<std::wstring>(HWND owner)> chooseSave;
    // Tells the user something went wrong.
    std::function<void(HWND owner, const std::wstring& message)> report;
};

// The common open/save dialogs and a message box.
FileDialogs StandardFileDialogs();

// Turns a "Description|pattern|...|" list into the dialogs' form: every
// '|' becomes a NUL, and the list ends with two NULs.
std::wstring DialogFilter(std::wstring_view barSeparated);

// New: empties the art (undoable).
void NewArt(HWND text1);

// Open...: replaces the art by the chosen file's bytes (undoable). A file
// that cannot be read leaves the art as it was.
void OpenArt(HWND owner, HWND text1, const FileDialogs& dialogs);

// Save: writes the art and one CR LF to the chosen file, replacing it
// whole; on failure the file is left as it was and the user is told why.
void SaveArt(HWND owner, HWND text1, const FileDialogs& dialogs);

// The browser's preview: sets the whole text of `box` to the bytes of the
// file at `path`; a file that cannot be read empties the box.
void PreviewArtFile(HWND box, const std::wstring& path);

}  // namespace qv
