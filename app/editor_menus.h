// The editor's menu bar: File, Options, Filters (with its More Filters
// submenu, both filled from the filter catalogue) and Scroll.
#pragma once

#include <windows.h>

#include <optional>

#include "filters/catalogue.h"

namespace qv {

// What a menu item asks the editor to do.
enum class EditorCommand {
    New,
    Open,
    Save,
    ExportText,
    ExportPicture,
    Recover,
    Exit,
    Adv1,
    Adv2,
    Adv3,
    Browser,
    Filter,
    Scroll,
    ScrollIrc,
    DisconnectIrc,
    StopScroll
};

struct MenuChoice {
    EditorCommand command;
    const Filter* filter = nullptr;  // for EditorCommand::Filter
};

// A new menu bar; the caller owns it until it is set on a window.
HMENU BuildEditorMenuBar();

// The command of a menu item id, or nullopt for ids that are not ours.
std::optional<MenuChoice> MenuChoiceFromId(UINT id);

// The menu item id of a command other than Filter.
UINT MenuId(EditorCommand command);

// Greys or enables the items of `bar` that run `command`; for Filter, every
// filter item.
void EnableCommand(HMENU bar, EditorCommand command, bool enabled);

}  // namespace qv
