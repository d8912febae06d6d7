// Drawing the entries of the browser's owner-drawn directory list: a small
// folder picture (open for the chain down to the current folder, closed for
// its subfolders), indented by the entry's level, then the folder's name.
#pragma once

#include <windows.h>

#include "app/browser/dir_list.h"

namespace qv {

// The height of one entry when the list shows its names in `font`.
int DirListItemHeight(HWND window, HFONT font);

// Draws one entry as the list asks for it in WM_DRAWITEM.
void DrawDirListItem(const DRAWITEMSTRUCT& item, const DirListEntry& entry);

}  // namespace qv
