// The tool's input as character codes, read as figlet reads its input:
// bytes are Latin-1 codes (Windows-1252 art keeps its byte values), and the
// ISO 2022 controls switch character sets: SO and SI, the single shifts
// (0x8E, 0x8F, ESC N, ESC O), the locking shifts (ESC n o ~ } |) and the
// designations (ESC ( ) * + - . / and ESC $ followed by a final byte).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bigtext/figfont.h"

namespace qv::bigtext {

// `german`: figlet's -D, [ \ ] { | } ~ become Ä Ö Ü ä ö ü ß.
std::vector<Code> InputCodes(std::string_view bytes, bool german);

// The bytes the text arguments stand for: the words joined by spaces, an
// empty word (but the last) a line end.
std::string ArgumentText(std::span<const std::string> words);

}  // namespace qv::bigtext
