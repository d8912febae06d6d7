// The tests' notation for IRC text, read by eye: ^B bold, ^I italic,
// ^U underline, ^S strikethrough, ^R reverse, ^O reset, ^C colour, ^D hex
// colour, ^Q monospace; and lines written as runs of text in one look.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "styled/irc_format.h"
#include "styled/styled_text.h"

namespace qv::styled {

// How gtest shows a character: its code and its look.
inline void PrintTo(const StyledChar& c, std::ostream* os) {
    *os << "U+" << std::hex << static_cast<unsigned long>(c.code) << std::dec << "("
        << int{c.style.fg} << "," << int{c.style.bg} << ",s" << int{c.style.switches} << ")";
}

}  // namespace qv::styled

namespace qv::styled::test {

// Irc expands the notation: a caret followed by one of the nine letters becomes that formatting
// code, and a caret followed by any other character keeps both characters. For example, U"^C4a^Z"
// gives kColourCode, '4', 'a', '^', 'Z'.
inline std::u32string Irc(std::u32string_view notation) {
    std::u32string out;
    for (std::size_t i = 0; i < notation.size(); ++i) {
        // A caret that is the last character is copied as it is, which keeps the read of the
        // following character inside the view.
        if (notation[i] != U'^' || i + 1 == notation.size()) {
            out.push_back(notation[i]);
            continue;
        }
        // The pre-increment consumes the letter, so the loop's own increment moves past it.
        switch (notation[++i]) {
            case U'B':
                out.push_back(kBoldCode);
                break;
            case U'I':
                out.push_back(kItalicCode);
                break;
            case U'U':
                out.push_back(kUnderlineCode);
                break;
            case U'S':
                out.push_back(kStrikethroughCode);
                break;
            case U'R':
                out.push_back(kReverseCode);
                break;
            case U'O':
                out.push_back(kResetCode);
                break;
            case U'C':
                out.push_back(kColourCode);
                break;
            case U'D':
                out.push_back(kHexColourCode);
                break;
            case U'Q':
                out.push_back(kMonospaceCode);
                break;
            // An unknown letter, or a second caret, is kept with its caret, so "^^" stays "^^".
            default:
                out.push_back(U'^');
                out.push_back(notation[i]);
                break;
        }
    }
    return out;
}

// The notation of IRC text (the inverse of Irc), for failure messages.
inline std::string Notation(std::u32string_view text) {
    // Each formatting code goes back to its caret letter. Other ASCII characters are copied as
    // single bytes, so the message stays readable as a narrow string.
    std::string out;
    for (char32_t c : text) {
        switch (c) {
            case kBoldCode:
                out += "^B";
                break;
            case kItalicCode:
                out += "^I";
                break;
            case kUnderlineCode:
                out += "^U";
                break;
            case kStrikethroughCode:
                out += "^S";
                break;
            case kReverseCode:
                out += "^R";
                break;
            case kResetCode:
                out += "^O";
                break;
            case kColourCode:
                out += "^C";
                break;
            case kHexColourCode:
                out += "^D";
                break;
            case kMonospaceCode:
                out += "^Q";
                break;
            default:
                // Characters beyond ASCII are written in decimal by std::to_string, so é (U+00E9)
                // shows as "<U+233>".
                if (c < 0x80)
                    out.push_back(static_cast<char>(c));
                else
                    out += "<U+" + std::to_string(static_cast<unsigned long>(c)) + ">";
        }
    }
    return out;
}

// With no arguments this is the plain look, so Look() equals Style{}. Arguments follow Style's
// member order: foreground, background, switches.
inline Style Look(Colour fg = kNoColour, Colour bg = kNoColour, std::uint8_t switches = 0) {
    return Style{fg, bg, switches};
}

// A Run holds a view, not a copy, so its text must live until Line has read it; string literals in
// a braced list do.
struct Run {
    std::u32string_view text;
    Style style;
};

// Line flattens the runs in order, giving every character its run's style. Empty runs add nothing,
// and line-break characters are not treated specially.
inline StyledLine Line(std::initializer_list<Run> runs) {
    StyledLine line;
    for (const Run& run : runs) {
        for (char32_t c : run.text) line.push_back({c, run.style});
    }
    return line;
}

}  // namespace qv::styled::test
