// The editor's status bar texts, computed from the art's bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// One more than the number of line ends (CR LF, a lone CR, a lone LF), as
// the art view has the lines: an empty art has one line.
std::size_t CountArtLines(std::string_view art);

// Panel 1: "lines : N".
std::string LinesPanelText(std::string_view art);

// Panel 2: "chars :  N" (two spaces), every byte counted.
std::string CharsPanelText(std::string_view art);

// Panel 3 when characters without a Windows-1252 form became '?':
// "3 characters have no 1252 form: now ?".
std::string ForeignCharactersPanelText(std::size_t replaced);

// Panel 3, set when the editor is activated ("...beta" and superscript two).
extern const std::string_view kVersionPanelText;

}  // namespace qv
