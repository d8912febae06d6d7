// The one place where art bytes (Windows-1252) become UTF-16 for the
// system's Unicode functions and back. Always code page 1252, never the
// machine's current code page; every byte 01-FF comes back unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "net/wide_text.h"

namespace qv {

std::wstring WideFromArt(std::string_view art);
std::string ArtFromWide(std::wstring_view wide);

// True when the UTF-16 unit `c` is one of the 256 characters that
// WideFromArt gives, so that it has a Windows-1252 form. Surrogates have none.
bool HasArtForm(wchar_t c);

// `wide` with every character that has no Windows-1252 form replaced by '?'
// (a surrogate pair is one character, one '?'); `replaced` counts them.
std::wstring WithArtFormsOnly(std::wstring_view wide, std::size_t& replaced);

// UTF-8 and UTF-16 for text that is not art (settings, what a server says):
// net/wide_text.h's, the one conversion, under the same names here.
using net::Utf8FromWide;
using net::WideFromUtf8;

}  // namespace qv
