// The 34 filters of the Filters menu and its More Filters submenu, in menu
// order. The editor builds both menus from this table and nothing else; the
// command-line tool looks filters up in it by caption.
//
//   if (const Filter* shadow = FindFilter("Shadow")) art = shadow->apply(art);
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "filters/event_pump.h"
#include "filters/substitution_step.h"

namespace qv {

enum class FilterMenu { Filters, MoreFilters };

// What a filter does with line breaks. Either way a long art may be filtered
// a piece at a time, cut at a break: the filter of the whole is the filters of
// the pieces joined by the break as the filter leaves it.
enum class LineBreaks {
    Kept,     // every CR and LF stays as it is, and no change reaches across one
    Rebuilt,  // a CR ends a line, every LF goes, and the lines are joined by CR LF
};

struct Filter {
    std::string_view caption;  // menu caption, e.g. "Bubble Top 1"
    std::string_view control;  // menu control name, e.g. "bt"
    FilterMenu menu;
    // Runs the filter on the whole art and returns the new art.
    std::string (*apply)(std::string_view art);
    LineBreaks breaks = LineBreaks::Kept;
    // Set for Indent alone, the one filter slow enough on a large art to let
    // the user interface breathe: the filter again, calling `pump` once per
    // line. The bytes that `art` views must not change while it runs, so
    // pass a copy that the pumped events cannot touch.
    std::string (*applyPumped)(std::string_view art, const EventPump& pump) = nullptr;
    // For a substitution filter, the chain of steps that `apply` runs (so
    // that other kinds of text can run the same chain); empty for the others.
    std::span<const SubstitutionStep> steps = {};
};

// All 34 filters: the Filters menu's entries first, then More Filters.
std::span<const Filter> FilterCatalogue();

// The filter whose caption equals `caption` without regard to ASCII case,
// or nullptr.
const Filter* FindFilter(std::string_view caption);

// The filter on the editor's art, whose lines may end at CR LF, a lone CR or
// a lone LF. A filter that keeps the line breaks, and any filter on art
// whose lines all end at CR LF, runs as it is. One that rebuilds the lines
// (where a lone LF would end no line and a lone CR would become CR LF) runs
// on the art's lines joined by CR LF, and each line it gives back gets the
// art's own line end again (Indent, Un-Indent, Stretch and Reverse give back
// as many lines as they get). `pump` goes to the filter that takes one.
//   ApplyToArtLines(*FindFilter("Reverse"), "ab\ncd")   // "ba\ndc"
std::string ApplyToArtLines(const Filter& filter, std::string_view art, const EventPump& pump = {});

}  // namespace qv
