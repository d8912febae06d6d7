/*
 * Looks up rows of the kEditCommands table by menu id, by Ctrl+letter control character and by
 * virtual key with its modifiers, and decides from an EditState whether a row's needs are met. It
 * also builds and tracks the art view's context menu from kContextMenuOrder. Each lookup scans the
 * table in order and returns the first row that matches. The context menu only returns the chosen
 * command; it does not run it.
 */
#include "artview/edit_commands.h"

#include <string>

#include "winui/art_codec.h"
#include "winui/handles.h"

namespace qv {
namespace {

// Held::Either accepts both states; otherwise Down must match a held key and Up a released one.
bool Matches(Held wanted, bool held) {
    return wanted == Held::Either || (wanted == Held::Down) == held;
}

}  // namespace

namespace edit_run {
bool TypeOverOn(const EditState& state) {
    return state.typeOver;
}
bool TransparentSpacesOn(const EditState& state) {
    return state.transparentSpaces;
}
}  // namespace edit_run

const EditCommandSpec* EditCommandById(UINT id) {
    for (const EditCommandSpec& spec : kEditCommands)
        if (spec.id == id) return &spec;
    return nullptr;
}

bool CanRun(const EditCommandSpec& spec, const EditState& state) {
    const unsigned needs = spec.needs;
    // kChangesArt and kNeedsEditable both need an editable view, so either bit blocks the command
    // while the art is read-only.
    if ((needs & (kChangesArt | kNeedsEditable)) && !state.editable) return false;
    if ((needs & kNeedsSelection) && !state.selected) return false;
    if ((needs & kNeedsBlock) && !state.block) return false;
    if ((needs & kNeedsUndo) && !state.canUndo) return false;
    if ((needs & kNeedsText) && !state.hasText) return false;
    if ((needs & kNeedsClipboardText) && !state.clipboardText) return false;
    return true;
}

const EditCommandSpec* FindEditChar(wchar_t c, bool shift) {
    // Ctrl+A to Ctrl+Z type control characters 1 to 26. For example, 26 maps to 'A' + 25 = 'Z',
    // which finds Undo with Shift up and Redo's second key with Shift down.
    if (c < 1 || c > 26) return nullptr;
    const auto letter = static_cast<wchar_t>(L'A' + c - 1);
    for (const EditCommandSpec& spec : kEditCommands)
        for (const EditKey& key : spec.keys)
            if (key.ctrlLetter == letter && Matches(key.shift, shift)) return &spec;
    return nullptr;
}

const EditCommandSpec* FindEditKey(UINT virtualKey, bool control, bool shift) {
    // The ctrlLetter == 0 test keeps Ctrl+letter keys out, and virtualKey != 0 stops all-zero
    // unused slots from matching. For example, Insert with Ctrl held and Shift up finds Copy, and
    // with both up it finds Type-Over.
    for (const EditCommandSpec& spec : kEditCommands)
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
        // Items whose needs are unmet are added greyed rather than left out, so the menu keeps the
        // same shape.
        UINT flags = MF_STRING | (CanRun(spec, state) ? MF_ENABLED : MF_GRAYED);
        if (spec.checked) flags |= spec.checked(state) ? MF_CHECKED : MF_UNCHECKED;
        // The stored caption goes through WideFromArt before the wide-character AppendMenuW.
        const std::wstring caption = WideFromArt(spec.contextCaption);
        ::AppendMenuW(menu.get(), flags, spec.id, caption.c_str());
    }
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen item's id instead of sending
    // WM_COMMAND, and TPM_NONOTIFY keeps notifications from reaching owner.
    const auto chosen = static_cast<UINT>(::TrackPopupMenu(
        menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, owner, nullptr));
    // Dismissing the menu gives 0, which matches no row's id, so the result is nullopt.
    if (const EditCommandSpec* spec = EditCommandById(chosen)) return spec->command;
    return std::nullopt;
}

}  // namespace qv
