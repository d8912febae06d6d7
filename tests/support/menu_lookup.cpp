/*
 * Walks a menu tree depth-first, reading each plain item's caption through GetMenuItemInfoW and
 * comparing it with the wanted text. Submenus are searched where they stand, and the first match
 * in menu order wins.
 */
#include "tests/support/menu_lookup.h"

#include "winui/art_codec.h"

namespace qv::test {

std::string MenuCaption(HMENU menu, int pos) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 255;
    ::GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info);
    const std::string caption = qv::ArtFromWide(text);
    // When there is no tab, npos keeps the whole caption: "Save\tCtrl+S" gives "Save", and "Save"
    // stays "Save".
    return caption.substr(0, caption.find('\t'));
}

// The id of the item with `caption` anywhere in `menu` and its submenus.
std::optional<UINT> FindMenuId(HMENU menu, std::string_view caption) {
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // Items that open a submenu are only searched into, never matched by their own caption.
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (auto id = FindMenuId(sub, caption)) return id;
        } else if (MenuCaption(menu, i) == caption) {
            return ::GetMenuItemID(menu, i);
        }
    }
    return std::nullopt;
}

}  // namespace qv::test
