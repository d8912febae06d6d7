// Stretch: the art twice as wide, every character of every line written twice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// Every line of the art (line model of lines.h) with each of its characters
// doubled, the lines joined by CR LF; the empty art stays empty.
std::string Stretch(std::string_view art);

// Every character of `s` twice, in the order of `s`.
std::string DoubleChars(std::string_view s);

// The n-th character of `s` (counting from 1) as a one-character string, or
// the empty string when n is 0 or greater than the length of `s`.
std::string GetChar(std::string_view s, std::size_t n);

}  // namespace qv
