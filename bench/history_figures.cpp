// The undo history's figures: the memory that 1,000 steps take on a 10 KB
// and on a 1 MB art (small keyboard edits, and filters that rewrite the
// art), and the time of one undo and one redo of a filter on 1 MB. Prints a
// table; it asserts nothing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/synthetic_art.h"
#include "filters/catalogue.h"
#include "history/undo_history.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// 1,000 keystrokes at scattered places, each after a pause, so each is a
// step of its own.
void SmallEdits(std::size_t size) {
    std::string art = qv::bench::SyntheticArt(size);
    qv::UndoHistory history;
    std::uint64_t now = 0;
    for (std::size_t i = 0; i < 1000; ++i) {
        const std::size_t at = (i * 7919) % art.size();
        std::string after = art;
        after.insert(at, 1, '#');
        now += 5000;
        history.Record(art, after, {at, at}, {at + 1, at + 1}, qv::EditKind::Keyboard, now);
        art = std::move(after);
    }
    std::printf("%8zu KB art, 1,000 typed characters: %5zu steps, %9zu bytes of history\n",
                size >> 10, history.UndoCount(), history.BytesUsed());
}

// 1,000 filters, taken in turn from the catalogue.
void Filters(std::size_t size) {
    std::string art = qv::bench::SyntheticArt(size);
    qv::UndoHistory history;
    const auto catalogue = qv::FilterCatalogue();
    std::size_t peak = 0;
    for (std::size_t i = 0; i < 1000; ++i) {
        const qv::Filter& filter = catalogue[(i * 7) % catalogue.size()];
        std::string after = filter.apply(art);
        history.Record(art, after, {0, 0}, {0, 0}, qv::EditKind::Command, i);
        art = std::move(after);
        peak = std::max(peak, history.BytesUsed());
        if (art.size() > 4 * size) art.resize(size);  // keep the art near its size
    }
    std::printf("%8zu KB art, 1,000 filters:             %5zu steps kept, %9zu bytes (peak %zu)\n",
                size >> 10, history.UndoCount(), history.BytesUsed(), peak);
}

void UndoOfAFilter() {
    std::string art = qv::bench::SyntheticArt(std::size_t{1} << 20);
    qv::UndoHistory history;
    // Reverse mirrors every line, so the change spans the whole art.
    const qv::Filter* filter = qv::FindFilter("Reverse");
    std::string after = filter->apply(art);
    history.Record(art, after, {0, 0}, {0, 0}, qv::EditKind::Command, 0);
    art = std::move(after);
    double undo = 1e9, redo = 1e9;
    for (int round = 0; round < 20; ++round) {
        auto start = Clock::now();
        (void)history.Undo(art);
        undo = std::min(undo, Milliseconds(Clock::now() - start));
        start = Clock::now();
        (void)history.Redo(art);
        redo = std::min(redo, Milliseconds(Clock::now() - start));
    }
    std::printf(
        "1 MB art, Reverse: one undo %.2f ms, one redo %.2f ms (history only), %zu bytes kept\n",
        undo, redo, history.BytesUsed());
}

}  // namespace

int main() {
    for (std::size_t size : {std::size_t{10} << 10, std::size_t{1} << 20}) {
        SmallEdits(size);
        Filters(size);
    }
    UndoOfAFilter();
    return 0;
}
