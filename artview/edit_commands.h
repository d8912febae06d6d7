// The art view's edit commands in one table: each with its captions (the
// program's Edit menu shows the shortcut after a tab; the view's context
// menu has its own access keys), its keys, when it can run and what it does.
// The context menu, the view's keys and the Edit menu are all made from it;
// the two menus keep their own orders (kEditMenuOrder, kContextMenuOrder).
//
//   if (const EditCommandSpec* spec = FindEditKey(KeyOfChar(c)))  // Ctrl+Z...
//       spec->run(view);
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace qv {

class ArtView;

enum class EditCommand {
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    PasteOver,
    Delete,
    SelectAll,
    Fill,
    FlipLeftRight,
    FlipUpsideDown,
    TypeOver,
    TransparentSpaces,
};

// How a modifier key must be for a shortcut: either way, up or held.
enum class Held : unsigned char { Either, Up, Down };

// A key that runs a command in the view: Ctrl and a letter (matched on the
// control character it types, which also comes from other windows that pass
// Ctrl+Z and Ctrl+Y on), or a key with Ctrl and Shift as they must be.
struct EditKey {
    wchar_t ctrlLetter = 0;  // 'A' to 'Z'; 0 for a virtual key
    UINT virtualKey = 0;
    Held control = Held::Either;
    Held shift = Held::Either;
};

// What the view is like when a menu opens: what the commands need.
struct EditState {
    bool editable = false;  // not read-only
    bool selected = false;  // a selection or a block
    bool block = false;     // a block
    bool canUndo = false;
    bool hasText = false;
    bool clipboardText = false;
    bool typeOver = false;
    bool transparentSpaces = false;
};

// When a command can run.
enum Need : unsigned {
    kNeedsNothing = 0,
    // It changes the art: not while the art is read-only (a command holds
    // it; the Edit menu greys it then too).
    kChangesArt = 1u << 0,
    // Not while the art is read-only (the context menu alone).
    kNeedsEditable = 1u << 1,
    kNeedsSelection = 1u << 2,  // a selection or a block
    kNeedsBlock = 1u << 3,
    kNeedsUndo = 1u << 4,
    kNeedsText = 1u << 5,
    kNeedsClipboardText = 1u << 6,
};

struct EditCommandSpec {
    EditCommand command;
    UINT id;                          // its item id, in the Edit menu and the context menu
    std::string_view menuCaption;     // Windows-1252; the shortcut after a tab
    std::string_view contextCaption;  // with its access key; empty: not in the context menu
    std::array<EditKey, 2> keys;      // unused ones are all zero
    unsigned needs;
    // A mark beside it: whether it is on (type-over, transparent spaces).
    bool (*checked)(const EditState& state);
    void (*run)(ArtView& view);
};

// Every edit command, in the order of EditCommand.
std::span<const EditCommandSpec> EditCommands();
const EditCommandSpec& SpecOf(EditCommand command);
const EditCommandSpec* EditCommandById(UINT id);

// The two menus' orders; nullopt is a separator.
using EditMenuEntry = std::optional<EditCommand>;
inline constexpr EditMenuEntry kEditMenuOrder[] = {
    EditCommand::Undo,
    EditCommand::Redo,
    std::nullopt,
    EditCommand::Cut,
    EditCommand::Copy,
    EditCommand::Paste,
    EditCommand::PasteOver,
    EditCommand::Delete,
    std::nullopt,
    EditCommand::SelectAll,
    std::nullopt,
    EditCommand::Fill,
    EditCommand::FlipLeftRight,
    EditCommand::FlipUpsideDown,
    std::nullopt,
    EditCommand::TypeOver,
    EditCommand::TransparentSpaces,
};
inline constexpr EditMenuEntry kContextMenuOrder[] = {
    EditCommand::Undo,
    std::nullopt,
    EditCommand::Cut,
    EditCommand::Copy,
    EditCommand::Paste,
    EditCommand::Delete,
    std::nullopt,
    EditCommand::SelectAll,
    std::nullopt,
    EditCommand::PasteOver,
    EditCommand::Fill,
    EditCommand::FlipLeftRight,
    EditCommand::FlipUpsideDown,
    EditCommand::TypeOver,
    EditCommand::TransparentSpaces,
};

// Whether the context menu offers the command in `state`.
bool CanRun(const EditCommandSpec& spec, const EditState& state);

// The command a Ctrl+letter control character (0x01 to 0x1A) runs, or a
// virtual key, with Shift and Ctrl as they are; nullptr for none.
const EditCommandSpec* FindEditChar(wchar_t c, bool shift);
const EditCommandSpec* FindEditKey(UINT virtualKey, bool control, bool shift);

// Shows the context menu at `at` (screen) over `owner` and returns the
// command chosen.
std::optional<EditCommand> ChooseFromContextMenu(HWND owner, POINT at, const EditState& state);

}  // namespace qv
