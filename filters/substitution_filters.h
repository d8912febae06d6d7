// The substitution filters: every filter of the Filters menu and its More
// Filters submenu that is a fixed chain of replace-all steps. Each step is
// applied to the result of the one before (see RunSubstitutionSteps). Bytes
// are Windows-1252; each step's comment shows its strings as they look.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "filters/catalogue.h"
#include "filters/substitution.h"

namespace qv {

struct SubstitutionFilter {
    std::string_view caption;  // menu caption
    std::string_view control;  // menu control name
    FilterMenu menu;
    std::span<const SubstitutionStep> steps;
};

namespace substitution_steps {

inline constexpr SubstitutionStep kBCurve[] = {
    {"\\", "]"},  // "\" -> "]"
    {"/", "["},   // "/" -> "["
};
inline constexpr SubstitutionStep kBubbleTop1[] = {
    {"\xAF\xAF\xAF", "\xB0'\xB0'\xB0'"},  // "¯¯¯" -> "°'°'°'"
};
inline constexpr SubstitutionStep kBubbleTop2[] = {
    {"\xAF\xAF\xAF", "\xBA\xB0\xB0\xB0'"},  // "¯¯¯" -> "º°°°'"
};
inline constexpr SubstitutionStep kClawTop[] = {
    {"\xAF\xAF\xAF\xAF\xAF\xAF", "\xAF\\(\xAF)/\"\xAF"},  // "¯¯¯¯¯¯" -> "¯\(¯)/"¯"
};
inline constexpr SubstitutionStep kCurve[] = {
    {"\\", ")"},  // "\" -> ")"
    {"/", "("},   // "/" -> "("
};
inline constexpr SubstitutionStep kCurveBottom[] = {
    {"___", "\xEE,\xEE,\xEE,"},  // "___" -> "î,î,î,"
};
inline constexpr SubstitutionStep kDestroy[] = {
    {" ", ""},  // "␣" -> nothing
};
inline constexpr SubstitutionStep kDarken[] = {
    {"\xA6", "|"},    // "¦" -> "|"
    {",\xB4", "/ "},  // ",´" -> "/␣"
    {"`,", " \\"},    // "`," -> "␣\"
    {":", ";"},       // ":" -> ";"
};
inline constexpr SubstitutionStep kDrippingTop[] = {
    {"\xAF\xAF\xAF\xAF\xAF", "\xAF\\,/\xAF'v'"},  // "¯¯¯¯¯" -> "¯\,/¯'v'"
};
inline constexpr SubstitutionStep kElectric[] = {
    {"      |", "--^v^|"},  // "␣␣␣␣␣␣|" -> "--^v^|"
    {"|      ", "|^v^--"},  // "|␣␣␣␣␣␣" -> "|^v^--"
};
inline constexpr SubstitutionStep kFireBottom[] = {
    {"___", "_')\\."},  // "___" -> "_')\."
};
inline constexpr SubstitutionStep kGhost[] = {
    {"\xAF", "\xA8\xA8"},  // "¯" -> "¨¨"
    {"/", ".\xB7"},        // "/" -> ".·"
    {"\\", "\xB7."},       // "\" -> "·."
    {"|", ":"},            // "|" -> ":"
    {"_", ".."},           // "_" -> ".."
    {"\xA6", ":"},         // "¦" -> ":"
};
inline constexpr SubstitutionStep kJaG[] = {
    {"\xAF\xAF\xAF\xAF", "\xAF`v\xB4\xAF"},  // "¯¯¯¯" -> "¯`v´¯"
};
inline constexpr SubstitutionStep kLighten[] = {
    {"|", "\xA6"},    // "|" -> "¦"
    {"/ ", ",\xB4"},  // "/␣" -> ",´"
    {"\\ ", "`,"},    // "\␣" -> "`,"
    {" /", ",\xB4"},  // "␣/" -> ",´"
    {" \\", "`,"},    // "␣\" -> "`,"
    {";", ":"},       // ";" -> ":"
};
inline constexpr SubstitutionStep kPCurve[] = {
    {"\\", "}"},  // "\" -> "}"
    {"/", "{"},   // "/" -> "{"
};
inline constexpr SubstitutionStep kPsYTop[] = {
    {"\xAF\xAF\xAF", "`'\xAF`\x93"},  // "¯¯¯" -> "`'¯`“"
};
inline constexpr SubstitutionStep kRandomBottom[] = {
    {"___", "-\x82\x84\x82\xB8\x82"},  // "___" -> "-‚„‚¸‚"
};
inline constexpr SubstitutionStep kRapid[] = {
    {"   |", "-=|"},  // "␣␣␣|" -> "-=|"
    {"|   ", "|=-"},  // "|␣␣␣" -> "|=-"
};
inline constexpr SubstitutionStep kReplaceLines[] = {
    {"|", "\xA6"},  // "|" -> "¦"
};
inline constexpr SubstitutionStep kReplaceSlants[] = {
    {"/ ", ",\xB4"},  // "/␣" -> ",´"
    {"\\ ", "`,"},    // "\␣" -> "`,"
    {" /", ",\xB4"},  // "␣/" -> ",´"
    {" \\", "`,"},    // "␣\" -> "`,"
};
inline constexpr SubstitutionStep kRoundedTop[] = {
    {"|\xAF\xAF", "|'\x98\xAF"},        // "|¯¯" -> "|'˜¯"
    {"\xA6\xAF\xAF", "\xA6'\x98\xAF"},  // "¦¯¯" -> "¦'˜¯"
};
inline constexpr SubstitutionStep kShadow[] = {
    {" |", ";|"},  // "␣|" -> ";|"
    {"| ", "|;"},  // "|␣" -> "|;"
};
inline constexpr SubstitutionStep kSpikeBottom[] = {
    {"___", "\xB8\xA1\xB8\xA1\xB8\xA1"},  // "___" -> "¸¡¸¡¸¡"
};
inline constexpr SubstitutionStep kStarTop[] = {
    {"\xAF\xAF\xAF", "`**\xAF"},  // "¯¯¯" -> "`**¯"
};
inline constexpr SubstitutionStep kStraighten[] = {
    {"}", "\\"},  // "}" -> "\"
    {"{", "/"},   // "{" -> "/"
    {"]", "\\"},  // "]" -> "\"
    {"[", "/"},   // "[" -> "/"
    {")", "\\"},  // ")" -> "\"
    {"(", "/"},   // "(" -> "/"
};
inline constexpr SubstitutionStep kThickenBottom[] = {
    {"___", "\xB8\x82\xB8\x82\xB8\x82"},  // "___" -> "¸‚¸‚¸‚"
};
inline constexpr SubstitutionStep kThickenTop[] = {
    {"\xAF\xAF\xAF", "\x94\x91\x94\x91\x94\x91"},  // "¯¯¯" -> "”‘”‘”‘"
};
inline constexpr SubstitutionStep kTreadTop[] = {
    {"\xAF\xAF\xAF", "\xAA\x91\xAA\x91\xAA\x91"},  // "¯¯¯" -> "ª‘ª‘ª‘"
};
inline constexpr SubstitutionStep kTarskTop[] = {
    {"\xAF\xAF\xAF", "\xAF)/\xAF"},  // "¯¯¯" -> "¯)/¯"
};
}  // namespace substitution_steps

// The 29 substitution filters in menu order: the Filters menu first, then More
// Filters. (The line filters that sit between them in the menus are not here.)
inline constexpr std::array<SubstitutionFilter, 29> kSubstitutionFilters{{
    {"BCurve", "bc", FilterMenu::Filters, substitution_steps::kBCurve},
    {"Bubble Top 1", "bt", FilterMenu::Filters, substitution_steps::kBubbleTop1},
    {"Bubble Top 2", "bt2", FilterMenu::Filters, substitution_steps::kBubbleTop2},
    {"Claw Top", "ct", FilterMenu::Filters, substitution_steps::kClawTop},
    {"Curve", "c", FilterMenu::Filters, substitution_steps::kCurve},
    {"Curve Bottom", "cb", FilterMenu::Filters, substitution_steps::kCurveBottom},
    {"Destroy", "des", FilterMenu::Filters, substitution_steps::kDestroy},
    {"Darken", "ar", FilterMenu::Filters, substitution_steps::kDarken},
    {"Dripping Top", "dr", FilterMenu::Filters, substitution_steps::kDrippingTop},
    {"Electric", "sgdgsdg", FilterMenu::Filters, substitution_steps::kElectric},
    {"Fire Bottom", "ewtwet", FilterMenu::Filters, substitution_steps::kFireBottom},
    {"Ghost", "asdas", FilterMenu::Filters, substitution_steps::kGhost},
    {"JaG", "wrrew", FilterMenu::Filters, substitution_steps::kJaG},
    {"Lighten", "rew", FilterMenu::Filters, substitution_steps::kLighten},
    {"PCurve", "asd", FilterMenu::Filters, substitution_steps::kPCurve},
    {"PsY Top", "hgfh", FilterMenu::Filters, substitution_steps::kPsYTop},
    {"Random Bottom", "jk", FilterMenu::Filters, substitution_steps::kRandomBottom},
    {"Rapid", "lol", FilterMenu::Filters, substitution_steps::kRapid},
    {"Replace Lines", "sd", FilterMenu::Filters, substitution_steps::kReplaceLines},
    {"Replace Slants", "try", FilterMenu::MoreFilters, substitution_steps::kReplaceSlants},
    {"Rounded Top", "bvnvb", FilterMenu::MoreFilters, substitution_steps::kRoundedTop},
    {"Shadow", "as", FilterMenu::MoreFilters, substitution_steps::kShadow},
    {"Spike Bottom", "tutru", FilterMenu::MoreFilters, substitution_steps::kSpikeBottom},
    {"Star Top", "bvmvcm", FilterMenu::MoreFilters, substitution_steps::kStarTop},
    {"Straighten", "sdfsdf", FilterMenu::MoreFilters, substitution_steps::kStraighten},
    {"Thicken Bottom", "jgfjgfdj", FilterMenu::MoreFilters, substitution_steps::kThickenBottom},
    {"Thicken Top", "fdgjgfdj", FilterMenu::MoreFilters, substitution_steps::kThickenTop},
    {"Tread Top", "sagasdgsdag", FilterMenu::MoreFilters, substitution_steps::kTreadTop},
    {"Tarsk Top", "vvvvvvvvv", FilterMenu::MoreFilters, substitution_steps::kTarskTop},
}};

// Runs one substitution filter on the art.
std::string ApplySubstitutionFilter(const SubstitutionFilter& filter, std::string_view art);

}  // namespace qv
