#include "artview/edit_commands.h"

#include <string>

#include "artview/art_view.h"
#include "winui/art_codec.h"
#include "winui/handles.h"

namespace qv {
namespace {

using E = EditCommand;

constexpr EditKey Ctrl(wchar_t letter, Held shift = Held::Either) {
    return {letter, 0, Held::Down, shift};
}
constexpr EditKey Key(UINT virtualKey, Held control, Held shift) {
    return {0, virtualKey, control, shift};
}

bool Never(const EditState&) {
    return false;
}

// The item ids are the Edit menu's; the program's other menus keep clear of
// them.
constexpr EditCommandSpec kCommands[] = {
    {E::Undo,
     501,
     "Undo\tCtrl+Z",
     "&Undo",
     {Ctrl('Z', Held::Up)},
     kChangesArt | kNeedsUndo,
     Never,
     [](ArtView& view) {
         if (!view.Refused()) (void)view.Undo();
     }},
    {E::Redo,
     502,
     "Redo\tCtrl+Y",
     "",
     {Ctrl('Y'), Ctrl('Z', Held::Down)},
     kChangesArt,
     Never,
     [](ArtView& view) {
         if (!view.Refused()) (void)view.Redo();
     }},
    {E::Cut,
     503,
     "Cut\tCtrl+X",
     "Cu&t",
     {Ctrl('X'), Key(VK_DELETE, Held::Either, Held::Down)},
     kChangesArt | kNeedsSelection,
     Never,
     [](ArtView& view) { view.Cut(); }},
    {E::Copy,
     504,
     "Copy\tCtrl+C",
     "&Copy",
     {Ctrl('C'), Key(VK_INSERT, Held::Down, Held::Up)},
     kNeedsSelection,
     Never,
     [](ArtView& view) { view.Copy(); }},
    {E::Paste,
     505,
     "Paste\tCtrl+V",
     "&Paste",
     {Ctrl('V', Held::Up), Key(VK_INSERT, Held::Up, Held::Down)},
     kChangesArt | kNeedsClipboardText,
     Never,
     [](ArtView& view) { view.Paste(); }},
    {E::PasteOver,
     508,
     "Paste Over\tCtrl+Shift+V",
     "Paste &Over\tCtrl+Shift+V",
     {Ctrl('V', Held::Down)},
     kChangesArt | kNeedsClipboardText,
     Never,
     [](ArtView& view) { view.PasteOver(); }},
    // Del itself deletes as typing does (the character after the caret
    // when nothing is selected): the view's own key, not this command.
    {E::Delete,
     506,
     "Delete\tDel",
     "&Delete",
     {},
     kChangesArt | kNeedsSelection,
     Never,
     [](ArtView& view) { view.Clear(); }},
    {E::SelectAll,
     507,
     "Select All\tCtrl+A",
     "Select &All",
     {Ctrl('A')},
     kNeedsText,
     Never,
     [](ArtView& view) { view.SelectAll(); }},
    {E::Fill,
     509,
     "Fill",
     "&Fill",
     {},
     kChangesArt | kNeedsSelection,
     Never,
     [](ArtView& view) { view.Fill(); }},
    {E::FlipLeftRight,
     510,
     "Flip Left-Right",
     "Flip &Left-Right",
     {},
     kChangesArt | kNeedsBlock,
     Never,
     [](ArtView& view) { view.FlipBlock(Flip::LeftRight); }},
    {E::FlipUpsideDown,
     511,
     "Flip Upside-Down",
     "Flip Upside-Do&wn",
     {},
     kChangesArt | kNeedsBlock,
     Never,
     [](ArtView& view) { view.FlipBlock(Flip::UpsideDown); }},
    {E::TypeOver,
     512,
     "Type-Over\tIns",
     "T&ype-Over\tIns",
     {Key(VK_INSERT, Held::Up, Held::Up)},
     kNeedsEditable,
     [](const EditState& state) { return state.typeOver; },
     [](ArtView& view) { view.ToggleTypeOver(); }},
    {E::TransparentSpaces,
     513,
     "Transparent Spaces",
     "Transparent &Spaces",
     {},
     kNeedsNothing,
     [](const EditState& state) { return state.transparentSpaces; },
     [](ArtView& view) { view.ToggleTransparentSpaces(); }},
};

constexpr bool InEnumOrder() {
    for (std::size_t i = 0; i < std::size(kCommands); ++i)
        if (static_cast<std::size_t>(kCommands[i].command) != i) return false;
    return true;
}
static_assert(InEnumOrder(), "one row for each command, in the order of EditCommand");

bool Matches(Held wanted, bool held) {
    return wanted == Held::Either || (wanted == Held::Down) == held;
}

bool HasCheck(const EditCommandSpec& spec) {
    return spec.checked != &Never;
}

}  // namespace

std::span<const EditCommandSpec> EditCommands() {
    return kCommands;
}

const EditCommandSpec& SpecOf(EditCommand command) {
    return kCommands[static_cast<std::size_t>(command)];
}

const EditCommandSpec* EditCommandById(UINT id) {
    for (const EditCommandSpec& spec : kCommands)
        if (spec.id == id) return &spec;
    return nullptr;
}

bool CanRun(const EditCommandSpec& spec, const EditState& state) {
    const unsigned needs = spec.needs;
    if ((needs & (kChangesArt | kNeedsEditable)) && !state.editable) return false;
    if ((needs & kNeedsSelection) && !state.selected) return false;
    if ((needs & kNeedsBlock) && !state.block) return false;
    if ((needs & kNeedsUndo) && !state.canUndo) return false;
    if ((needs & kNeedsText) && !state.hasText) return false;
    if ((needs & kNeedsClipboardText) && !state.clipboardText) return false;
    return true;
}

const EditCommandSpec* FindEditChar(wchar_t c, bool shift) {
    if (c < 1 || c > 26) return nullptr;
    const auto letter = static_cast<wchar_t>(L'A' + c - 1);
    for (const EditCommandSpec& spec : kCommands)
        for (const EditKey& key : spec.keys)
            if (key.ctrlLetter == letter && Matches(key.shift, shift)) return &spec;
    return nullptr;
}

const EditCommandSpec* FindEditKey(UINT virtualKey, bool control, bool shift) {
    for (const EditCommandSpec& spec : kCommands)
        for (const EditKey& key : spec.keys)
            if (key.ctrlLetter == 0 && key.virtualKey == virtualKey && virtualKey != 0 &&
                Matches(key.control, control) && Matches(key.shift, shift))
                return &spec;
    return nullptr;
}

std::optional<EditCommand> ChooseFromContextMenu(HWND owner, POINT at, const EditState& state) {
    const MenuHandle menu(::CreatePopupMenu());
    if (!menu) return std::nullopt;
    for (const EditMenuEntry& entry : kContextMenuOrder) {
        if (!entry) {
            ::AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const EditCommandSpec& spec = SpecOf(*entry);
        UINT flags = MF_STRING | (CanRun(spec, state) ? MF_ENABLED : MF_GRAYED);
        if (HasCheck(spec)) flags |= spec.checked(state) ? MF_CHECKED : MF_UNCHECKED;
        const std::wstring caption = WideFromArt(spec.contextCaption);
        ::AppendMenuW(menu.get(), flags, spec.id, caption.c_str());
    }
    const auto chosen = static_cast<UINT>(::TrackPopupMenu(
        menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    if (const EditCommandSpec* spec = EditCommandById(chosen)) return spec->command;
    return std::nullopt;
}

}  // namespace qv
