// The substitution filters, each a fixed chain of replace-all steps: every
// step is applied to the result of the one before (see RunSubstitutionSteps).
// The catalogue (catalogue.cpp) gives them their captions and menus. Bytes are
// Windows-1252; each step's comment shows its strings as they look.
#pragma once

#include "filters/substitution.h"

namespace qv::substitution_steps {

// kBCurve, kCurve and kPCurve turn slants into a pair of brackets each. kStraighten maps all six
// brackets back to slants, so any of them followed by kStraighten restores the slants, though it
// also turns brackets the art already had into slants.
inline constexpr SubstitutionStep kBCurve[] = {
    {"\\", "]"},  // "\" -> "]"
    {"/", "["},   // "/" -> "["
};
// Each run of "¯" is taken three at a time from the left, and any one or two left over stay as
// they are: a run of five gives one replacement followed by "¯¯".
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
// Each line gets shorter by its count of spaces, so the columns after them close up.
inline constexpr SubstitutionStep kDestroy[] = {
    {" ", ""},  // "␣" -> nothing
};
// This undoes kLighten only in part: kLighten turns both "/␣" and "␣/" into ",´", and this step
// turns every ",´" back into "/␣".
inline constexpr SubstitutionStep kDarken[] = {
    {"\xA6", "|"},    // "¦" -> "|"
    {",\xB4", "/ "},  // ",´" -> "/␣"
    {"`,", " \\"},    // "`," -> "␣\"
    {":", ";"},       // ":" -> ";"
};
inline constexpr SubstitutionStep kDrippingTop[] = {
    {"\xAF\xAF\xAF\xAF\xAF", "\xAF\\,/\xAF'v'"},  // "¯¯¯¯¯" -> "¯\,/¯'v'"
};
// For "|", twelve spaces, "|", the first step matches the last six spaces with the closing bar and
// gives "|", six spaces, "--^v^|". The second step then gives "|^v^----^v^|", two bytes shorter.
// With exactly six spaces, only the first step finds anything.
inline constexpr SubstitutionStep kElectric[] = {
    {"      |", "--^v^|"},  // "␣␣␣␣␣␣|" -> "--^v^|"
    {"|      ", "|^v^--"},  // "|␣␣␣␣␣␣" -> "|^v^--"
};
inline constexpr SubstitutionStep kFireBottom[] = {
    {"___", "_')\\."},  // "___" -> "_')\."
};
// "¯", "_", "/" and "\" each become two bytes, so lines holding them get longer. No later step
// matches what an earlier one inserted, so the order of the steps does not change the result.
inline constexpr SubstitutionStep kGhost[] = {
    {"\xAF", "\xA8\xA8"},  // "¯" -> "¨¨"
    {"/", ".\xB7"},        // "/" -> ".·"
    {"\\", "\xB7."},       // "\" -> "·."
    {"|", ":"},            // "|" -> ":"
    {"_", ".."},           // "_" -> ".."
    {"\xA6", ":"},         // "¦" -> ":"
};
// The replacement begins and ends with "¯", but inserted text is not searched again. Eight "¯"
// therefore give two replacements, "¯`v´¯¯`v´¯".
inline constexpr SubstitutionStep kJaG[] = {
    {"\xAF\xAF\xAF\xAF", "\xAF`v\xB4\xAF"},  // "¯¯¯¯" -> "¯`v´¯"
};
// This is kReplaceLines, then kReplaceSlants, then ";" to ":". "/␣" is tried before "␣/", so in
// "␣/␣" the slash takes the space after it, and the result is "␣,´".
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
// Like kElectric, but with three spaces; each match shortens its line by one byte.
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
// There is one step for each bar byte, so this works on art both before and after kReplaceLines.
inline constexpr SubstitutionStep kRoundedTop[] = {
    {"|\xAF\xAF", "|'\x98\xAF"},        // "|¯¯" -> "|'˜¯"
    {"\xA6\xAF\xAF", "\xA6'\x98\xAF"},  // "¦¯¯" -> "¦'˜¯"
};
// "|␣|" becomes "|;|" in the first step, which leaves no "|␣" for the second step.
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
}  // namespace qv::substitution_steps
