// The view's settings, remembered for the next run in the user's settings
// file %APPDATA%\Quillet Vuvod\view.txt: a "font=chat" or "font=fixed" line
// for the View menu's choice, and the Edit menu's "typeover=on" and
// "transparent-spaces=on" lines, written only when they are on, and a
// "zoom=150" line (percent, a step of kZoomSteps) while the art is zoomed.
#pragma once

#include <string>
#include <string_view>

#include "app/shared/window_look.h"
#include "artview/art_view.h"  // the zoom's steps (kZoomSteps)
#include "winui/file_io.h"

namespace qv {

struct ViewSettings {
    ArtFont font = ArtFont::Chat;
    bool typeOver = false;           // typed characters replace those under the caret
    bool transparentSpaces = false;  // a stamped block's spaces let the art show through
    int zoom = kNoZoom;              // the art view's zoom, in percent

    friend bool operator==(const ViewSettings&, const ViewSettings&) = default;
};

// The file's text for the settings, and the settings read back from it; a
// file without a known line leaves that setting as it is by default, and so
// does a zoom that is not a step.
std::string FormatViewSettings(const ViewSettings& settings);
ViewSettings ParseViewSettings(std::string_view text);

// The remembered settings, or the defaults when there are none.
ViewSettings LoadViewSettings();
// Writes the settings (creating the folder), as WriteSettingsFile writes.
[[nodiscard]] FileResult<Written> SaveViewSettings(const ViewSettings& settings);

}  // namespace qv
