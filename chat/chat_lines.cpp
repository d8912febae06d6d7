#include "chat/chat_lines.h"

// The fixed lines are written as Windows-1252 bytes: 95 is the bullet,
// AF the macron, B4 the acute accent, B7 the middle dot and B2 the
// superscript two.

namespace qv {

const std::string_view kChatFontPrefix = "<font color=#H0><font . color=color face=\"Arial\">";

namespace {

std::string Line(std::string_view text) {
    std::string line;
    line.reserve(kChatFontPrefix.size() + text.size());
    line.append(kChatFontPrefix);
    line.append(text);
    return line;
}

// "quillet ascii : tarsk" with coloured initials.
#define QV_TITLE                                   \
    "<font color=#00aaff>q<font color=#H0>uillet " \
    "<font color=#00aaff>a<font color=#H0>scii : " \
    "<font color=#00aaff>t<font color=#H0>arsk"

constexpr std::string_view kTitleLine = "(\xAF`\x95\xB7 " QV_TITLE;

constexpr std::string_view kShared1 = "   \x95\xB4\xAF)   .\xB7\xB4\xAF)";
constexpr std::string_view kShared2 = "   .\xB7\xB4 '.\xB7\xB4  .\xB7\xB4";
constexpr std::string_view kShared3 = " (_.\xB7\xB4    (_.\xB7\xB4\xAF)\x95\xB7 " QV_TITLE;

#undef QV_TITLE

}  // namespace

std::array<std::string, 4> BannerLines(Banner banner) {
    switch (banner) {
        case Banner::StatusOn:
            return {Line(kShared1), Line(kShared2), Line(kShared3),
                    Line("                (_.\xB7\xB4\xAF)\x95\xB7 "
                         "<font color=#00aaff>s<font color=#H0>tatus : "
                         "<font color=#00aaff>o<font color=#H0>n : "
                         "<font color=#00aaff>b<font color=#H0>eta\xB2")};
        case Banner::StatusOff:
            return {Line(kShared1), Line(kShared2), Line(kShared3),
                    Line("                (_.\xB7\xB4\xAF)\x95\xB7 "
                         "<font color=#00aaff>s<font color=#H0>tatus : "
                         "<font color=#00aaff>o<font color=#H0>ff : "
                         "<font color=#00aaff>b<font color=#H0>eta\xB2")};
        case Banner::Adv1:
            return {Line(kShared1), Line(kShared2), Line(kShared3),
                    Line("                (_.\xB7\xB4\xAF)\x95\xB7 "
                         "<font color=#00aaff>r<font color=#H0>elease : "
                         "<font color=#00aaff>s<font color=#H0>oon : "
                         "<font color=#00aaff>b<font color=#H0>eta\xB2")};
        case Banner::Adv2:
            return {Line("   \x95\xB4\xAF)  ' .\xB7\xB4\xAF)             .\xB7\xB4\xAF)"),
                    Line("     (_.\xB7\xB4  .\xB7\xB4  .\xB7\xB4\xAF)\x95\xB7 "
                         "<font color=#00aaff>q<font color=#H0>uillet "
                         "<font color=#00aaff>a<font color=#H0>scii : "
                         "<font color=#00aaff>t<font color=#H0>arsk"),
                    Line("           (_.\xB7\xB4    (_.\xB7\xB4  .\xB7\xB4  .\xB7\xB4\xAF)\x95\xB7 "
                         "<font color=#00aaff>v<font color=#H0>ostrand"),
                    Line("                           (_.\xB7\xB4    (_.\xB7\xB4\xAF)\x95\xB7 "
                         "<font color=#00aaff>p<font color=#H0>roductions")};
        case Banner::Adv3:
            return {Line("                       .\xB7\xB4\xAF)"),
                    Line("  \x95\xB4\xAF)   .\xB7\xB4\xAF)\x95\xB7 "
                         "<font color=#00aaff>q<font color=#H0>uillet "
                         "<font color=#00aaff>a<font color=#H0>scii : "
                         "<font color=#00aaff>t<font color=#H0>arsk"),
                    Line("  .\xB7\xB4 '.\xB7\xB4  .\xB7\xB4  .\xB7\xB4 ' .\xB7\xB4  "
                         ".\xB7\xB4\xAF)\x95\xB7 "
                         "<font color=#00aaff>c<font color=#H0>oming "
                         "<font color=#00aaff>s<font color=#H0>oon"),
                    Line("(_.\xB7\xB4    (_.\xB7\xB4     (_.\xB7\xB4    (_.\xB7\xB4\xAF)\x95\xB7 "
                         "<font color=#00aaff><i>(</i><font color=#H0> beta\xB2 "
                         "<font color=#00aaff><i>)</i><font color=#H0>")};
    }
    return {};
}

std::array<std::string, 2> ScrollHeaderLines() {
    return {Line(kTitleLine), Line(" `\xB7._)\x95\xB7 "
                                   "<font color=#00aaff>s<font color=#H0>tatus : "
                                   "<font color=#00aaff>i<font color=#H0>ncoming")};
}

std::array<std::string, 2> ScrollClosingLines() {
    return {Line(kTitleLine), Line(" `\xB7._)\x95\xB7 "
                                   "<font color=#00aaff>s<font color=#H0>tatus : "
                                   "<font color=#00aaff>d<font color=#H0>one")};
}

}  // namespace qv
