// Conversions between the chat's Windows-1252 bytes and the UTF-16 text that
// the screen and the command line use, always with code page 1252.
#pragma once

#include <string>
#include <string_view>

namespace standin {

std::wstring From1252(std::string_view bytes);
std::string To1252(std::wstring_view text);

// The chat line as a person reads it in the room: formatting tags such as
// "<font color=#H0>" or "<i>" left out, every other character kept.
std::string WithoutTags(std::string_view line);

// Bytes as lower-case hexadecimal digits, two per byte.
std::string Hex(std::string_view bytes);

}  // namespace standin
