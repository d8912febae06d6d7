// The one place where art bytes (Windows-1252) become UTF-16 for the
// system's Unicode functions and back. Always code page 1252, never the
// machine's current code page; every byte 01-FF comes back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace qv {

std::wstring WideFromArt(std::string_view art);
std::string ArtFromWide(std::wstring_view wide);

}  // namespace qv
