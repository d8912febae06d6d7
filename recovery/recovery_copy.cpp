/*
 * Writes and reads recovery copies of unsaved art, names their files, and decides at start-up what
 * to do with the copies it finds. A copy is a text header (magic line, Time, File and Size lines,
 * each ending in CR LF, then a blank line) followed by the raw art bytes. The parsers accept only
 * exactly what the writers produce, so any file the writers did not make is rejected. PlanStart
 * combines ParseCopyFileName with each entry's summary and file time to choose which copies to
 * remove and which to offer, newest first.
 */
#include "recovery/recovery_copy.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace qv {
namespace {

constexpr std::string_view kMagic = "Quillet Vuvod unsaved art\r\n";
constexpr std::string_view kTimeKey = "Time: ";
constexpr std::string_view kFileKey = "File: ";
constexpr std::string_view kSizeKey = "Size: ";
constexpr std::string_view kPrefix = "unsaved-";
constexpr std::string_view kSuffix = ".qvr";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, so a leap day falls at the end of the year; era splits it
    // into 400-year cycles of 146097 days, and 719468 moves day 0 to the first day of 1970.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Pads with zeros on the left up to `width` but never truncates, so 7 with width 2 gives "07" and
// 123 with width 2 gives "123".
void AppendDigits(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (digits.size() < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - digits.size(), '0');
    out += digits;
}

// Reads exactly `width` digits from the front of `text`.
bool TakeDigits(std::string_view& text, int width, int& value) {
    // On failure `text` is left as it was, though `value` may already hold some digits.
    if (text.size() < static_cast<std::size_t>(width)) return false;
    value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    text.remove_prefix(static_cast<std::size_t>(width));
    return true;
}

bool TakeChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

// Only ranges are checked: day 31 passes for any month, and second 60 allows a leap second.
bool Plausible(const CopyTime& t) {
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= 31 && t.hour <= 23 &&
           t.minute <= 59 && t.second <= 60;
}

// "2026-12-13 17:02:05"
std::string TimeField(const CopyTime& t) {
    std::string text;
    AppendDigits(text, t.year, 4);
    text += '-';
    AppendDigits(text, t.month, 2);
    text += '-';
    AppendDigits(text, t.day, 2);
    text += ' ';
    AppendDigits(text, t.hour, 2);
    text += ':';
    AppendDigits(text, t.minute, 2);
    text += ':';
    AppendDigits(text, t.second, 2);
    return text;
}

// Each step must match in turn and nothing may follow, so "YYYY-MM-DD HH:MM:SS" in exactly those
// widths is the only accepted form.
std::optional<CopyTime> ParseTimeField(std::string_view text) {
    CopyTime t;
    if (!TakeDigits(text, 4, t.year) || !TakeChar(text, '-') || !TakeDigits(text, 2, t.month) ||
        !TakeChar(text, '-') || !TakeDigits(text, 2, t.day) || !TakeChar(text, ' ') ||
        !TakeDigits(text, 2, t.hour) || !TakeChar(text, ':') || !TakeDigits(text, 2, t.minute) ||
        !TakeChar(text, ':') || !TakeDigits(text, 2, t.second) || !text.empty() || !Plausible(t))
        return std::nullopt;
    return t;
}

// The next CR LF line of `text` with `key` in front, without either.
std::optional<std::string_view> TakeLine(std::string_view& text, std::string_view key) {
    // The value runs up to the first CR LF in the remaining text, so the lines must appear in the
    // order the caller asks for them.
    if (!text.starts_with(key)) return std::nullopt;
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view value = text.substr(key.size(), end - key.size());
    text.remove_prefix(end + 2);
    return value;
}

struct Header {
    CopyTime time;
    std::string fileName;
    std::uint64_t artBytes = 0;
    // Where the art begins; the Size value is checked against the bytes that follow this offset.
    std::size_t length = 0;  // of the header, blank line included
};

std::optional<Header> ParseHeader(std::string_view bytes) {
    std::string_view rest = bytes;
    if (!rest.starts_with(kMagic)) return std::nullopt;
    rest.remove_prefix(kMagic.size());
    const auto time = TakeLine(rest, kTimeKey);
    const auto file = TakeLine(rest, kFileKey);
    const auto size = TakeLine(rest, kSizeKey);
    // After the three lines there must be a bare CR LF, which is the blank line ending the header.
    if (!time || !file || !size || !rest.starts_with("\r\n")) return std::nullopt;
    // The writer never puts a line break in a name: one that holds a CR or
    // an LF was not written by it.
    if (file->find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    rest.remove_prefix(2);
    Header header;
    const auto parsedTime = ParseTimeField(*time);
    if (!parsedTime) return std::nullopt;
    header.time = *parsedTime;
    header.fileName = std::string(*file);
    const char* sizeEnd = size->data() + size->size();
    const auto [end, error] = std::from_chars(size->data(), sizeEnd, header.artBytes);
    if (error != std::errc() || end != sizeEnd || size->empty()) return std::nullopt;
    // The size as the writer writes it, without leading zeros.
    if (size->size() > 1 && size->front() == '0') return std::nullopt;
    // Counts magic, lines and blank line together; for example, a 60-byte header in a 100-byte
    // buffer leaves rest at 40.
    header.length = bytes.size() - rest.size();
    return header;
}

}  // namespace

std::int64_t SecondsBetween(CopyTime from, CopyTime to) {
    // Uses absolute seconds since 1970 for each time, so the result is positive when `to` is later
    // and spans month and year boundaries.
    const auto seconds = [](const CopyTime& t) {
        return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 +
               t.second;
    };
    return seconds(to) - seconds(from);
}

std::string RecoveryCopyHeader(CopyTime time, std::string_view fileName, std::uint64_t artBytes) {
    std::string bytes(kMagic);
    bytes += kTimeKey;
    bytes += TimeField(time);
    bytes += "\r\n";
    bytes += kFileKey;
    // A file name never holds a line break; were one to come, it would end
    // the header early, so it goes.
    for (const char c : fileName)
        if (c != '\r' && c != '\n') bytes += c;
    bytes += "\r\n";
    bytes += kSizeKey;
    bytes += std::to_string(artBytes);
    // The first CR LF ends the Size line and the second makes the blank line that ParseHeader
    // requires.
    bytes += "\r\n\r\n";
    return bytes;
}

std::string RecoveryCopyBytes(const RecoveryCopy& copy) {
    // Takes the size from the art itself, so ParseRecoveryCopy finds the length it expects.
    std::string bytes = RecoveryCopyHeader(copy.time, copy.fileName, copy.art.size());
    bytes += copy.art;
    return bytes;
}

std::optional<RecoveryCopy> ParseRecoveryCopy(std::string_view bytes) {
    const std::optional<Header> header = ParseHeader(bytes);
    // The bytes after the header must match Size exactly; a copy that is cut short or has extra
    // bytes gives no result.
    if (!header || bytes.size() - header->length != header->artBytes) return std::nullopt;
    return RecoveryCopy{header->time, header->fileName, std::string(bytes.substr(header->length))};
}

std::optional<RecoverySummary> SummarizeRecoveryCopy(std::string_view start,
                                                     std::uint64_t fileBytes) {
    // Only the start of the file is read, so the total length comes from `fileBytes`; checking
    // fileBytes against the header length first keeps the subtraction from wrapping.
    const std::optional<Header> header = ParseHeader(start);
    if (!header || fileBytes < header->length || fileBytes - header->length != header->artBytes)
        return std::nullopt;
    RecoverySummary summary{header->time, header->fileName, {}, header->artBytes};
    const std::string_view art = start.substr(header->length);
    // `start` may end before the art does, so the scan stops at whichever ends first.
    for (const char c : art.substr(0, std::min<std::uint64_t>(header->artBytes, art.size()))) {
        if (c == '\r' || c == '\n' || summary.firstLine.size() == kSummaryLineBytes) break;
        // Control bytes become spaces, while bytes from 0x80 up are kept as they are; the line
        // stops at the first CR or LF or at kSummaryLineBytes bytes.
        summary.firstLine += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    return summary;
}

// Gives "YYYYMMDD-HHMMSS-PID" with no separators inside the date or time, which is the form
// ParseCopyFileName checks.
std::string InstanceName(CopyTime started, std::uint32_t processId) {
    std::string name;
    AppendDigits(name, started.year, 4);
    AppendDigits(name, started.month, 2);
    AppendDigits(name, started.day, 2);
    name += '-';
    AppendDigits(name, started.hour, 2);
    AppendDigits(name, started.minute, 2);
    AppendDigits(name, started.second, 2);
    name += '-';
    name += std::to_string(processId);
    return name;
}

std::string CopyFileName(std::string_view instance, unsigned number) {
    std::string name(kPrefix);
    name += instance;
    name += '-';
    name += std::to_string(number);
    name += kSuffix;
    return name;
}

std::string TemporaryFileName(std::string_view copyFileName) {
    return std::string(copyFileName) + std::string(kTemporarySuffix);
}

std::optional<CopyName> ParseCopyFileName(std::string_view fileName) {
    CopyName name;
    // The temporary suffix is removed first, so "unsaved-<instance>-3.qvr.tmp" parses as copy 3
    // marked temporary.
    if (fileName.ends_with(kTemporarySuffix)) {
        name.temporary = true;
        fileName.remove_suffix(kTemporarySuffix.size());
    }
    if (!fileName.starts_with(kPrefix) || !fileName.ends_with(kSuffix)) return std::nullopt;
    fileName.remove_prefix(kPrefix.size());
    fileName.remove_suffix(kSuffix.size());
    // instance "YYYYMMDD-HHMMSS-PID", then "-N"
    const std::size_t dash = fileName.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view number = fileName.substr(dash + 1);
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), name.number);
    // The numbers as the program writes them, without leading zeros: another
    // spelling is a file of someone else's.
    const auto padded = [](std::string_view digits) {
        return digits.size() > 1 && digits[0] == '0';
    };
    if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
        padded(number))
        return std::nullopt;
    std::string_view instance = fileName.substr(0, dash);
    // Digit counts and dashes are checked on a copy of the instance; the digits must be present
    // but are not checked as a real date.
    std::string_view check = instance;
    int value = 0;
    std::uint32_t process = 0;
    if (!TakeDigits(check, 8, value) || !TakeChar(check, '-') || !TakeDigits(check, 6, value) ||
        !TakeChar(check, '-') || check.empty())
        return std::nullopt;
    const auto [pidEnd, pidError] =
        std::from_chars(check.data(), check.data() + check.size(), process);
    // The process id must fit in 32 bits and follow the same rule as the number, with no leading
    // zeros.
    if (pidError != std::errc() || pidEnd != check.data() + check.size() || padded(check))
        return std::nullopt;
    name.instance = std::string(instance);
    return name;
}

StartPlan PlanStart(std::span<const FolderEntry> entries, CopyTime now) {
    StartPlan plan;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const FolderEntry& entry = entries[i];
        const std::optional<CopyName> name = ParseCopyFileName(entry.fileName);
        // Names that fail to parse belong to other files, and copies from a running instance are
        // still in use, so both are left alone.
        if (!name || entry.instanceRunning) continue;
        if (name->temporary) {
            plan.remove.push_back(entry.fileName);
            continue;
        }
        // The header time is used when there is one; otherwise the file's modified time decides
        // whether the copy has expired.
        const CopyTime time = entry.summary ? entry.summary->time : entry.modified;
        // A recent copy with no summary is neither removed nor offered.
        if (SecondsBetween(time, now) > kKeepCopySeconds)
            plan.remove.push_back(entry.fileName);
        else if (entry.summary)
            plan.offer.push_back(i);
    }
    // Every index in offer has a summary, so the comparator can read its time; the newest copy
    // comes first, and stable_sort keeps folder order when times are equal.
    std::stable_sort(plan.offer.begin(), plan.offer.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].summary->time > entries[b].summary->time;
    });
    return plan;
}

std::string KeptNotice(CopyTime time) {
    std::string text = "unsaved art from ";
    text += std::to_string(time.day);
    text += ' ';
    // Clamping keeps an out-of-range month inside the table; for example, day 3, month 7, 9:05
    // gives "unsaved art from 3 Jul 09:05 kept: File, Recover".
    text += kMonths[static_cast<std::size_t>(std::clamp(time.month, 1, 12) - 1)];
    text += ' ';
    AppendDigits(text, time.hour, 2);
    text += ':';
    AppendDigits(text, time.minute, 2);
    text += " kept: File, Recover";
    return text;
}

std::string CopyTimeText(CopyTime time) {
    // The day has no padding, while hours and minutes are padded to two digits, so day 3, month 7,
    // 9:05 gives "3 Jul <year> 09:05".
    std::string text = std::to_string(time.day);
    text += ' ';
    text += kMonths[static_cast<std::size_t>(std::clamp(time.month, 1, 12) - 1)];
    text += ' ';
    text += std::to_string(time.year);
    text += ' ';
    AppendDigits(text, time.hour, 2);
    text += ':';
    AppendDigits(text, time.minute, 2);
    return text;
}

}  // namespace qv
