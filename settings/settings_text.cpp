#include "settings/settings_text.h"

namespace qv {

std::vector<Setting> SettingsOf(std::string_view text) {
    std::vector<Setting> settings;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        settings.push_back({line.substr(0, equals), line.substr(equals + 1)});
    }
    return settings;
}

WholeLines WholeLinesOf(std::string_view start, bool whole) {
    if (whole) return {start, {}};
    // Only whole lines count; the line the bound cut is a value too long,
    // or else one the file's bulk leaves unread.
    const std::size_t lastLineEnd = start.rfind('\n');
    const std::size_t cutAt = lastLineEnd == std::string_view::npos ? 0 : lastLineEnd + 1;
    const std::string_view cut = start.substr(cutAt);
    const std::size_t equals = cut.find('=');
    return {start.substr(0, cutAt),
            equals == std::string_view::npos ? std::string_view{} : cut.substr(0, equals)};
}

}  // namespace qv
