// The recovery copies' format, names and start-up plan.
#include "recovery/recovery_copy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv::test {
namespace {

// Fields run year, month, day, hour, minute, second, as the "Time: 2026-12-13 17:02:05" line in
// the expected bytes shows.
constexpr CopyTime kDec13{2026, 12, 13, 17, 2, 5};

// Every byte value but zero, followed by a blank line and more text. A parser that looked for the
// end of the header inside the art would cut the art short.
std::string EveryByte() {
    std::string bytes;
    for (int i = 1; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes + "\r\n\r\nend";
}

// Round trip: the parsed bytes equal the copy. A summary given the whole byte count reports the
// same time, name and art size. The last copy's art itself looks like a "Size:" header.
TEST(RecoveryCopyFormat, KeepsTheArtTheFileNameAndTheTimeExactly) {
    for (const RecoveryCopy& copy :
         {RecoveryCopy{kDec13, "C:\\art\\h\xC3\xA4us.txt", EveryByte()},
          RecoveryCopy{kDec13, "", ""},
          RecoveryCopy{{2027, 1, 2, 3, 4, 5}, "", "Size: 3\r\n\r\nart that looks like a header"}}) {
        const std::string bytes = RecoveryCopyBytes(copy);
        EXPECT_EQ(ParseRecoveryCopy(bytes), copy);
        // The second argument is the size of the whole file. The tests below pair it with a
        // shorter read or a wrong size.
        const auto summary = SummarizeRecoveryCopy(bytes, bytes.size());
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->time, copy.time);
        EXPECT_EQ(summary->fileName, copy.fileName);
        EXPECT_EQ(summary->artBytes, copy.art.size());
    }
    // The exact layout is a first line, Time, File, and Size as the art's byte count ("art" is 3),
    // then a blank line. The art follows raw, with no trailing line end.
    EXPECT_EQ(RecoveryCopyBytes({kDec13, "a.txt", "art"}),
              "Quillet Vuvod unsaved art\r\nTime: 2026-12-13 17:02:05\r\nFile: a.txt\r\n"
              "Size: 3\r\n\r\nart");
}

// Found by the fuzz target: a header the writer never writes, with a file
// name that holds a lone CR or LF, or a size spelled with leading zeros.
TEST(RecoveryCopyFormat, RefusesAHeaderTheWriterNeverWrites) {
    // Builds a header by hand, so the tests can write forms RecoveryCopyBytes never produces.
    const auto header = [](std::string_view name, std::string_view size) {
        return std::string("Quillet Vuvod unsaved art\r\nTime: 2026-12-13 17:02:05\r\n") +
               "File: " + std::string(name) + "\r\nSize: " + std::string(size) + "\r\n\r\n";
    };
    // A lone CR or LF anywhere in the file name makes both the parser and the summary refuse the
    // header.
    for (const char* name : {"C:)\r\\art\\h.txt", "a\nb.txt", "a.txt\r"}) {
        const std::string bytes = header(name, "3") + "art";
        EXPECT_FALSE(ParseRecoveryCopy(bytes)) << name;
        EXPECT_FALSE(SummarizeRecoveryCopy(bytes, bytes.size())) << name;
    }
    // The art length matches the number (stoul("03") gives 3 x's), yet the leading zeros alone
    // make the header invalid.
    for (const char* size : {"03", "0009", "00"}) {
        const std::string bytes = header("a.txt", size) + std::string(std::stoul(size), 'x');
        EXPECT_FALSE(ParseRecoveryCopy(bytes)) << size;
        EXPECT_FALSE(SummarizeRecoveryCopy(bytes, bytes.size())) << size;
    }
    // A plain "0" with no art is accepted: an empty copy is a valid one.
    const std::string empty = header("a.txt", "0");
    EXPECT_TRUE(ParseRecoveryCopy(empty));
}

TEST(RecoveryCopyFormat, RefusesACutOrForeignFile) {
    const std::string whole = RecoveryCopyBytes({kDec13, "a.txt", "some art\r\nmore"});
    // Each shortened copy fails to parse. The summary reads the whole bytes but is told the file
    // is `cut` bytes long, so the Size line disagrees and it fails too.
    for (std::size_t cut : {std::size_t{0}, std::size_t{10}, whole.size() - 1}) {
        EXPECT_FALSE(ParseRecoveryCopy(whole.substr(0, cut))) << cut;
        EXPECT_FALSE(SummarizeRecoveryCopy(whole, cut)) << cut;
    }
    // The size must match exactly: one byte beyond it is refused as well.
    EXPECT_FALSE(ParseRecoveryCopy(whole + "x")) << "longer than its size says";
    std::string badTime = whole;
    // Swapping day and month gives month 13, which is refused.
    badTime.replace(badTime.find("12-13"), 5, "13-12");
    EXPECT_FALSE(ParseRecoveryCopy(badTime));
    // Text with none of the expected first line is refused.
    EXPECT_FALSE(ParseRecoveryCopy("  _\r\n(\xAF\xAF)\r\n"));
}

// The summary reads only from the start of the file, here minus its last 50 bytes. The tab becomes
// a space, and the line is cut to kSummaryLineBytes: "a b" plus the rest filled with '#'.
TEST(RecoveryCopyFormat, SummaryShowsTheFirstLineFromTheStartOfTheFile) {
    const std::string art = "a\tb" + std::string(100, '#') + "\r\nsecond";
    const std::string bytes = RecoveryCopyBytes({kDec13, "", art});
    const auto summary = SummarizeRecoveryCopy(bytes.substr(0, bytes.size() - 50), bytes.size());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->firstLine, "a b" + std::string(kSummaryLineBytes - 3, '#'));
    const std::string two = RecoveryCopyBytes({kDec13, "", "one\r\ntwo"});
    // The first line ends at the first CRLF.
    EXPECT_EQ(SummarizeRecoveryCopy(two, two.size())->firstLine, "one");
}

TEST(RecoveryCopyNames, NameEachArtOfEachRunningCopyApart) {
    // The instance name is the date, a dash, the time, a dash and the given number, all as digits.
    const std::string instance = InstanceName(kDec13, 4711);
    EXPECT_EQ(instance, "20261213-170205-4711");
    // The file name wraps the instance and the art's number in "unsaved-" and ".qvr".
    const std::string name = CopyFileName(instance, 3);
    EXPECT_EQ(name, "unsaved-20261213-170205-4711-3.qvr");
    const auto parsed = ParseCopyFileName(name);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->instance, instance);
    EXPECT_EQ(parsed->number, 3u);
    EXPECT_FALSE(parsed->temporary);
    // The temporary name still parses, with temporary set and the same instance.
    const auto temporary = ParseCopyFileName(TemporaryFileName(name));
    ASSERT_TRUE(temporary);
    EXPECT_TRUE(temporary->temporary);
    EXPECT_EQ(temporary->instance, instance);
    // Refused: unrelated files, an empty instance, a missing art number, a seven-digit date, a
    // non-date instance and an extra suffix.
    for (const char* other : {"irc.txt", "unsaved-.qvr", "unsaved-20261213-170205-4711.qvr",
                              "unsaved-2026121-170205-4711-1.qvr", "unsaved-x-1.qvr",
                              "unsaved-20261213-170205-4711-1.qvr.bak"})
        EXPECT_FALSE(ParseCopyFileName(other)) << other;
}

// Found by the fuzz target: numbers the program never writes (leading
// zeros) are someone else's names, never touched.
TEST(RecoveryCopyNames, RefuseNumbersSpelledOtherwise) {
    // Leading zeros in either number, or an all-zero "00", make the name someone else's. A lone
    // "0" is accepted.
    for (const char* other :
         {"unsaved-20261213-170205-1234-02.qvr.tmp", "unsaved-20261213-170205-01234-2.qvr",
          "unsaved-20261213-170205-00-1.qvr"})
        EXPECT_FALSE(ParseCopyFileName(other)) << other;
    EXPECT_TRUE(ParseCopyFileName("unsaved-20261213-170205-0-10.qvr"));
}

TEST(RecoveryCopyTime, CountsSecondsAcrossMonthsYearsAndLeapDays) {
    // 2028 is a leap year, so the last day of February adds a day. 2027 is not. An earlier second
    // argument gives a negative count.
    EXPECT_EQ(SecondsBetween({2026, 12, 31, 23, 59, 59}, {2027, 1, 1, 0, 0, 0}), 1);
    EXPECT_EQ(SecondsBetween({2028, 2, 28, 0, 0, 0}, {2028, 3, 1, 0, 0, 0}), 2 * 86400);
    EXPECT_EQ(SecondsBetween({2027, 2, 28, 0, 0, 0}, {2027, 3, 1, 0, 0, 0}), 86400);
    EXPECT_EQ(SecondsBetween(kDec13, {2026, 11, 13, 17, 2, 5}), -30 * 86400);
    // The notice drops the year, leaves the day unpadded and pads the hour and minute to two
    // digits.
    EXPECT_EQ(KeptNotice(kDec13), "unsaved art from 13 Dec 17:02 kept: File, Recover");
    EXPECT_EQ(KeptNotice({2027, 1, 2, 3, 4, 5}),
              "unsaved art from 2 Jan 03:04 kept: File, Recover");
    EXPECT_EQ(CopyTimeText(kDec13), "13 Dec 2026 17:02");
}

TEST(RecoveryStartPlan, OffersDeadCopiesNewestFirstAndRemovesOnlyWhatIsSafe) {
    const CopyTime now{2026, 12, 13, 18, 0, 0};
    const auto copy = [](std::string instance, unsigned number, CopyTime time, bool running = false,
                         bool readable = true) {
        // A FolderEntry holds the file name, whether its instance is running, its time and an
        // optional summary. An unreadable copy has no summary.
        FolderEntry entry{CopyFileName(instance, number), running, time, std::nullopt};
        if (readable) entry.summary = RecoverySummary{time, "", "", 0};
        return entry;
    };
    const std::string dead = "20261201-090000-10", live = "20261213-170000-11";
    // These two times fall just under 29 days and exactly 31 days before `now`, on either side of
    // the age limit.
    const CopyTime day29{2026, 11, 14, 18, 0, 1}, day31{2026, 11, 12, 18, 0, 0};
    std::vector<FolderEntry> entries{
        copy(dead, 1, {2026, 12, 1, 9, 5, 0}),
        copy(dead, 2, {2026, 12, 13, 17, 2, 0}),
        copy(dead, 3, day31),                                 // too old: removed
        copy(dead, 4, day29),                                 // not yet
        copy(live, 1, day31, true),                           // a running copy's: never touched
        copy(dead, 5, {2026, 12, 2, 0, 0, 0}, false, false),  // unreadable: kept
        copy(dead, 6, day31, false, false),                   // unreadable and old: removed
        {TemporaryFileName(CopyFileName(dead, 7)), false, now, std::nullopt},
        {TemporaryFileName(CopyFileName(live, 2)), true, now, std::nullopt},
        {"irc.txt", false, day31, std::nullopt},
    };
    const StartPlan plan = PlanStart(entries, now);
    // Offered, newest first: entries 1 (13 Dec), 0 (1 Dec) and 3 (14 Nov). Only readable copies of
    // a dead instance are offered. The running copy, the unreadable ones and the temporary files
    // are not.
    EXPECT_EQ(plan.offer, (std::vector<std::size_t>{1, 0, 3}));
    // Removed in entry order: the 31-day-old copy, the old unreadable one, and the dead instance's
    // temporary file. A running instance's files and "irc.txt" are left alone, however old.
    EXPECT_EQ(plan.remove, (std::vector<std::string>{entries[2].fileName, entries[6].fileName,
                                                     entries[7].fileName}));
}

}  // namespace
}  // namespace qv::test
