// A deliberately plain model of the art filters, written the slow, literal
// way: replace-all rebuilds the text after every replacement and lower-cases
// fresh copies each time, lines are fetched one at a time by searching from
// the start of the text. The differential test checks the real filters
// against it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "filters/substitution.h"

namespace qv::model {

std::string ReplaceString(std::string text, const std::string& find,
                          const std::string& replacement);
std::string RunSteps(std::string text, std::span<const SubstitutionStep> steps);

std::int32_t CountLines(const std::string& text);
std::string GetLine(const std::string& text, std::int32_t n);

std::string Indent(const std::string& text, const std::function<void()>& pump);
std::string UnIndent(const std::string& text);
std::string Stretch(const std::string& text);
std::string DoubleChars(const std::string& s);
std::string GetChar(const std::string& s, std::size_t n);
std::string Reverse(const std::string& text);
std::string ReverseString(const std::string& s);
std::string SwapStrings(std::string text, const std::string& a, const std::string& b);
std::string Smear(const std::string& text);

}  // namespace qv::model
