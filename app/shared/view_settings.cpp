/*
 * Turns the view settings into CR LF-ended name=value lines and back, and loads or saves them as
 * the settings file view.txt. Parsing starts from the defaults and applies each recognised line in
 * order, so a later line for a name wins.
 */
#include "app/shared/view_settings.h"

#include "settings/settings_text.h"
#include "winui/settings_file.h"

namespace qv {
namespace {

constexpr wchar_t kViewSettingsName[] = L"view.txt";

}  // namespace

std::string FormatViewSettings(const ViewSettings& settings) {
    std::string text =
        std::string("font=") + (settings.font == ArtFont::Fixed ? "fixed" : "chat") + "\r\n";
    // Lines are written only when they differ from the defaults, so a file of defaults holds just
    // the font line.
    if (settings.typeOver) text += "typeover=on\r\n";
    if (settings.transparentSpaces) text += "transparent-spaces=on\r\n";
    if (settings.zoom != kNoZoom) text += "zoom=" + std::to_string(settings.zoom) + "\r\n";
    return text;
}

ViewSettings ParseViewSettings(std::string_view text) {
    ViewSettings settings;
    for (const auto& [name, value] : SettingsOf(text)) {
        if (name == "font" && value == "fixed") settings.font = ArtFont::Fixed;
        if (name == "font" && value == "chat") settings.font = ArtFont::Chat;
        if (name == "typeover" && value == "on") settings.typeOver = true;
        if (name == "typeover" && value == "off") settings.typeOver = false;
        if (name == "transparent-spaces" && value == "on") settings.transparentSpaces = true;
        if (name == "transparent-spaces" && value == "off") settings.transparentSpaces = false;
        // A zoom value that ZoomFromText rejects sets kNoZoom, undoing any earlier zoom line.
        if (name == "zoom") settings.zoom = ZoomFromText(value).value_or(kNoZoom);
    }
    return settings;
}

ViewSettings LoadViewSettings() {
    const FileResult<std::string> text = ReadSettingsFile(kViewSettingsName);
    // Any read failure, a missing file included, gives the defaults.
    return text ? ParseViewSettings(*text) : ViewSettings{};
}

FileResult<Written> SaveViewSettings(const ViewSettings& settings) {
    return WriteSettingsFile(kViewSettingsName, FormatViewSettings(settings));
}

}  // namespace qv
