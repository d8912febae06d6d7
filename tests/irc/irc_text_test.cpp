// The scroll as IRC text: the art's lines, the fixed lines' colours, the
// encoding on the wire and the length limit of a relayed message.
#include "irc/irc_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "irc/scroll_plan.h"
#include "scroll/art_lines.h"
#include "scroll/scroll_frame.h"

namespace qv::test {
namespace {

using namespace qv::irc;

using Lines = std::vector<std::string>;

// ScrollMessages with Windows-1252 and an empty frame keeps the chat's line model. A final line
// break leaves an extra blank line, and every blank line goes as the single byte held in nbsp. For
// example, "ab\n\rcd" ends one line at the LF and an empty one at the CR, giving "ab", nbsp, "cd".
TEST(ScrollMessages, ArtLinesFollowTheChatScrollsLineModel) {
    // The output is compared byte for byte because Windows1252 leaves the bytes as they are, so
    // nbsp is the raw byte and not its UTF-8 form.
    const std::string nbsp = "\xA0";
    struct Case {
        const char* name;
        std::string art;
        Lines expected;
    };
    const Case cases[] = {
        {"empty art is one blank line", "", {nbsp}},
        {"CR LF separates", "ab\r\ncd", {"ab", "cd"}},
        {"a final line break adds a blank line", "ab\r\n", {"ab", nbsp}},
        {"a CR alone ends a line", "ab\rcd", {"ab", "cd"}},
        {"a LF alone ends a line too", "ab\ncd\n", {"ab", "cd", nbsp}},
        {"LF then CR are two line ends", "ab\n\rcd", {"ab", nbsp, "cd"}},
        {"blank lines and leading spaces stay",
         "  /\\\r\n\r\n\r\n (__)",
         {"  /\\", nbsp, nbsp, " (__)"}},
        {"spaces-only and markup go unchanged",
         "   \r\n<font color=#ff0000>x",
         {"   ", "<font color=#ff0000>x"}},
        {"8-bit bytes unchanged", "\xAF\xAF\x95\xB4", {"\xAF\xAF\x95\xB4"}},
    };
    // The case name is streamed into the failure message so a failing row can be told apart inside
    // the one loop.
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollMessages(c.art, Encoding::Windows1252, {}), c.expected) << c.name;
    }
}

// One reading of the art for every destination; they differ only on a line
// feed alone and on a final line break.
TEST(ArtLines, OneRuleWithTheDestinationsTwoDifferences) {
    using Views = std::vector<std::string_view>;
    // chat and irc hold the lines expected from the same art under kChatLines and under kIrcLines.
    struct Case {
        const char* art;
        Views chat;
        Views irc;
    };
    // In the last row, kChatLines ends lines only at CR LF or a lone CR, so the LFs stay inside
    // "ab\n" and "cd\n". kIrcLines also ends a line at a lone LF, giving "ab", an empty line,
    // "cd". Under kIrcLines a final line break adds no line, so "\r\n" gives one empty line there
    // but two for chat.
    const Case cases[] = {
        {"", {""}, {""}},
        {"ab\r\ncd", {"ab", "cd"}, {"ab", "cd"}},
        {"ab\r\ncd\r\n", {"ab", "cd", ""}, {"ab", "cd"}},
        {"ab\r\n\r\n\r\ncd\r\n\r\n", {"ab", "", "", "cd", "", ""}, {"ab", "", "", "cd", ""}},
        {"\r\n", {"", ""}, {""}},
        {"a\rbc\nd", {"a", "bc\nd"}, {"a", "bc", "d"}},
        {"ab\n\rcd\n", {"ab\n", "cd\n"}, {"ab", "", "cd"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArtLines(c.art, kChatLines), c.chat) << c.art;
        EXPECT_EQ(ArtLines(c.art, kIrcLines), c.irc) << c.art;
    }
}

// The program and quillet-scroll make their messages from one plan: a final
// line break ends the last line, blank lines in the middle go as a no-break
// space, control bytes are found and shown, and long lines are cut only when
// asked.
TEST(ScrollPlan, OnePlanForTheProgramAndTheTool) {
    const std::string nbsp = "\xA0";
    struct Case {
        const char* name;
        std::string art;
        Lines expected;
    };
    // Each control literal is split after "\x01" because a hex escape takes every hex digit that
    // follows, so "\x01b" would be read as one escape. For "empty lines", the last break adds
    // nothing, so the one blank line before it stays as the fifth message.
    const Case cases[] = {
        {"final line break", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"no final line break", "ab\r\ncd", {"ab", "cd"}},
        {"empty lines", "ab\r\n\r\n\r\ncd\r\n\r\n", {"ab", nbsp, nbsp, "cd", nbsp}},
        {"control bytes shown",
         "a\x01"
         "b\r\n",
         {"a^Ab"}},
    };
    for (const Case& c : cases) {
        const ScrollPlan plan = PlanScroll(c.art, Encoding::Windows1252, {});
        EXPECT_EQ(plan.messages, c.expected) << c.name;
    }
    // Controls::AsTheyAre leaves the \x01 byte in the message but still records it in
    // plan.controls, which is why the size is 1.
    const ScrollPlan asTheyAre = PlanScroll(
        "a\x01"
        "b",
        Encoding::Windows1252, {}, Controls::AsTheyAre);
    EXPECT_EQ(asTheyAre.messages, Lines{"a\x01"
                                        "b"});
    ASSERT_EQ(asTheyAre.controls.size(), 1u);

    // The 600 bytes of 0xAF become 1200 bytes once encoded as UTF-8, which is more than one
    // relayed line holds. The header lines come first, so "x" sits at index header and the long
    // line at header + 1.
    ScrollPlan framed =
        PlanScroll("x\r\n" + std::string(600, '\xAF') + "\r\n", Encoding::Utf8, IrcScrollFrame());
    // frame.header and frame.closing are line counts, taken from the sizes of the frame's header
    // and closing parts.
    EXPECT_EQ(framed.frame.header, IrcScrollFrame().header.size());
    EXPECT_EQ(framed.frame.closing, IrcScrollFrame().closing.size());
    const std::size_t overhead = RelayPrefixLength("artist", "~q", "host", "#art");
    const std::vector<LongLine> tooLong = framed.LongLines(overhead);
    ASSERT_EQ(tooLong.size(), 1u);
    EXPECT_EQ(tooLong[0].index, framed.frame.header + 1);
    // CutLongLines shortens lines in place without splitting them into new messages. The count
    // therefore stays header + 2 art lines + closing, and afterwards no line is too long.
    framed.CutLongLines(overhead);
    EXPECT_TRUE(framed.LongLines(overhead).empty());
    EXPECT_EQ(framed.messages.size(), framed.frame.header + 2 + framed.frame.closing);
}

// Found by the session's fuzz target: a NUL sent as it is would end the
// line at the server; it goes as ^@ even when the controls go as they are.
TEST(ScrollPlan, SendsNoNulEvenWithTheControlsAsTheyAre) {
    // The string is built with an explicit length of 7 because a char pointer alone would stop at
    // the first NUL. The length keeps both NUL bytes and the break between them.
    const ScrollPlan plan = PlanScroll(std::string("a\x01\0b\r\n\0", 7), Encoding::Windows1252, {},
                                       Controls::AsTheyAre);
    // Each NUL goes as "^@" even with AsTheyAre, while \x01 stays raw. controls lists all three
    // bytes: the \x01 and both NULs.
    EXPECT_EQ(plan.messages, (std::vector<std::string>{"a\x01^@b", "^@"}));
    EXPECT_EQ(plan.controls.size(), 3u);
}

// IrcScrollFrame puts two lines before and two after the art, which makes 5. The title line
// repeats at both ends, and only the status word differs. Each \x03 followed by "11" is a colour
// code and \x0F a reset; the literals are split so the colour digits are not read into the escape.
TEST(ScrollMessages, BannersFrameTheArtWithIrcColours) {
    const Lines lines = ScrollMessages("art", Encoding::Windows1252, IrcScrollFrame());
    const std::string title =
        "(\xAF`\x95\xB7 \x03"
        "11q\x0Fuillet \x03"
        "11a\x0Fscii : \x03"
        "11t\x0F"
        "arsk";
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], title);
    EXPECT_EQ(lines[1],
              " `\xB7._)\x95\xB7 \x03"
              "11s\x0Ftatus : \x03"
              "11i\x0Fncoming");
    EXPECT_EQ(lines[2], "art");
    EXPECT_EQ(lines[3], title);
    EXPECT_EQ(lines[4],
              " `\xB7._)\x95\xB7 \x03"
              "11s\x0Ftatus : \x03"
              "11d\x0Fone");
}

// The Adv3 line shows a coloured span going out as \x03 with two digits. The \x1D bytes surround
// the bracket inside that span, and a \x0F reset follows it. The loop then checks every line of
// all five banners for leftover '<' or "font" markup.
TEST(IrcTextFromFrame, EveryFixedLineHasIrcCodesAndKeepsItsText) {
    EXPECT_EQ(IrcTextFromFrame(BannerText(Banner::Adv3)[3]),
              "(_.\xB7\xB4    (_.\xB7\xB4     (_.\xB7\xB4    (_.\xB7\xB4\xAF)\x95\xB7 "
              "\x03"
              "11\x1D(\x1D\x0F beta\xB2 \x03"
              "11\x1D)\x1D\x0F");
    for (Banner banner :
         {Banner::StatusOn, Banner::StatusOff, Banner::Adv1, Banner::Adv2, Banner::Adv3}) {
        for (const FrameLine& line : BannerText(banner)) {
            const std::string text = IrcTextFromFrame(line);
            EXPECT_EQ(text.find('<'), std::string::npos) << text;
            EXPECT_EQ(text.find("font"), std::string::npos) << text;
        }
    }
    // Text that looks like markup stays text; the colour is always two
    // digits, so a digit after it stays text.
    EXPECT_EQ(IrcTextFromFrame({{"<font color=#zz0000>a<b>"}}), "<font color=#zz0000>a<b>");
    EXPECT_EQ(IrcTextFromFrame({{"1", true}}),
              "\x03"
              "111");
}

// NearestIrcColour takes 0xRRGGBB and returns an index among sixteen. Several rows are near a
// colour rather than exactly on it: 0xFE0101 is one step off per channel and still gives 4.
TEST(NearestIrcColour, PicksTheClosestOfTheSixteen) {
    const std::pair<unsigned, int> cases[] = {
        {0x00AAFF, 11}, {0xFFFFFF, 0}, {0x000000, 1},  {0xFE0101, 4},
        {0x808080, 14}, {0x000080, 2}, {0xCCCCCC, 15}, {0xFF8000, 7},
    };
    // std::hex prints a failing rgb value in the same form as the table.
    for (const auto& [rgb, index] : cases)
        EXPECT_EQ(NearestIrcColour(rgb), index) << std::hex << rgb;
}

// With Utf8, each Windows-1252 byte becomes the UTF-8 of its character. The five bytes with no
// character become C2 followed by the same byte, so every input byte can be recovered. ASCII,
// including \x01 and \x7F, stays one byte, and Windows1252 passes all bytes through.
TEST(Encode, Windows1252BecomesUtf8ByteForByteRecoverable) {
    const std::pair<std::string, std::string> cases[] = {
        {"A ~", "A ~"},
        {"\x80", "\xE2\x82\xAC"},                                              // euro sign
        {"\x95", "\xE2\x80\xA2"},                                              // bullet
        {"\x9F", "\xC5\xB8"},                                                  // Y diaeresis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // no character
        {"\xA0\xAF\xB4\xFF", "\xC2\xA0\xC2\xAF\xC2\xB4\xC3\xBF"},
        {"\x01\x7F", "\x01\x7F"},
    };
    for (const auto& [bytes, utf8] : cases) {
        EXPECT_EQ(Encode(bytes, Encoding::Utf8), utf8);
        EXPECT_EQ(Encode(bytes, Encoding::Windows1252), bytes);
    }
}

// VisibleText shows C0 controls and DEL in caret form, such as 0x07 as ^G and 0x7F as ^?, and a
// UTF-8 C1 control as <U+009B>. Valid UTF-8 is kept. Each invalid byte becomes its own EF BF BD,
// so \xFF\xC3 and the overlong \xC0\xAF each give two.
TEST(VisibleText, ControlsShowAndBadBytesAreReplaced) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain words", "plain words"},
        {"bell\x07 esc\x1B[31m cr\r del\x7F", "bell^G esc^[[31m cr^M del^?"},
        {"csi \xC2\x9B"
         "2J",
         "csi <U+009B>2J"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"bad \xFF\xC3 end", "bad \xEF\xBF\xBD\xEF\xBF\xBD end"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(VisibleText(text), shown) << text;
}

TEST(ControlBytes, AreFoundByLineAndColumnAndCanBeMadeVisible) {
    const std::string art =
        "ok \x02"
        "bold\x0F \x03"
        "04red\x1D\r\n\x01VERSION\x01\r\na\tb\nc\x1B";
    const std::vector<ControlByte> found = FindControlBytes(art);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(DescribeControlByte(found[0]), "line 2, column 1: 01 (^A)");
    EXPECT_EQ(DescribeControlByte(found[1]), "line 2, column 9: 01 (^A)");
    EXPECT_EQ(DescribeControlByte(found[2]), "line 3, column 2: 09 (^I)");
    EXPECT_EQ(DescribeControlByte(found[3]), "line 4, column 2: 1B (^[)");
    EXPECT_EQ(FindControlBytes(art, 2).size(), 2u);
    // WithControlsVisible leaves the formatting codes and line breaks alone, so a second search of
    // its output finds nothing.
    EXPECT_EQ(WithControlsVisible(art),
              "ok \x02"
              "bold\x0F \x03"
              "04red\x1D\r\n^AVERSION^A\r\na^Ib\nc^[");
    EXPECT_TRUE(FindControlBytes(WithControlsVisible(art)).empty());
}

TEST(LongLines, CountTheRelayedPrefixAndCutOnlyBetweenCharacters) {
    // ":nick!~user@host PRIVMSG #art :" + CR LF = 33 + 2
    const std::size_t overhead = RelayPrefixLength("nick", "~user", "host", "#art");
    // The overhead is counted from the literal itself: 31 bytes of prefix and 2 of CR LF, 33 in
    // all.
    EXPECT_EQ(overhead, std::string(":nick!~user@host PRIVMSG #art :\r\n").size());
    const std::size_t room = kMaxRelayedLine - overhead;

    // A message of exactly room bytes is not flagged. Only the third is flagged, at index 2, with
    // excess 7 = (room + 7) - room.
    const Lines messages = {std::string(room, 'x'), "short", std::string(room + 7, 'y')};
    const std::vector<LongLine> found = FindLongLines(messages, overhead);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].index, 2u);
    EXPECT_EQ(found[0].excess, 7u);

    EXPECT_EQ(CutToFit(messages[2], overhead, Encoding::Utf8), std::string(room, 'y'));
    EXPECT_EQ(CutToFit("short", overhead, Encoding::Utf8), "short");
    // Two-byte characters: an odd room leaves the split character out whole.
    std::string wide;
    // wide holds room two-byte characters, so it is 2 × room bytes. An even room keeps room / 2
    // whole characters.
    for (std::size_t i = 0; i < room; ++i) wide += "\xC2\xAF";
    const std::string cut = CutToFit(wide, overhead, Encoding::Utf8);
    EXPECT_EQ(cut.size(), room - room % 2);
    // Under Windows1252 each byte is one character, so room + 1 bytes cut to exactly room.
    EXPECT_EQ(CutToFit(std::string(room + 1, '\xAF'), overhead, Encoding::Windows1252).size(),
              room);
}

}  // namespace
}  // namespace qv::test
