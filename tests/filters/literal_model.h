// A deliberately plain model of the art filters, written the slow, literal
// way: replace-all rebuilds the text after every replacement and lower-cases
// fresh copies each time, lines are fetched one at a time by searching from
// the start of the text. The differential test checks the real filters
// against it; the worked examples check the model's helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "filters/substitution.h"

namespace qv::test {

// The real engine's single replace-all step: a chain of one step.
std::string ReplaceString(std::string_view text, std::string_view find,
                          std::string_view replacement);

}  // namespace qv::test

namespace qv::test::model {

std::string ReplaceString(std::string text, const std::string& find,
                          const std::string& replacement);
std::string RunSteps(std::string text, std::span<const SubstitutionStep> steps);

// The number of lines: 0 for the empty text, else one more than its CRs.
std::int32_t CountLines(const std::string& text);
// Line n (from 1) without CRs and LFs; empty when n is below 1 or above the
// count. A text without a CR is one line.
std::string GetLine(const std::string& text, std::int32_t n);

std::string Indent(const std::string& text, const std::function<void()>& pump);
std::string UnIndent(const std::string& text);
std::string Stretch(const std::string& text);
// Every character of `s` twice.
std::string DoubleChars(const std::string& s);
// Character n (from 1) as a string; empty when n is 0 or past the end.
std::string GetChar(const std::string& s, std::size_t n);
std::string Reverse(const std::string& text);
// The characters of `s` in reverse order.
std::string ReverseString(const std::string& s);
// Every `a` exchanged for `b` and every `b` for `a`, left to right, exactly;
// the text unchanged when either is empty.
std::string SwapStrings(std::string text, const std::string& a, const std::string& b);
std::string Smear(const std::string& text);
// Smear's chain: "|" by the broken bar, then for each mark three, two and
// one spaces in front of it shaded.
std::span<const SubstitutionStep> SmearSteps();

// The model of the catalogue filter with caption `caption` (its chain of
// steps, or its line filter) on `text`, or nothing for an unknown caption.
// The model's own table of captions stays apart from the catalogue's wiring,
// so that a filter wired to the wrong chain shows up.
std::optional<std::string> ApplyFilter(std::string_view caption, const std::string& text,
                                       const std::function<void()>& pump);

}  // namespace qv::test::model
