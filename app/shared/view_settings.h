// The View menu's choice, remembered for the next run in the user's
// settings file %APPDATA%\Quillet Vuvod\view.txt: one "font=chat" or
// "font=fixed" line.
#pragma once

#include <string>
#include <string_view>

#include "app/shared/window_look.h"
#include "winui/file_io.h"

namespace qv {

// The file's text for the choice, and the choice read back from it; a file
// without a known choice gives the chat font.
std::string FormatViewSettings(ArtFont font);
ArtFont ParseViewSettings(std::string_view text);

// The remembered choice, or the chat font when there is none.
ArtFont LoadViewSettings();
// Writes the choice (creating the folder), as WriteSettingsFile writes.
[[nodiscard]] FileResult<Written> SaveViewSettings(ArtFont font);

}  // namespace qv
