// Edit, "Big Text...": text in large letters built from characters, in a
// FIGlet font. The dialog offers the built-in fonts, the .flf files of
// %APPDATA%\Quillet Vuvod\fonts\ and any file chosen with "Font File...",
// the four layouts (the font's own, kerning, full width, smushing) and a
// preview in the art's font that follows every keystroke; each font is read
// once, when it is first chosen. A font file that cannot be read or breaks
// the format is reported with its name and the line at fault, and the
// choice goes back to the font before it.
//
//   const std::optional<std::string> rows = AskBigText(instance, owner, ask);
//   if (rows && !rows->empty()) art.StampText(*rows);
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "app/shared/window_look.h"

namespace qv {

inline constexpr wchar_t kBigTextDialogClass[] = L"QuilletBigTextDialog";
inline constexpr wchar_t kBigTextDialogTitle[] = L"Big Text";

// The dialog's children, for GetDlgItem.
enum BigTextControl : int {
    kBigTextField = 100,
    kBigTextFontList,
    kBigTextFontFileButton,
    kBigTextLayoutField,
    kBigTextNote,
    kBigTextPreview,
    kBigTextLicenceButton,
};

struct BigTextAsk {
    ArtFont artFont = ArtFont::Chat;  // the preview's; in the chat font a note says why to switch
    // "Font File...": the file chosen, or nullopt when the user cancelled;
    // when not set, the common open dialog asks.
    std::function<std::optional<std::wstring>(HWND owner)> chooseFontFile;
    // Tells the user a font could not be used.
    std::function<void(HWND owner, const std::wstring& message)> report;
};

// The big text as rows joined by CR LF (hard blanks as spaces, each row as
// wide as the font lays it out), or nullopt when the user cancelled.
std::optional<std::string> AskBigText(HINSTANCE instance, HWND owner, const BigTextAsk& ask);

}  // namespace qv
