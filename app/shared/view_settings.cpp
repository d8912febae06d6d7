#include "app/shared/view_settings.h"

#include "winui/settings_file.h"

namespace qv {
namespace {

constexpr wchar_t kViewSettingsName[] = L"view.txt";

}  // namespace

std::string FormatViewSettings(ArtFont font) {
    return std::string("font=") + (font == ArtFont::Fixed ? "fixed" : "chat") + "\r\n";
}

ArtFont ParseViewSettings(std::string_view text) {
    ArtFont font = ArtFont::Chat;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line == "font=fixed") font = ArtFont::Fixed;
        if (line == "font=chat") font = ArtFont::Chat;
    }
    return font;
}

ArtFont LoadViewSettings() {
    const FileResult<std::string> text = ReadSettingsFile(kViewSettingsName);
    return text ? ParseViewSettings(*text) : ArtFont::Chat;
}

FileResult<Written> SaveViewSettings(ArtFont font) {
    return WriteSettingsFile(kViewSettingsName, FormatViewSettings(font));
}

}  // namespace qv
