// The editor's two palettes: the single characters of List1 and the
// decoration strings of List2, in list order, as Windows-1252 bytes.
#pragma once

#include <span>
#include <string_view>

namespace qv {

std::span<const std::string_view> List1Entries();
std::span<const std::string_view> List2Entries();

}  // namespace qv
