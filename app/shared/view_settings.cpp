#include "app/shared/view_settings.h"

#include "winui/settings_file.h"

namespace qv {
namespace {

constexpr wchar_t kViewSettingsName[] = L"view.txt";

}  // namespace

std::string FormatViewSettings(const ViewSettings& settings) {
    std::string text =
        std::string("font=") + (settings.font == ArtFont::Fixed ? "fixed" : "chat") + "\r\n";
    if (settings.typeOver) text += "typeover=on\r\n";
    if (settings.transparentSpaces) text += "transparent-spaces=on\r\n";
    if (settings.zoom != kNoZoom) text += "zoom=" + std::to_string(settings.zoom) + "\r\n";
    return text;
}

ViewSettings ParseViewSettings(std::string_view text) {
    ViewSettings settings;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line == "font=fixed") settings.font = ArtFont::Fixed;
        if (line == "font=chat") settings.font = ArtFont::Chat;
        if (line == "typeover=on") settings.typeOver = true;
        if (line == "typeover=off") settings.typeOver = false;
        if (line == "transparent-spaces=on") settings.transparentSpaces = true;
        if (line == "transparent-spaces=off") settings.transparentSpaces = false;
        if (line.starts_with("zoom="))
            settings.zoom = ZoomFromText(line.substr(5)).value_or(kNoZoom);
    }
    return settings;
}

ViewSettings LoadViewSettings() {
    const FileResult<std::string> text = ReadSettingsFile(kViewSettingsName);
    return text ? ParseViewSettings(*text) : ViewSettings{};
}

FileResult<Written> SaveViewSettings(const ViewSettings& settings) {
    return WriteSettingsFile(kViewSettingsName, FormatViewSettings(settings));
}

}  // namespace qv
