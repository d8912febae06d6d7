/*
 * Holds the fixed list of filters shown in the two filter menus, and the means to find and run
 * them. Substitution filters are chains of steps, planned on first use; the others name their own
 * functions. ApplyToArtLines runs a filter, and for filters that rebuild line breaks it first
 * turns every line end into CR LF, then afterwards puts each original end back, pairing them by
 * count. FindFilter looks up a filter by caption, ignoring ASCII case.
 */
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
    // As a function-local static, each chain is planned once, on its first call, and then reused.
    static const SubstitutionPlan plan(kSteps);
    return plan.Run(art);
}

// The catalogue entry of a substitution filter.
template <const auto& kSteps>
constexpr Filter Chain(std::string_view caption, std::string_view control, FilterMenu menu) {
    // Chains keep line breaks as they are and pass nullptr for the pumped form, so Run always
    // calls Substitute for them.
    return {caption, control, menu, &Substitute<kSteps>, LineBreaks::Kept, nullptr, kSteps};
}

// Gives the apply slot a function of the art alone. Indent itself is also listed, in the slot
// where Chain passes nullptr.
std::string ApplyIndent(std::string_view art) {
    return Indent(art);
}

namespace steps = substitution_steps;
constexpr FilterMenu kMain = FilterMenu::Filters;
constexpr FilterMenu kMore = FilterMenu::MoreFilters;
constexpr LineBreaks kLines = LineBreaks::Rebuilt;

// FilterCatalogue returns entries in this order, and FindFilter returns the first caption that
// matches.
constexpr std::array<Filter, 34> kCatalogue{{
    Chain<steps::kBCurve>("BCurve", "bc", kMain),
    Chain<steps::kBubbleTop1>("Bubble Top 1", "bt", kMain),
    Chain<steps::kBubbleTop2>("Bubble Top 2", "bt2", kMain),
    Chain<steps::kClawTop>("Claw Top", "ct", kMain),
    Chain<steps::kCurve>("Curve", "c", kMain),
    Chain<steps::kCurveBottom>("Curve Bottom", "cb", kMain),
    Chain<steps::kDestroy>("Destroy", "des", kMain),
    Chain<steps::kDarken>("Darken", "ar", kMain),
    Chain<steps::kDrippingTop>("Dripping Top", "dr", kMain),
    Chain<steps::kElectric>("Electric", "sgdgsdg", kMain),
    Chain<steps::kFireBottom>("Fire Bottom", "ewtwet", kMain),
    Chain<steps::kGhost>("Ghost", "asdas", kMain),
    {"Indent", "sdre", kMain, &ApplyIndent, kLines, &Indent},
    Chain<steps::kJaG>("JaG", "wrrew", kMain),
    Chain<steps::kLighten>("Lighten", "rew", kMain),
    Chain<steps::kPCurve>("PCurve", "asd", kMain),
    Chain<steps::kPsYTop>("PsY Top", "hgfh", kMain),
    Chain<steps::kRandomBottom>("Random Bottom", "jk", kMain),
    Chain<steps::kRapid>("Rapid", "lol", kMain),
    Chain<steps::kReplaceLines>("Replace Lines", "sd", kMain),
    // More Filters
    Chain<steps::kReplaceSlants>("Replace Slants", "try", kMore),
    {"Reverse", "fgdh", kMore, &Reverse, kLines},
    Chain<steps::kRoundedTop>("Rounded Top", "bvnvb", kMore),
    Chain<steps::kShadow>("Shadow", "as", kMore),
    {"Smear", "ghfj", kMore, &Smear},
    Chain<steps::kSpikeBottom>("Spike Bottom", "tutru", kMore),
    Chain<steps::kStarTop>("Star Top", "bvmvcm", kMore),
    Chain<steps::kStraighten>("Straighten", "sdfsdf", kMore),
    {"Stretch", "mbvjhgj", kMore, &Stretch, kLines},
    Chain<steps::kThickenBottom>("Thicken Bottom", "jgfjgfdj", kMore),
    Chain<steps::kThickenTop>("Thicken Top", "fdgjgfdj", kMore),
    Chain<steps::kTreadTop>("Tread Top", "sagasdgsdag", kMore),
    {"Un-Indent", "kutrufjgfj", kMore, &UnIndent, kLines},
    Chain<steps::kTarskTop>("Tarsk Top", "vvvvvvvvv", kMore),
}};

// Only A to Z are folded; every other byte, including those above 127, is compared as it is.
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
    // The pumped form is used only when the filter has one and the pump is set; otherwise the
    // plain apply runs.
    return filter.applyPumped && pump ? filter.applyPumped(art, pump) : filter.apply(art);
}

}  // namespace

std::string ApplyToArtLines(const Filter& filter, std::string_view art, const EventPump& pump) {
    // Filters that keep breaks, and art with no CR or LF, need no rewriting.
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
        // A CR counts as part of CR LF only when an LF follows it directly. LF then CR counts as
        // two separate ends, and each becomes CR LF.
        const bool crLf = c == '\r' && i + 1 < art.size() && art[i + 1] == '\n';
        allCrLf = allCrLf && crLf;
        ends.push_back(art.substr(i, crLf ? 2 : 1));
        joined += "\r\n";
        if (crLf) ++i;
    }
    // Every end was already CR LF, so joined equals art and the filter runs on the original.
    if (allCrLf) return Run(filter, art, pump);
    std::string out = Run(filter, joined, pump);
    std::vector<std::size_t> breaks;  // the CR LFs of the result
    for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at + 2))
        breaks.push_back(at);
    if (breaks.size() != ends.size()) return out;  // no line of it to match
    std::string result;
    result.reserve(out.size());
    std::size_t from = 0;
    // For example, "a\nb\rc" records the ends LF and CR and joins to "a\r\nb\r\nc". A result of
    // "A\r\nB\r\nC" then becomes "A\nB\rC".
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

// Returns nullptr when no caption matches.
const Filter* FindFilter(std::string_view caption) {
    for (const Filter& filter : kCatalogue)
        if (EqualIgnoringAsciiCase(filter.caption, caption)) return &filter;
    return nullptr;
}

}  // namespace qv
