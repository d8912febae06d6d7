// Base64 (RFC 4648, with padding), for SASL payloads and for binary blobs
// kept in text files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv::irc {

std::string Base64Encode(std::string_view bytes);
// Nothing when `text` is not whole base64 (wrong length, a foreign
// character, padding inside).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace qv::irc
