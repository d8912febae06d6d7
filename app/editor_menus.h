// The editor's menu bar: File, Options, Filters (with its More Filters
// submenu, both filled from the filter catalogue) and Scroll; then Edit,
// View and Help. The captions of the items with a shortcut name it after a tab.
#pragma once

#include <windows.h>

#include <optional>
#include <span>

#include "artview/edit_commands.h"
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
    Edit,  // the Edit menu: one of the art view's edit commands
    BigText,
    ChatFont,
    FixedFont,
    About,
};

struct MenuChoice {
    EditorCommand command;
    const Filter* filter = nullptr;        // for EditorCommand::Filter
    EditCommand edit = EditCommand::Undo;  // for EditorCommand::Edit
};

// A new menu bar; the caller owns it until it is set on a window.
HMENU BuildEditorMenuBar();

// The command of a menu item id, or nullopt for ids that are not ours.
std::optional<MenuChoice> MenuChoiceFromId(UINT id);

// The menu item id of a command other than Filter and Edit (an edit
// command's is in its table).
UINT MenuId(EditorCommand command);

// The menus' shortcuts that the controls do not handle themselves: those
// of the art box Text1 (the art view runs its own edit commands' keys), and
// those of the palettes.
std::span<const CtrlKeyCommand> Text1Shortcuts();
std::span<const CtrlKeyCommand> PaletteShortcuts();

// Puts the View menu's mark on `command` (ChatFont or FixedFont) alone.
void CheckFontCommand(HMENU bar, EditorCommand command);

// Puts the mark on an edit command's item or takes it off (Type-Over and
// Transparent Spaces).
void CheckEditCommand(HMENU bar, EditCommand command, bool checked);

// Greys or enables the items of `bar` that run `command`; for Filter, every
// filter item.
void EnableCommand(HMENU bar, EditorCommand command, bool enabled);
// Greys or enables the Edit menu's items that change the art (kChangesArt).
void EnableArtChangingEdits(HMENU bar, bool enabled);

}  // namespace qv
