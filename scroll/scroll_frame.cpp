/*
 * Builds the fixed frame and banner lines as runs of plain text and accented initials. Line turns
 * a piece of Windows-1252 art and a string of words into those runs. BannerText picks one of five
 * four-line layouts; three of them share their first three lines and differ only in the words of
 * the last. The header and closing lines differ only in the status words of their second line.
 */
#include "scroll/scroll_frame.h"

// The lines are written as Windows-1252 bytes: 95 is the bullet, AF the
// macron, B4 the acute accent, B7 the middle dot and B2 the superscript two.

namespace qv {

namespace {

// ASCII letters only, so none of the art's high bytes can ever be taken as an initial.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// `art` as it is, then `words` with the initial of each word as an accent:
// Line("(_.\xB7\xB4 ", "status : on") is "(_.·´ " s "tatus : " o "n".
FrameLine Line(std::string_view art, std::string_view words = {}) {
    FrameLine line;
    // Empty art adds no run, so a line of words alone starts straight with its first accent or
    // text.
    if (!art.empty()) line.push_back({art});
    std::size_t i = 0;
    while (i < words.size()) {
        // A letter at the start of the words, or right after a space, is an initial and becomes a
        // one-byte accent run.
        if (IsLetter(words[i]) && (i == 0 || words[i - 1] == ' ')) {
            line.push_back({words.substr(i, 1), true});
            ++i;
        }
        std::size_t end = i;
        while (end < words.size() && !(IsLetter(words[end]) && words[end - 1] == ' ')) ++end;
        // The plain run reaches up to the next initial, so "status : on" gives accent "s", "tatus
        // : ", accent "o", "n". A one-letter word at the very end leaves end equal to i, and no
        // empty run is added.
        if (end > i) line.push_back({words.substr(i, end - i)});
        i = end;
    }
    return line;
}

// Always passed as words, so the initial of each of its words is accented in every line that ends
// with it.
constexpr std::string_view kTitle = "quillet ascii : tarsk";

FrameLine SharedLine1() {
    return Line("   \x95\xB4\xAF)   .\xB7\xB4\xAF)");
}
FrameLine SharedLine2() {
    return Line("   .\xB7\xB4 '.\xB7\xB4  .\xB7\xB4");
}
FrameLine SharedLine3() {
    return Line(" (_.\xB7\xB4    (_.\xB7\xB4\xAF)\x95\xB7 ", kTitle);
}

// The art of the last line of the three banners that share their first three lines; only the words
// after it differ.
constexpr std::string_view kBannerFoot = "                (_.\xB7\xB4\xAF)\x95\xB7 ";

}  // namespace

std::array<FrameLine, 4> BannerText(Banner banner) {
    switch (banner) {
        case Banner::StatusOn:
            return {SharedLine1(), SharedLine2(), SharedLine3(),
                    Line(kBannerFoot, "status : on : beta\xB2")};
        case Banner::StatusOff:
            return {SharedLine1(), SharedLine2(), SharedLine3(),
                    Line(kBannerFoot, "status : off : beta\xB2")};
        case Banner::Adv1:
            return {SharedLine1(), SharedLine2(), SharedLine3(),
                    Line(kBannerFoot, "release : soon : beta\xB2")};
        case Banner::Adv2:
            return {
                Line("   \x95\xB4\xAF)  ' .\xB7\xB4\xAF)             .\xB7\xB4\xAF)"),
                Line("     (_.\xB7\xB4  .\xB7\xB4  .\xB7\xB4\xAF)\x95\xB7 ", kTitle),
                Line("           (_.\xB7\xB4    (_.\xB7\xB4  .\xB7\xB4  .\xB7\xB4\xAF)\x95\xB7 ",
                     "vostrand"),
                Line("                           (_.\xB7\xB4    (_.\xB7\xB4\xAF)\x95\xB7 ",
                     "productions")};
        case Banner::Adv3: {
            FrameLine last =
                Line("(_.\xB7\xB4    (_.\xB7\xB4     (_.\xB7\xB4    (_.\xB7\xB4\xAF)\x95\xB7 ");
            // The parentheses are accents in italics. They are built by hand because Line makes
            // only upright accents, and only of initials.
            last.push_back({"(", true, true});
            last.push_back({" beta\xB2 "});
            last.push_back({")", true, true});
            // This empty plain run after the last accent takes the line back to its own look at
            // its end.
            last.push_back({""});
            return {Line("                       .\xB7\xB4\xAF)"),
                    Line("  \x95\xB4\xAF)   .\xB7\xB4\xAF)\x95\xB7 ", kTitle),
                    Line("  .\xB7\xB4 '.\xB7\xB4  .\xB7\xB4  .\xB7\xB4 ' .\xB7\xB4  "
                         ".\xB7\xB4\xAF)\x95\xB7 ",
                         "coming soon"),
                    std::move(last)};
        }
    }
    // Reached only for a value outside the enum's five, and then all four lines are empty.
    return {};
}

std::array<FrameLine, 2> ScrollHeaderText() {
    return {Line("(\xAF`\x95\xB7 ", kTitle), Line(" `\xB7._)\x95\xB7 ", "status : incoming")};
}

std::array<FrameLine, 2> ScrollClosingText() {
    return {Line("(\xAF`\x95\xB7 ", kTitle), Line(" `\xB7._)\x95\xB7 ", "status : done")};
}

}  // namespace qv
