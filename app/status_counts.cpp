/*
 * Builds the editor's status-bar panel texts from the art's bytes. The line count treats CR LF, a
 * lone CR and a lone LF each as one line end.
 */
#include "app/status_counts.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace qv {

const std::string_view kVersionPanelText = "quillet ascii version : beta\xB2";

std::size_t CountArtLines(std::string_view art) {
    // Every LF ends a line (alone or after its CR), and so does a CR that no
    // LF follows.
    std::size_t lines = 1 + static_cast<std::size_t>(std::count(art.begin(), art.end(), '\n'));
    const char* p = art.data();
    const char* const end = p + art.size();
    while (p < end) {
        const void* cr = std::memchr(p, '\r', static_cast<std::size_t>(end - p));
        if (!cr) break;
        p = static_cast<const char*>(cr) + 1;
        if (p == end || *p != '\n') ++lines;
    }
    return lines;
}

std::string LinesPanelText(std::string_view art) {
    return "lines : " + std::to_string(CountArtLines(art));
}

std::string CharsPanelText(std::string_view art) {
    return "chars :  " + std::to_string(art.size());
}

std::string ForeignCharactersPanelText(std::size_t replaced) {
    // One replaced character takes the singular wording; zero and larger counts take the plural.
    if (replaced == 1) return "1 character has no 1252 form: now ?";
    return std::to_string(replaced) + " characters have no 1252 form: now ?";
}

}  // namespace qv
