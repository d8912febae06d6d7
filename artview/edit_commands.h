// The art view's edit commands in one table: each with its captions (the
// program's Edit menu shows the shortcut after a tab; the view's context
// menu has its own access keys), its keys, when it can run and what it does.
// The context menu, the view's keys and the Edit menu are all made from it;
// the two menus keep their own orders (kEditMenuOrder, kContextMenuOrder).
//
//   if (const EditCommandSpec* spec = FindEditChar(c, shiftHeld))  // Ctrl+Z...
//       spec->run(view);
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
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
    ZoomIn,
    ZoomOut,
    ZoomReset,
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
    // A mark beside it: whether it is on (type-over, transparent spaces);
    // null: no mark.
    bool (*checked)(const EditState& state);
    void (*run)(ArtView& view);
};

// What each command does (edit_commands.cpp).
namespace edit_run {
void Undo(ArtView& view);
void Redo(ArtView& view);
void Cut(ArtView& view);
void Copy(ArtView& view);
void Paste(ArtView& view);
void PasteOver(ArtView& view);
void Delete(ArtView& view);
void SelectAll(ArtView& view);
void Fill(ArtView& view);
void FlipLeftRight(ArtView& view);
void FlipUpsideDown(ArtView& view);
void TypeOver(ArtView& view);
void TransparentSpaces(ArtView& view);
void ZoomIn(ArtView& view);
void ZoomOut(ArtView& view);
void ZoomReset(ArtView& view);
bool TypeOverOn(const EditState& state);
bool TransparentSpacesOn(const EditState& state);
}  // namespace edit_run

namespace edit_keys {
constexpr EditKey Ctrl(wchar_t letter, Held shift = Held::Either) {
    return {letter, 0, Held::Down, shift};
}
constexpr EditKey Key(UINT virtualKey, Held control, Held shift) {
    return {0, virtualKey, control, shift};
}
}  // namespace edit_keys

// Every edit command, in the order of EditCommand. The ids are the Edit
// menu's; the program's other menus keep clear of them. Del itself deletes
// as typing does (the character after the caret when nothing is selected):
// a key of the view's own, shown beside Delete.
inline constexpr EditCommandSpec kEditCommands[] = {
    {EditCommand::Undo,
     501,
     "Undo\tCtrl+Z",
     "&Undo",
     {edit_keys::Ctrl('Z', Held::Up)},
     kChangesArt | kNeedsUndo,
     nullptr,
     &edit_run::Undo},
    {EditCommand::Redo,
     502,
     "Redo\tCtrl+Y",
     "",
     {edit_keys::Ctrl('Y'), edit_keys::Ctrl('Z', Held::Down)},
     kChangesArt,
     nullptr,
     &edit_run::Redo},
    {EditCommand::Cut,
     503,
     "Cut\tCtrl+X",
     "Cu&t",
     {edit_keys::Ctrl('X'), edit_keys::Key(VK_DELETE, Held::Either, Held::Down)},
     kChangesArt | kNeedsSelection,
     nullptr,
     &edit_run::Cut},
    {EditCommand::Copy,
     504,
     "Copy\tCtrl+C",
     "&Copy",
     {edit_keys::Ctrl('C'), edit_keys::Key(VK_INSERT, Held::Down, Held::Up)},
     kNeedsSelection,
     nullptr,
     &edit_run::Copy},
    {EditCommand::Paste,
     505,
     "Paste\tCtrl+V",
     "&Paste",
     {edit_keys::Ctrl('V', Held::Up), edit_keys::Key(VK_INSERT, Held::Up, Held::Down)},
     kChangesArt | kNeedsClipboardText,
     nullptr,
     &edit_run::Paste},
    {EditCommand::PasteOver,
     508,
     "Paste Over\tCtrl+Shift+V",
     "Paste &Over\tCtrl+Shift+V",
     {edit_keys::Ctrl('V', Held::Down)},
     kChangesArt | kNeedsClipboardText,
     nullptr,
     &edit_run::PasteOver},
    {EditCommand::Delete,
     506,
     "Delete\tDel",
     "&Delete",
     {},
     kChangesArt | kNeedsSelection,
     nullptr,
     &edit_run::Delete},
    {EditCommand::SelectAll,
     507,
     "Select All\tCtrl+A",
     "Select &All",
     {edit_keys::Ctrl('A')},
     kNeedsText,
     nullptr,
     &edit_run::SelectAll},
    {EditCommand::Fill,
     509,
     "Fill",
     "&Fill",
     {},
     kChangesArt | kNeedsSelection,
     nullptr,
     &edit_run::Fill},
    {EditCommand::FlipLeftRight,
     510,
     "Flip Left-Right",
     "Flip &Left-Right",
     {},
     kChangesArt | kNeedsBlock,
     nullptr,
     &edit_run::FlipLeftRight},
    {EditCommand::FlipUpsideDown,
     511,
     "Flip Upside-Down",
     "Flip Upside-Do&wn",
     {},
     kChangesArt | kNeedsBlock,
     nullptr,
     &edit_run::FlipUpsideDown},
    {EditCommand::TypeOver,
     512,
     "Type-Over\tIns",
     "T&ype-Over\tIns",
     {edit_keys::Key(VK_INSERT, Held::Up, Held::Up)},
     kNeedsEditable,
     &edit_run::TypeOverOn,
     &edit_run::TypeOver},
    {EditCommand::TransparentSpaces,
     513,
     "Transparent Spaces",
     "Transparent &Spaces",
     {},
     kNeedsNothing,
     &edit_run::TransparentSpacesOn,
     &edit_run::TransparentSpaces},
    // The zoom: the art's size on screen, never its bytes; the program's
    // View menu shows these, the context menu does not.
    {EditCommand::ZoomIn,
     514,
     "Zoom In\tCtrl+Plus",
     "",
     {edit_keys::Key(VK_OEM_PLUS, Held::Down, Held::Either),
      edit_keys::Key(VK_ADD, Held::Down, Held::Either)},
     kNeedsNothing,
     nullptr,
     &edit_run::ZoomIn},
    {EditCommand::ZoomOut,
     515,
     "Zoom Out\tCtrl+Minus",
     "",
     {edit_keys::Key(VK_OEM_MINUS, Held::Down, Held::Either),
      edit_keys::Key(VK_SUBTRACT, Held::Down, Held::Either)},
     kNeedsNothing,
     nullptr,
     &edit_run::ZoomOut},
    {EditCommand::ZoomReset,
     516,
     "Normal Size\tCtrl+0",
     "",
     {edit_keys::Key('0', Held::Down, Held::Either),
      edit_keys::Key(VK_NUMPAD0, Held::Down, Held::Either)},
     kNeedsNothing,
     nullptr,
     &edit_run::ZoomReset},
};

constexpr const EditCommandSpec& SpecOf(EditCommand command) {
    return kEditCommands[static_cast<std::size_t>(command)];
}

constexpr bool EditCommandsInOrder() {
    for (std::size_t i = 0; i < std::size(kEditCommands); ++i)
        if (static_cast<std::size_t>(kEditCommands[i].command) != i) return false;
    return true;
}
static_assert(EditCommandsInOrder(), "one row for each command, in the order of EditCommand");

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
