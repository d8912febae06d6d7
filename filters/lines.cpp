/*
 * Counts and extracts lines by CRs alone: CountLines is the CR count plus one, and GetLine skips n
 * - 1 CRs, then copies up to the next CR without LFs.
 */
#include "filters/lines.h"

#include <algorithm>
#include <limits>

namespace qv {

std::int32_t CountLines(std::string_view text) {
    if (text.empty()) return 0;
    const auto returns = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r'));
    const std::size_t lines = returns + 1;
    constexpr auto kMax = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    // The count is clamped to the int32 maximum rather than wrapped when there are too many CRs.
    return static_cast<std::int32_t>(std::min(lines, kMax));
}

std::string GetLine(std::string_view text, std::int32_t n) {
    if (n < 1) return {};
    // Skip n - 1 CRs; the line runs from there to the next CR or the end.
    std::size_t start = 0;
    for (std::int32_t skipped = 1; skipped < n; ++skipped) {
        const std::size_t cr = text.find('\r', start);
        // Fewer than n - 1 CRs means n exceeds CountLines; e.g. "a\rb" has one CR, so n = 3
        // returns empty here.
        if (cr == std::string_view::npos) return {};
        start = cr + 1;
    }
    if (n == 1 && text.empty()) return {};
    std::size_t end = text.find('\r', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line;
    line.reserve(end - start);
    for (std::size_t i = start; i < end; ++i)
        if (text[i] != '\n') line += text[i];
    return line;
}

}  // namespace qv
