// libFuzzer target: the recovery copies' files and names, as the program
// finds them in its folder at start, on arbitrary bytes.
//
//  1. A copy that is read has a time within its bounds (a month of 1 to 12,
//     a day of 1 to 31, 23:59:60 at most), a file name on one line, and is
//     written back to the same bytes.
//  2. The summary of any start of the file agrees with the copy: the same
//     time, name and size; a first line of at most kSummaryLineBytes
//     without control characters; and it is refused exactly when the whole
//     file is (given the whole file's size).
//  3. A name that is read as a copy's is written back to the same name.
//  4. The start-up plan of a folder of such files removes and offers only
//     files of the folder, each once, never one of a running copy.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "recovery/recovery_copy.h"
#include "tests/fuzz/fuzz_check.h"

namespace qv::fuzz {
namespace {

bool WithinBounds(const CopyTime& t) {
    return t.year >= 0 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= 31 && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
           t.second >= 0 && t.second <= 60;
}

void CheckCopy(std::string_view bytes) {
    const std::optional<RecoveryCopy> copy = ParseRecoveryCopy(bytes);
    const std::optional<RecoverySummary> whole = SummarizeRecoveryCopy(bytes, bytes.size());
    Require(copy.has_value() == whole.has_value(), "the summary refuses what the copy refuses");
    if (copy) {
        Require(WithinBounds(copy->time), "a copy's time is within its bounds");
        Require(copy->fileName.find_first_of("\r\n") == std::string::npos,
                "a copy's file name is one line");
        Require(RecoveryCopyBytes(*copy) == bytes, "a copy is written back to its bytes");
    }
    for (std::size_t cut : {bytes.size() / 2, bytes.size() / 4 * 3, bytes.size()}) {
        const std::optional<RecoverySummary> summary =
            SummarizeRecoveryCopy(bytes.substr(0, cut), bytes.size());
        if (!summary) continue;
        Require(copy.has_value(), "a summary is only made of a copy");
        Require(summary->time == copy->time && summary->fileName == copy->fileName &&
                    summary->artBytes == copy->art.size(),
                "the summary agrees with the copy");
        Require(summary->firstLine.size() <= kSummaryLineBytes, "the first line is short");
        Require(std::none_of(summary->firstLine.begin(), summary->firstLine.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
                "the first line holds no control character");
        Require(summary->firstLine.size() <= copy->art.size(), "the first line is the art's");
        for (std::size_t i = 0; i < summary->firstLine.size(); ++i) {
            const char c = copy->art[i];
            Require(c != '\r' && c != '\n' &&
                        summary->firstLine[i] == (static_cast<unsigned char>(c) < 0x20 ? ' ' : c),
                    "the first line is the art's, control characters as spaces");
        }
    }
}

void CheckNames(std::string_view input) {
    std::vector<FolderEntry> entries;
    std::size_t start = 0;
    bool running = false;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        if (std::any_of(entries.begin(), entries.end(),
                        [&](const FolderEntry& e) { return e.fileName == line; }))
            continue;
        const std::optional<CopyName> name = ParseCopyFileName(line);
        if (name) {
            const std::string again = CopyFileName(name->instance, name->number);
            Require((name->temporary ? TemporaryFileName(again) : again) == line,
                    "a copy's name is written back to the same name");
        }
        FolderEntry entry;
        entry.fileName = std::string(line);
        entry.instanceRunning = running;
        running = !running;
        entry.modified = {2026, 1 + static_cast<int>(line.size() % 12), 13, 17, 2, 5};
        entries.push_back(std::move(entry));
    }
    const StartPlan plan = PlanStart(entries, {2026, 12, 13, 17, 2, 5});
    std::vector<std::string> removed = plan.remove;
    std::sort(removed.begin(), removed.end());
    Require(std::adjacent_find(removed.begin(), removed.end()) == removed.end(),
            "each file is removed once");
    for (const std::string& file : plan.remove) {
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const FolderEntry& e) { return e.fileName == file; });
        Require(entry != entries.end(), "only files of the folder are removed");
    }
    std::vector<std::size_t> offered = plan.offer;
    std::sort(offered.begin(), offered.end());
    Require(std::adjacent_find(offered.begin(), offered.end()) == offered.end(),
            "each copy is offered once");
    for (std::size_t i : plan.offer) {
        Require(i < entries.size(), "only files of the folder are offered");
        Require(!entries[i].instanceRunning, "no copy of a running program is offered");
    }
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    qv::fuzz::CheckCopy(input);
    qv::fuzz::CheckNames(input);
    return 0;
}
