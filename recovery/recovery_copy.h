// Recovery copies of unsaved art. While the editor's art differs from what
// was last opened or saved, the program keeps a copy of it in a folder of
// its own, one file for each art it has held; a copy goes when its art has
// been saved. This part knows the copies' file format, their names, and at
// start which of them to offer back and which to remove; it does no I/O.
//
// A copy's file: a header of four CR LF lines, a blank line, then the art's
// bytes (Windows-1252) exactly as the editor held them:
//
//   Quillet Vuvod unsaved art
//   Time: 2026-12-13 17:02:05
//   File: C:\art\house.txt        (UTF-8; empty for art never opened or saved)
//   Size: 1234
//
// Names: every running copy of the program has an instance name (the time
// it started and its process id) and numbers the arts it keeps from 1:
// "unsaved-20261213-170205-1234-1.qvr". A copy is written as the same name
// with ".tmp" added, then renamed over it.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// A moment in local time, to the second.
struct CopyTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    auto operator<=>(const CopyTime&) const = default;
};

// Seconds from `from` to `to` (negative when `to` is earlier).
std::int64_t SecondsBetween(CopyTime from, CopyTime to);

// Copies that nobody recovered are removed at start once they are this old.
inline constexpr std::int64_t kKeepCopySeconds = std::int64_t{30} * 24 * 3600;

struct RecoveryCopy {
    CopyTime time;
    std::string fileName;  // UTF-8; empty for art never opened or saved
    std::string art;       // Windows-1252

    bool operator==(const RecoveryCopy&) const = default;
};

// The bytes of a copy's file.
std::string RecoveryCopyBytes(const RecoveryCopy& copy);
// Its header alone, for art of `artBytes` bytes written after it.
std::string RecoveryCopyHeader(CopyTime time, std::string_view fileName, std::uint64_t artBytes);

// The copy a file holds; nullopt when its header is not a copy's or its art
// is not all there.
std::optional<RecoveryCopy> ParseRecoveryCopy(std::string_view bytes);

// What the list of copies shows of one, read from the start of its file
// (at least the header; the first line as far as it is there).
struct RecoverySummary {
    CopyTime time;
    std::string fileName;   // UTF-8
    std::string firstLine;  // at most kSummaryLineBytes, control characters as spaces
    std::uint64_t artBytes = 0;
};
inline constexpr std::size_t kSummaryLineBytes = 60;

// nullopt when the header is not a copy's, or when `fileBytes`, the file's
// whole size, does not agree with it.
std::optional<RecoverySummary> SummarizeRecoveryCopy(std::string_view start,
                                                     std::uint64_t fileBytes);

// "20261213-170205-1234": the instance name of a copy of the program.
std::string InstanceName(CopyTime started, std::uint32_t processId);
// "unsaved-20261213-170205-1234-3.qvr"
std::string CopyFileName(std::string_view instance, unsigned number);
// The name a copy is written under before it is renamed into place.
std::string TemporaryFileName(std::string_view copyFileName);

struct CopyName {
    std::string instance;
    unsigned number = 0;
    bool temporary = false;  // the ".tmp" of a copy being written
};
// nullopt for a file that is not a copy's (and is never touched).
std::optional<CopyName> ParseCopyFileName(std::string_view fileName);

// One file of the recovery folder, as seen at start.
struct FolderEntry {
    std::string fileName;
    bool instanceRunning = false;            // its instance is a copy of the program still running
    CopyTime modified;                       // the file's last write
    std::optional<RecoverySummary> summary;  // for a copy that could be read
};

struct StartPlan {
    std::vector<std::string> remove;  // files to delete
    std::vector<std::size_t> offer;   // entries to offer back, newest first
};

// At start: the copies of copies of the program no longer running are
// offered back, unless they are older than kKeepCopySeconds, when they are
// removed; so are the temporary files those left. Files of running copies,
// and files that are not copies', are left alone; a copy that cannot be
// read is kept (not offered) until it is as old.
StartPlan PlanStart(std::span<const FolderEntry> entries, CopyTime now);

// "unsaved art from 13 Dec 17:02 kept: File, Recover"
std::string KeptNotice(CopyTime time);
// "13 Dec 2026 17:02": the list's time column.
std::string CopyTimeText(CopyTime time);

}  // namespace qv
