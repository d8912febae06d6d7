// libFuzzer target: the settings files (irc.txt, view.txt) on arbitrary
// bytes, as the program reads them.
//
//  1. Every setting read is a line's name and value: no LF in either, no
//     '=' in the name.
//  2. The IRC fields read are within their bounds: each field at most
//     kMostIrcFieldBytes, the encrypted password at most
//     kMostPasswordLineBytes; a field left out for its length is named, and
//     only fields are.
//  3. The fields written and read back are the fields read (with a line end
//     in a value written as a space), and so again.
//  4. A file read no further than a bound gives whole lines only.
//  5. A zoom read is one of the zoom's steps, or none.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "art/art_layout.h"
#include "settings/irc_fields.h"
#include "settings/settings_text.h"
#include "tests/fuzz/fuzz_check.h"

namespace qv::fuzz {
namespace {

bool OneLineWithin(const std::string& value, std::size_t most) {
    return value.size() <= most && value.find('\n') == std::string::npos;
}

std::string Spaced(std::string value) {
    std::ranges::replace_if(
        value, [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return value;
}

void Check(std::string_view text) {
    for (const auto& [name, value] : SettingsOf(text)) {
        Require(name.find_first_of("=\n") == std::string_view::npos, "a name is one name");
        Require(value.find('\n') == std::string_view::npos, "a value is one line");
        if (name == "zoom") {
            const std::optional<int> zoom = ZoomFromText(value);
            Require(!zoom || std::ranges::find(kZoomSteps, *zoom) != kZoomSteps.end(),
                    "a zoom read is a step");
        }
    }

    const IrcFields fields = ReadIrcFields(text);
    for (const std::string* field : {&fields.server, &fields.port, &fields.nick, &fields.channel,
                                     &fields.key, &fields.fingerprint, &fields.account}) {
        Require(OneLineWithin(*field, kMostIrcFieldBytes), "a field is within its bounds");
    }
    Require(!fields.password || OneLineWithin(*fields.password, kMostPasswordLineBytes),
            "the password is within its bounds");
    Require(std::ranges::all_of(fields.refused, [](const std::string& n) { return IsIrcField(n); }),
            "only fields are refused");

    IrcFields expected = fields;
    for (std::string* field : {&expected.server, &expected.port, &expected.nick, &expected.channel,
                               &expected.key, &expected.fingerprint, &expected.account}) {
        *field = Spaced(*field);
    }
    expected.password.reset();
    expected.refused.clear();
    const IrcFields back = ReadIrcFields(IrcFieldsText(fields));
    Require(back == expected, "the fields written read back the same");
    Require(ReadIrcFields(IrcFieldsText(back)) == back, "and so again");

    for (std::size_t cut : {text.size() / 2, text.size()}) {
        const WholeLines start = WholeLinesOf(text.substr(0, cut), false);
        Require(text.substr(0, start.lines.size()) == start.lines, "the lines are the start");
        Require(start.lines.empty() || start.lines.back() == '\n', "only whole lines");
        Require(start.cutName.find_first_of("=\n") == std::string_view::npos,
                "the cut line's name is one name");
    }
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::fuzz::Check(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
