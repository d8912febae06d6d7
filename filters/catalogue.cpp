#include "filters/catalogue.h"

#include <array>
#include <cstddef>
#include <string>

#include "filters/indent.h"
#include "filters/reverse.h"
#include "filters/smear.h"
#include "filters/stretch.h"
#include "filters/substitution.h"
#include "filters/substitution_filters.h"

namespace qv {
namespace {

// A substitution filter: its chain of steps run on the art, planned once.
template <const auto& kSteps>
std::string Substitute(std::string_view art) {
    static const SubstitutionPlan plan(kSteps);
    return plan.Run(art);
}

std::string ApplyIndent(std::string_view art) {
    return Indent(art);
}

namespace steps = substitution_steps;
constexpr FilterMenu kMain = FilterMenu::Filters;
constexpr FilterMenu kMore = FilterMenu::MoreFilters;
constexpr LineBreaks kLines = LineBreaks::Rebuilt;

constexpr std::array<Filter, 34> kCatalogue{{
    {"BCurve", "bc", kMain, &Substitute<steps::kBCurve>},
    {"Bubble Top 1", "bt", kMain, &Substitute<steps::kBubbleTop1>},
    {"Bubble Top 2", "bt2", kMain, &Substitute<steps::kBubbleTop2>},
    {"Claw Top", "ct", kMain, &Substitute<steps::kClawTop>},
    {"Curve", "c", kMain, &Substitute<steps::kCurve>},
    {"Curve Bottom", "cb", kMain, &Substitute<steps::kCurveBottom>},
    {"Destroy", "des", kMain, &Substitute<steps::kDestroy>},
    {"Darken", "ar", kMain, &Substitute<steps::kDarken>},
    {"Dripping Top", "dr", kMain, &Substitute<steps::kDrippingTop>},
    {"Electric", "sgdgsdg", kMain, &Substitute<steps::kElectric>},
    {"Fire Bottom", "ewtwet", kMain, &Substitute<steps::kFireBottom>},
    {"Ghost", "asdas", kMain, &Substitute<steps::kGhost>},
    {"Indent", "sdre", kMain, &ApplyIndent, kLines, &Indent},
    {"JaG", "wrrew", kMain, &Substitute<steps::kJaG>},
    {"Lighten", "rew", kMain, &Substitute<steps::kLighten>},
    {"PCurve", "asd", kMain, &Substitute<steps::kPCurve>},
    {"PsY Top", "hgfh", kMain, &Substitute<steps::kPsYTop>},
    {"Random Bottom", "jk", kMain, &Substitute<steps::kRandomBottom>},
    {"Rapid", "lol", kMain, &Substitute<steps::kRapid>},
    {"Replace Lines", "sd", kMain, &Substitute<steps::kReplaceLines>},
    // More Filters
    {"Replace Slants", "try", kMore, &Substitute<steps::kReplaceSlants>},
    {"Reverse", "fgdh", kMore, &Reverse, kLines},
    {"Rounded Top", "bvnvb", kMore, &Substitute<steps::kRoundedTop>},
    {"Shadow", "as", kMore, &Substitute<steps::kShadow>},
    {"Smear", "ghfj", kMore, &Smear},
    {"Spike Bottom", "tutru", kMore, &Substitute<steps::kSpikeBottom>},
    {"Star Top", "bvmvcm", kMore, &Substitute<steps::kStarTop>},
    {"Straighten", "sdfsdf", kMore, &Substitute<steps::kStraighten>},
    {"Stretch", "mbvjhgj", kMore, &Stretch, kLines},
    {"Thicken Bottom", "jgfjgfdj", kMore, &Substitute<steps::kThickenBottom>},
    {"Thicken Top", "fdgjgfdj", kMore, &Substitute<steps::kThickenTop>},
    {"Tread Top", "sagasdgsdag", kMore, &Substitute<steps::kTreadTop>},
    {"Un-Indent", "kutrufjgfj", kMore, &UnIndent, kLines},
    {"Tarsk Top", "vvvvvvvvv", kMore, &Substitute<steps::kTarskTop>},
}};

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
