#include "filters/catalogue.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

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

std::string Run(const Filter& filter, std::string_view art, const EventPump& pump) {
    return filter.applyPumped && pump ? filter.applyPumped(art, pump) : filter.apply(art);
}

}  // namespace

std::string ApplyToArtLines(const Filter& filter, std::string_view art, const EventPump& pump) {
    if (filter.breaks == LineBreaks::Kept || art.find_first_of("\r\n") == std::string_view::npos)
        return Run(filter, art, pump);
    // The art's line ends in order, and its lines joined by CR LF.
    std::vector<std::string_view> ends;
    std::string joined;
    joined.reserve(art.size() + art.size() / 8);
    bool allCrLf = true;
    for (std::size_t i = 0; i < art.size(); ++i) {
        const char c = art[i];
        if (c != '\r' && c != '\n') {
            joined += c;
            continue;
        }
        const bool crLf = c == '\r' && i + 1 < art.size() && art[i + 1] == '\n';
        allCrLf = allCrLf && crLf;
        ends.push_back(art.substr(i, crLf ? 2 : 1));
        joined += "\r\n";
        if (crLf) ++i;
    }
    if (allCrLf) return Run(filter, art, pump);
    std::string out = Run(filter, joined, pump);
    std::vector<std::size_t> breaks;  // the CR LFs of the result
    for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at + 2))
        breaks.push_back(at);
    if (breaks.size() != ends.size()) return out;  // no line of it to match
    std::string result;
    result.reserve(out.size());
    std::size_t from = 0;
    for (std::size_t k = 0; k < breaks.size(); ++k) {
        result.append(out, from, breaks[k] - from);
        result += ends[k];
        from = breaks[k] + 2;
    }
    result.append(out, from, std::string::npos);
    return result;
}

std::span<const Filter> FilterCatalogue() {
    return kCatalogue;
}

const Filter* FindFilter(std::string_view caption) {
    for (const Filter& filter : kCatalogue)
        if (EqualIgnoringAsciiCase(filter.caption, caption)) return &filter;
    return nullptr;
}

}  // namespace qv
