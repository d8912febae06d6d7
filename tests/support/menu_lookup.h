// Menu items looked up by their captions, so tests need no command ids.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace qv::test {

// The caption of the item at `pos` of `menu`, as Windows-1252 bytes,
// without the shortcut shown after a tab.
std::string MenuCaption(HMENU menu, int pos);

// The id of the item with `caption` anywhere in `menu` and its submenus.
std::optional<UINT> FindMenuId(HMENU menu, std::string_view caption);

}  // namespace qv::test
