/*
 * Checks two layers of settings text. SettingsOf splits text into name/value pairs. WholeLinesOf
 * trims a read that may have stopped at its size bound back to complete lines. ReadIrcFields and
 * IrcFieldsText turn the pairs into an IrcFields record and back. Results are flattened to strings
 * so a whole parse is compared in one EXPECT_EQ.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "settings/irc_fields.h"
#include "settings/settings_text.h"

namespace qv {
namespace {

// Joins each pair as "name|value", so a line holding only '=' reads back as a bare "|".
std::vector<std::string> Pairs(std::string_view text) {
    std::vector<std::string> pairs;
    for (const auto& [name, value] : SettingsOf(text))
        pairs.push_back(std::string(name) + "|" + std::string(value));
    return pairs;
}

TEST(SettingsText, ReadsNameValueLinesAndSkipsTheRest) {
    struct Case {
        std::string_view text;
        std::vector<std::string> pairs;
    };
    // A line with no '=' is dropped, and a lone '=' gives an empty name and value. Only the first
    // '=' splits, so "key=a=b" has value "a=b", and the three bytes before "font" don't become
    // part of that name. The third case shows that only LF ends a line and one CR before it is
    // removed: "name=\r\r" keeps one CR, and "x=1\ry" stays one line.
    const Case cases[] = {
        {"font=fixed\r\nzoom=150\r\n", {"font|fixed", "zoom|150"}},
        {"\xEF\xBB\xBF"
         "font=chat\nno setting here\n=\nkey=a=b",
         {"font|chat", "|", "key|a=b"}},
        {"name=\r\r\nx=1\ry\n", {"name|\r", "x|1\ry"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Pairs(c.text), c.pairs) << c.text;
}

TEST(SettingsText, OnlyWholeLinesOfAFileReadNoFurtherThanItsBound) {
    // With true, the text is taken as complete, so a last line without a break is kept.
    EXPECT_EQ(WholeLinesOf("a=1\r\nnick=abc", true).lines, "a=1\r\nnick=abc");
    // With false, the text stopped at its bound. The unterminated last line may be a cut value, so
    // it is dropped and the name before its '=' is reported.
    const WholeLines cut = WholeLinesOf("a=1\r\nnick=abc", false);
    EXPECT_EQ(cut.lines, "a=1\r\n");
    EXPECT_EQ(cut.cutName, "nick");
    // A cut line with no '=' reports no name, and text with no line break at all leaves no lines.
    EXPECT_EQ(WholeLinesOf("no equals sign", false).cutName, "");
    EXPECT_EQ(WholeLinesOf("no equals sign", false).lines, "");
}

TEST(IrcFields, AFieldLongerThanItsBoundIsRefusedNeverCut) {
    // One byte over each bound. The over-long fields are dropped whole, not shortened, and
    // password stays unset. Only nick lands in refused: "other" is not listed, and neither is the
    // password line.
    const std::string longNick(kMostIrcFieldBytes + 1, 'n');
    const std::string longBlob(kMostPasswordLineBytes + 1, 'A');
    const IrcFields fields =
        ReadIrcFields("server=irc.example.net\r\nnick=" + longNick + "\r\nother=" + longNick +
                      "\r\npassword-dpapi=" + longBlob + "\r\nchannel=#art\r\n");
    EXPECT_EQ(fields.server, "irc.example.net");
    EXPECT_EQ(fields.nick, "");
    EXPECT_EQ(fields.channel, "#art");
    EXPECT_FALSE(fields.password.has_value());
    EXPECT_EQ(fields.refused, std::vector<std::string>{"nick"});
    // A value of exactly kMostIrcFieldBytes is kept, so the bound is inclusive.
    EXPECT_EQ(ReadIrcFields("nick=" + std::string(kMostIrcFieldBytes, 'n')).nick.size(),
              kMostIrcFieldBytes);
}

// With no tls line, the port decides: 6667 reads as plain text and 6697 as TLS. An explicit tls
// line overrides the port in either direction.
TEST(IrcFields, AFileFromBeforeTlsKeepsPlainTextOnPort6667) {
    EXPECT_FALSE(ReadIrcFields("port=6667\r\n").tls);
    EXPECT_TRUE(ReadIrcFields("port=6697\r\n").tls);
    EXPECT_TRUE(ReadIrcFields("port=6667\r\ntls=on\r\n").tls);
    EXPECT_FALSE(ReadIrcFields("tls=off\r\n").tls);
}

TEST(IrcFields, WrittenFieldsReadBackTheSame) {
    IrcFields fields;
    fields.server = "irc.example.net";
    fields.port = "6667";
    fields.nick = "artist";
    fields.channel = "#art";
    // An '=' inside a value round-trips because only the first '=' on a line splits name from
    // value.
    fields.key = "k=ey";
    fields.windows1252 = true;
    fields.tls = false;
    fields.fingerprint = "AB:CD";
    fields.account = "sasl user";
    EXPECT_EQ(ReadIrcFields(IrcFieldsText(fields)), fields);
    // A CR LF inside a value can't come back as a line break. It returns with each of the two
    // bytes as a space, so the value stays on one line.
    fields.nick = "two\r\nlines";
    EXPECT_EQ(ReadIrcFields(IrcFieldsText(fields)).nick, "two  lines");
}

}  // namespace
}  // namespace qv
