// UTF-8, as names, settings and IRC text are held inside, to and from the
// UTF-16 of Windows' own calls: the one conversion, for net/ and for the
// Windows layer above it (winui/art_codec.h names it too). Windows only:
// elsewhere the system takes the bytes.
#pragma once

#include <string>
#include <string_view>

namespace qv::net {

// Bytes that are not UTF-8 become U+FFFD, as do lone surrogates on the way
// back.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace qv::net
