#include "filters/catalogue.h"

#include <array>
#include <cstddef>

#include "filters/indent.h"
#include "filters/reverse.h"
#include "filters/smear.h"
#include "filters/stretch.h"
#include "filters/substitution_filters.h"

namespace qv {
namespace {

// The index of the substitution filter with menu control `control`; a name
// that is not there stops the build.
consteval std::size_t SubstitutionIndex(std::string_view control) {
    for (std::size_t i = 0; i < kSubstitutionFilters.size(); ++i)
        if (kSubstitutionFilters[i].control == control) return i;
    throw "no substitution filter with this control";
}

template <std::size_t I>
std::string ApplySubstitution(std::string_view art, const EventPump&) {
    return ApplySubstitutionFilter(kSubstitutionFilters[I], art);
}

template <std::size_t I>
constexpr Filter Substitution() {
    const SubstitutionFilter& f = kSubstitutionFilters[I];
    return {f.caption, f.control, f.menu, &ApplySubstitution<I>};
}

#define QV_SUBSTITUTION(control) Substitution<SubstitutionIndex(control)>()

std::string ApplyIndent(std::string_view art, const EventPump& pump) {
    return Indent(art, pump);
}
std::string ApplyUnIndent(std::string_view art, const EventPump&) {
    return UnIndent(art);
}
std::string ApplyStretch(std::string_view art, const EventPump&) {
    return Stretch(art);
}
std::string ApplyReverse(std::string_view art, const EventPump&) {
    return Reverse(art);
}
std::string ApplySmear(std::string_view art, const EventPump&) {
    return Smear(art);
}

constexpr FilterMenu kMain = FilterMenu::Filters;
constexpr FilterMenu kMore = FilterMenu::MoreFilters;

constexpr std::array<Filter, 34> kCatalogue{{
    QV_SUBSTITUTION("bc"),
    QV_SUBSTITUTION("bt"),
    QV_SUBSTITUTION("bt2"),
    QV_SUBSTITUTION("ct"),
    QV_SUBSTITUTION("c"),
    QV_SUBSTITUTION("cb"),
    QV_SUBSTITUTION("des"),
    QV_SUBSTITUTION("ar"),
    QV_SUBSTITUTION("dr"),
    QV_SUBSTITUTION("sgdgsdg"),
    QV_SUBSTITUTION("ewtwet"),
    QV_SUBSTITUTION("asdas"),
    {"Indent", "sdre", kMain, &ApplyIndent},
    QV_SUBSTITUTION("wrrew"),
    QV_SUBSTITUTION("rew"),
    QV_SUBSTITUTION("asd"),
    QV_SUBSTITUTION("hgfh"),
    QV_SUBSTITUTION("jk"),
    QV_SUBSTITUTION("lol"),
    QV_SUBSTITUTION("sd"),
    // More Filters
    QV_SUBSTITUTION("try"),
    {"Reverse", "fgdh", kMore, &ApplyReverse},
    QV_SUBSTITUTION("bvnvb"),
    QV_SUBSTITUTION("as"),
    {"Smear", "ghfj", kMore, &ApplySmear},
    QV_SUBSTITUTION("tutru"),
    QV_SUBSTITUTION("bvmvcm"),
    QV_SUBSTITUTION("sdfsdf"),
    {"Stretch", "mbvjhgj", kMore, &ApplyStretch},
    QV_SUBSTITUTION("jgfjgfdj"),
    QV_SUBSTITUTION("fdgjgfdj"),
    QV_SUBSTITUTION("sagasdgsdag"),
    {"Un-Indent", "kutrufjgfj", kMore, &ApplyUnIndent},
    QV_SUBSTITUTION("vvvvvvvvv"),
}};

#undef QV_SUBSTITUTION

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

}  // namespace

std::span<const Filter> FilterCatalogue() {
    return kCatalogue;
}

const Filter* FindFilter(std::string_view caption) {
    for (const Filter& filter : kCatalogue)
        if (EqualIgnoringAsciiCase(filter.caption, caption)) return &filter;
    return nullptr;
}

}  // namespace qv
