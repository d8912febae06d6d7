#include "app/editor_menus.h"

#include <vector>

#include "app/art_codec.h"

namespace qv {
namespace {

// Item ids: the fixed commands, then one per catalogue entry.
constexpr UINT kFirstFixedId = 100;
constexpr UINT kFirstFilterId = 1000;

struct FixedItem {
    std::string_view caption;  // empty: a separator
    EditorCommand command;
};

struct FixedMenu {
    std::string_view caption;
    std::vector<FixedItem> items;
};

constexpr UINT FixedId(EditorCommand c) {
    return kFirstFixedId + static_cast<UINT>(c);
}

void AppendItem(HMENU menu, UINT flags, UINT_PTR id, std::string_view caption) {
    const std::wstring text = WideFromArt(caption);
    ::AppendMenuW(menu, flags, id, text.c_str());
}

HMENU BuildFixedMenu(const FixedMenu& m) {
    HMENU menu = ::CreatePopupMenu();
    for (const FixedItem& item : m.items) {
        if (item.caption.empty())
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendItem(menu, MF_STRING, FixedId(item.command), item.caption);
    }
    return menu;
}

HMENU BuildFiltersMenu() {
    HMENU filters = ::CreatePopupMenu();
    HMENU more = ::CreatePopupMenu();
    const auto catalogue = FilterCatalogue();
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const Filter& f = catalogue[i];
        AppendItem(f.menu == FilterMenu::Filters ? filters : more, MF_STRING, kFirstFilterId + i,
                   f.caption);
    }
    AppendItem(filters, MF_POPUP, reinterpret_cast<UINT_PTR>(more), "More Filters");
    return filters;
}

}  // namespace

HMENU BuildEditorMenuBar() {
    using C = EditorCommand;
    const FixedMenu file{"File",
                         {{"New", C::New},
                          {"Open...", C::Open},
                          {"Save", C::Save},
                          {"", C::New},
                          {"Exit", C::Exit}}};
    const FixedMenu options{
        "Options",
        {{"Adv 1", C::Adv1}, {"Adv 2", C::Adv2}, {"Adv 3", C::Adv3}, {"Browser", C::Browser}}};
    const FixedMenu scroll{"Scroll",
                           {{"Scroll AOL 2.5+", C::Scroll}, {"Stop Scroll", C::StopScroll}}};

    HMENU bar = ::CreateMenu();
    AppendItem(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(BuildFixedMenu(file)), file.caption);
    AppendItem(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(BuildFixedMenu(options)), options.caption);
    AppendItem(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(BuildFiltersMenu()), "Filters");
    AppendItem(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(BuildFixedMenu(scroll)), scroll.caption);
    return bar;
}

std::optional<MenuChoice> MenuChoiceFromId(UINT id) {
    const auto catalogue = FilterCatalogue();
    if (id >= kFirstFilterId && id - kFirstFilterId < catalogue.size())
        return MenuChoice{EditorCommand::Filter, &catalogue[id - kFirstFilterId]};
    if (id >= FixedId(EditorCommand::New) && id <= FixedId(EditorCommand::StopScroll) &&
        id != FixedId(EditorCommand::Filter))
        return MenuChoice{static_cast<EditorCommand>(id - kFirstFixedId)};
    return std::nullopt;
}

UINT MenuId(EditorCommand command) {
    return FixedId(command);
}

void EnableCommand(HMENU bar, EditorCommand command, bool enabled) {
    const UINT state = MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED);
    if (command != EditorCommand::Filter) {
        ::EnableMenuItem(bar, FixedId(command), state);
        return;
    }
    const std::size_t filters = FilterCatalogue().size();
    for (std::size_t i = 0; i < filters; ++i)
        ::EnableMenuItem(bar, kFirstFilterId + static_cast<UINT>(i), state);
}

}  // namespace qv
