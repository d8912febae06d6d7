// Stretch: the art twice as wide, every character of every line written twice.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Every line of the art (a CR ends a line, whatever follows it; LFs are
// dropped) with each of its characters doubled, the lines joined by CR LF;
// the empty art stays empty.
std::string Stretch(std::string_view art);

}  // namespace qv
