/*
 * Describes the editor's menu bar as constexpr tables of MenuItem, checked at compile time, and
 * builds Win32 menus from them. It also maps a WM_COMMAND id back to a command and sets check
 * marks and enabled states by id. Fixed commands carry hand-picked ids in 100–999, Edit items take
 * theirs from the art view's edit-command table, and filter items get consecutive ids from 1000 by
 * their index in FilterCatalogue(). kCommands holds every command item of the bar, flattened once,
 * and both the lookups and the shortcut tables search it.
 */
#include "app/editor_menus.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "winui/art_codec.h"

namespace qv {
namespace {

using C = EditorCommand;

// Menu item ids. The fixed commands have ids of their own in one range; the
// filters take consecutive ids from kFirstFilterId, in catalogue order.
constexpr UINT kFirstCommandId = 100;
constexpr UINT kLastCommandId = 999;
constexpr UINT kFirstFilterId = 1000;
// At most 200 filters get items; catalogue entries past that are not shown, enabled or recognised.
constexpr UINT kFilterIdCount = 200;
// WM_COMMAND carries a menu item's id in 16 bits.
static_assert(kLastCommandId < kFirstFilterId, "the filters' ids follow the commands' ids");
// The last filter id, 1000 + 200 − 1 = 1199, must fit in WM_COMMAND's 16-bit id.
static_assert(kFirstFilterId + kFilterIdCount - 1 <= 0xFFFF, "menu ids fit in 16 bits");

enum class ItemKind { Command, Separator, Filters, Submenu };

// One entry of a menu: a command with its id, a separator, the filters of
// one catalogue menu, or a submenu.
struct MenuItem {
    // Only the fields for the item's kind are used: caption, id and command for Command, filters
    // for Filters, caption and submenu for Submenu; the rest keep their defaults.
    ItemKind kind;
    std::string_view caption = {};  // Windows-1252
    UINT id = 0;
    EditorCommand command = C::New;
    FilterMenu filters = FilterMenu::Filters;
    std::span<const MenuItem> submenu = {};
};

constexpr MenuItem Command(std::string_view caption, UINT id, EditorCommand command) {
    return {ItemKind::Command, caption, id, command};
}
constexpr MenuItem kSeparator{ItemKind::Separator};
constexpr MenuItem FiltersOf(FilterMenu menu) {
    // The command is Filter for all of them; which filter was chosen is worked out from the id in
    // MenuChoiceFromId, not stored here.
    return {ItemKind::Filters, {}, 0, C::Filter, menu};
}
constexpr MenuItem Submenu(std::string_view caption, std::span<const MenuItem> items) {
    return {ItemKind::Submenu, caption, 0, C::New, FilterMenu::Filters, items};
}

// A caption's shortcut follows a tab, as Windows shows it; the keys
// themselves are the editor's (EditorShortcuts).
constexpr MenuItem kFileMenu[] = {
    Command("New\tCtrl+N", 101, C::New),
    Command("Open...\tCtrl+O", 102, C::Open),
    Command("Save\tCtrl+S", 103, C::Save),
    Command("Export UTF-8 Text...", 105, C::ExportText),
    Command("Export Picture...", 106, C::ExportPicture),
    Command("Recover Unsaved Art...", 107, C::Recover),
    kSeparator,
    Command("Exit", 104, C::Exit),
};
constexpr MenuItem kOptionsMenu[] = {
    Command("Adv 1", 201, C::Adv1),
    Command("Adv 2", 202, C::Adv2),
    Command("Adv 3", 203, C::Adv3),
    Command("Browser", 204, C::Browser),
};
constexpr MenuItem kMoreFiltersMenu[] = {FiltersOf(FilterMenu::MoreFilters)};
constexpr MenuItem kFiltersMenu[] = {
    FiltersOf(FilterMenu::Filters),
    Submenu("More Filters", kMoreFiltersMenu),
};
constexpr MenuItem kScrollMenu[] = {
    Command("Scroll AOL 2.5+", 401, C::Scroll), Command("Scroll to IRC...", 402, C::ScrollIrc),
    Command("Disconnect from IRC", 403, C::DisconnectIrc),
    Command("Stop Scroll", 499, C::StopScroll),  // stays the last item
};

// The Edit menu: the art view's edit commands, captions and ids from their
// table, in the menu's own order; then the editor's own.
constexpr MenuItem EditItem(const EditMenuEntry& entry) {
    // An empty EditMenuEntry in kEditMenuOrder stands for a separator.
    if (!entry) return kSeparator;
    const EditCommandSpec& spec = SpecOf(*entry);
    // Every Edit item carries C::Edit; its edit command is found again from its id through
    // EditCommandById.
    return Command(spec.menuCaption, spec.id, C::Edit);
}
constexpr MenuItem kEditorEditItems[] = {
    kSeparator,
    Command("Big Text...", 590, C::BigText),
};
// Built at compile time into an array sized for both lists, so the menu holds kEditMenuOrder's
// items followed by the editor's separator and Big Text.
constexpr auto kEditMenu = [] {
    std::array<MenuItem, std::size(kEditMenuOrder) + std::size(kEditorEditItems)> items{};
    std::size_t next = 0;
    for (const EditMenuEntry& entry : kEditMenuOrder) items[next++] = EditItem(entry);
    for (const MenuItem& item : kEditorEditItems) items[next++] = item;
    return items;
}();
constexpr MenuItem kViewMenu[] = {
    Command("Chat Font (Arial)", 601, C::ChatFont),
    Command("Fixed Font (IRC)", 602, C::FixedFont),
    kSeparator,
    EditItem(EditCommand::ZoomIn),
    EditItem(EditCommand::ZoomOut),
    EditItem(EditCommand::ZoomReset),
};
constexpr MenuItem kHelpMenu[] = {
    Command("About Quillet Vuvod", 701, C::About),
};

// The program's own menus come after the four of the original layout, which
// keep their places.
constexpr MenuItem kMenuBar[] = {
    Submenu("File", kFileMenu),       Submenu("Options", kOptionsMenu),
    Submenu("Filters", kFiltersMenu), Submenu("Scroll", kScrollMenu),
    Submenu("Edit", kEditMenu),       Submenu("View", kViewMenu),
    Submenu("Help", kHelpMenu),  // stays the last menu
};

// Every command item of the menu bar, submenus included.
constexpr std::size_t CountCommands(std::span<const MenuItem> menu) {
    // Recursion reaches submenus at any depth; separators and filter placeholders are not counted,
    // so no filter item is in kCommands.
    std::size_t count = 0;
    for (const MenuItem& item : menu) {
        if (item.kind == ItemKind::Command) ++count;
        if (item.kind == ItemKind::Submenu) count += CountCommands(item.submenu);
    }
    return count;
}

template <std::size_t N>
constexpr void CollectCommands(std::span<const MenuItem> menu, std::array<MenuItem, N>& out,
                               std::size_t& next) {
    for (const MenuItem& item : menu) {
        if (item.kind == ItemKind::Command) out[next++] = item;
        if (item.kind == ItemKind::Submenu) CollectCommands(item.submenu, out, next);
    }
}

// Sized by CountCommands and filled by CollectCommands in the same walk order, so next ends
// exactly at the array's size.
constexpr auto kCommands = [] {
    std::array<MenuItem, CountCommands(kMenuBar)> commands{};
    std::size_t next = 0;
    CollectCommands(kMenuBar, commands, next);
    return commands;
}();

// Edit and zoom items are command items too, so their ids from the edit table must also lie in
// 100–999 and differ from every fixed id, such as Big Text's 590.
constexpr bool CommandIdsInRangeAndDistinct() {
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (kCommands[i].id < kFirstCommandId || kCommands[i].id > kLastCommandId) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kCommands[j].id == kCommands[i].id) return false;
    }
    return true;
}
static_assert(CommandIdsInRangeAndDistinct(), "every command has an id of its own in its range");

// Captions are kept in Windows-1252 and widened with WideFromArt for AppendMenuW.
void AppendItem(HMENU menu, UINT flags, UINT_PTR id, std::string_view caption) {
    const std::wstring text = WideFromArt(caption);
    ::AppendMenuW(menu, flags, id, text.c_str());
}

// The bar comes from CreateMenu and each submenu from CreatePopupMenu; a submenu is built first
// and handed to MF_POPUP in place of an id, after which the parent menu owns it.
HMENU BuildMenu(std::span<const MenuItem> items, bool bar) {
    HMENU menu = bar ? ::CreateMenu() : ::CreatePopupMenu();
    const auto catalogue = FilterCatalogue();
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case ItemKind::Command:
                AppendItem(menu, MF_STRING, item.id, item.caption);
                break;
            case ItemKind::Separator:
                ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
                break;
            case ItemKind::Filters:
                // A filter's id is its index in the whole catalogue, not in this menu: with
                // entries 0 and 2 in Filters and 1 in More Filters, the ids are 1000 and 1002 in
                // one and 1001 in the other.
                for (std::size_t i = 0; i < catalogue.size() && i < kFilterIdCount; ++i) {
                    if (catalogue[i].menu == item.filters)
                        AppendItem(menu, MF_STRING, kFirstFilterId + i, catalogue[i].caption);
                }
                break;
            case ItemKind::Submenu:
                AppendItem(menu, MF_POPUP,
                           reinterpret_cast<UINT_PTR>(BuildMenu(item.submenu, false)),
                           item.caption);
                break;
        }
    }
    return menu;
}

}  // namespace

HMENU BuildEditorMenuBar() {
    return BuildMenu(kMenuBar, true);
}

std::optional<MenuChoice> MenuChoiceFromId(UINT id) {
    const auto catalogue = FilterCatalogue();
    // Filter ids are tried first, then edit ids, then the fixed commands; an id that matches none
    // gives nullopt.
    if (id >= kFirstFilterId && id - kFirstFilterId < catalogue.size() &&
        id - kFirstFilterId < kFilterIdCount)
        return MenuChoice{C::Filter, &catalogue[id - kFirstFilterId]};
    // An Edit choice carries the matching EditCommand, with no filter.
    if (const EditCommandSpec* edit = EditCommandById(id))
        return MenuChoice{C::Edit, nullptr, edit->command};
    for (const MenuItem& item : kCommands)
        if (item.id == id) return MenuChoice{item.command};
    return std::nullopt;
}

// The first item with the command wins, so C::Edit gives the first edit item's id; 0 means the
// command has no item of its own, such as Filter, whose items have per-filter ids.
UINT MenuId(EditorCommand command) {
    for (const MenuItem& item : kCommands)
        if (item.command == command) return item.id;
    return 0;
}

namespace {

// A constexpr twin of MenuId, so the shortcut tables below get their ids at compile time.
constexpr UINT IdOf(EditorCommand command) {
    for (const MenuItem& item : kCommands)
        if (item.command == command) return item.id;
    return 0;
}

// In Text1 the art view's own keys run its edit commands; in the palettes
// the editor does (Ctrl+Z and Ctrl+Y reach the box through SendUndoKeysTo).
constexpr CtrlKeyCommand kText1Shortcuts[] = {
    {'N', IdOf(C::New)},
    {'O', IdOf(C::Open)},
    {'S', IdOf(C::Save)},
};
constexpr UINT EditId(EditCommand command) {
    return SpecOf(command).id;
}
// Ctrl+A, X, C and V give the art view's edit ids, which MenuChoiceFromId resolves through
// EditCommandById.
constexpr CtrlKeyCommand kPaletteShortcuts[] = {
    {'N', IdOf(C::New)},
    {'O', IdOf(C::Open)},
    {'S', IdOf(C::Save)},
    {'A', EditId(EditCommand::SelectAll)},
    {'X', EditId(EditCommand::Cut)},
    {'C', EditId(EditCommand::Copy)},
    {'V', EditId(EditCommand::Paste)},
};

}  // namespace

std::span<const CtrlKeyCommand> Text1Shortcuts() {
    return kText1Shortcuts;
}

std::span<const CtrlKeyCommand> PaletteShortcuts() {
    return kPaletteShortcuts;
}

// CheckMenuRadioItem checks the command's item and unchecks the rest of the id range from Chat
// Font to Fixed Font, 601 to 602.
void CheckFontCommand(HMENU bar, EditorCommand command) {
    const UINT first = MenuId(C::ChatFont), last = MenuId(C::FixedFont);
    ::CheckMenuRadioItem(bar, first, last, MenuId(command), MF_BYCOMMAND);
}

void CheckEditCommand(HMENU bar, EditCommand command, bool checked) {
    ::CheckMenuItem(bar, SpecOf(command).id, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// Enables or greys, by id, every edit command whose needs include kChangesArt, wherever it appears
// in the bar.
void EnableArtChangingEdits(HMENU bar, bool enabled) {
    for (const EditCommandSpec& spec : kEditCommands)
        if (spec.needs & kChangesArt)
            ::EnableMenuItem(bar, spec.id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

// Filter has no single item, so every filter id up to the 200 cap changes at once; any other
// command changes the item MenuId finds.
void EnableCommand(HMENU bar, EditorCommand command, bool enabled) {
    const UINT state = MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED);
    if (command != C::Filter) {
        ::EnableMenuItem(bar, MenuId(command), state);
        return;
    }
    const std::size_t filters = FilterCatalogue().size();
    for (std::size_t i = 0; i < filters && i < kFilterIdCount; ++i)
        ::EnableMenuItem(bar, kFirstFilterId + static_cast<UINT>(i), state);
}

}  // namespace qv
