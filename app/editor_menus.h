// The editor's menu bar: File, Options, Filters (with its More Filters
// submenu, both filled from the filter catalogue) and Scroll; then Edit,
// View and Help. The captions of the items with a shortcut name it after a tab.
#pragma once

#include <windows.h>

#include <optional>
#include <span>

#include "filters/catalogue.h"
#include "winui/controls.h"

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
    StopScroll,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    Delete,
    SelectAll,
    ChatFont,
    FixedFont,
    PasteOver,
    Fill,
    FlipLeftRight,
    FlipUpsideDown,
    TypeOver,
    TransparentSpaces,
    About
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

// The menus' shortcuts that the controls do not handle themselves: those
// of the art box Text1, and those of the palettes.
std::span<const CtrlKeyCommand> ArtBoxShortcuts();
std::span<const CtrlKeyCommand> PaletteShortcuts();

// Puts the View menu's mark on `command` (ChatFont or FixedFont) alone.
void CheckFontCommand(HMENU bar, EditorCommand command);

// Puts the mark on a command's item or takes it off (the Edit menu's
// Type-Over and Transparent Spaces).
void CheckCommand(HMENU bar, EditorCommand command, bool checked);

// Greys or enables the items of `bar` that run `command`; for Filter, every
// filter item.
void EnableCommand(HMENU bar, EditorCommand command, bool enabled);

}  // namespace qv
