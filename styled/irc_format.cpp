#include "styled/irc_format.h"

#include <array>
#include <limits>
#include <vector>

#include "styled/irc_format_internal.h"
#include "styled/irc_palette.h"

namespace qv::styled {
namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

int HexValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
    return -1;
}

// The toggles in the order the encoder writes them.
constexpr std::array<std::pair<Switch, char32_t>, 5> kToggles = {{
    {kBold, kBoldCode},
    {kItalic, kItalicCode},
    {kUnderline, kUnderlineCode},
    {kStrikethrough, kStrikethroughCode},
    {kReverse, kReverseCode},
}};

// Reads up to two digits at `at` as a colour (99: none); false when there is
// no digit.
bool ReadColour(std::u32string_view text, std::size_t& at, Colour& colour) {
    if (at >= text.size() || !IsDigit(text[at])) return false;
    int value = static_cast<int>(text[at++] - U'0');
    if (at < text.size() && IsDigit(text[at]))
        value = value * 10 + static_cast<int>(text[at++] - U'0');
    colour = value >= kColourCount ? kNoColour : static_cast<Colour>(value);
    return true;
}

// Reads six hex digits at `at` as the nearest colour; false when there are
// not six.
bool ReadHexColour(std::u32string_view text, std::size_t& at, Colour& colour) {
    if (text.size() - at < 6) return false;
    std::uint32_t rgb = 0;
    for (std::size_t k = 0; k < 6; ++k) {
        const int v = HexValue(text[at + k]);
        if (v < 0) return false;
        rgb = (rgb << 4) | static_cast<std::uint32_t>(v);
    }
    at += 6;
    colour =
        NearestIrcColour({static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                          static_cast<std::uint8_t>(rgb)});
    return true;
}

// ---- Encoding ----

// What follows the codes of a change, when no other code does: whether the
// text goes on with a digit, with a comma, or with a comma and a digit.
struct Follow {
    bool digit = false;
    bool comma = false;
    bool commaDigit = false;
};

// A short run of codes, built in place: all ASCII, at most a reset, a colour
// code of six characters, a bold pair and five toggles.
struct Codes {
    std::array<char, 16> c{};
    int n = 0;

    void Add(char32_t code) { c[static_cast<std::size_t>(n++)] = static_cast<char>(code); }
    void AppendTo(std::u32string& out) const {
        for (int k = 0; k < n; ++k)
            out.push_back(static_cast<unsigned char>(c[static_cast<std::size_t>(k)]));
    }
    void AddColour(Colour colour, bool twoDigits) {
        const int v = colour == kNoColour ? 99 : colour;
        if (v >= 10 || twoDigits) Add(U'0' + static_cast<char32_t>(v / 10));
        Add(U'0' + static_cast<char32_t>(v % 10));
    }
};

// Appends to `codes` the change from `base` to `to`: the colour code first,
// then the toggles, so that a toggle, where there is one, parts the colour's
// digits from the text. `separate` parts a foreground from a following comma
// and digit with a bold pair instead of writing the background.
void AddChange(Style base, Style to, Follow follow, bool separate, Codes& codes) {
    const std::uint8_t toggles = base.switches ^ to.switches;
    const bool textNext = toggles == 0;
    if (base.bg != to.bg) {
        codes.Add(kColourCode);
        codes.AddColour(to.fg, false);
        codes.Add(U',');
        codes.AddColour(to.bg, textNext && follow.digit);
    } else if (base.fg != to.fg) {
        codes.Add(kColourCode);
        if (textNext && follow.commaDigit && !separate) {
            codes.AddColour(to.fg, false);
            codes.Add(U',');
            codes.AddColour(to.bg, false);
        } else {
            codes.AddColour(to.fg, textNext && follow.digit);
            if (textNext && follow.commaDigit) {
                codes.Add(kBoldCode);
                codes.Add(kBoldCode);
            }
        }
    }
    for (const auto& [bit, code] : kToggles) {
        if (toggles & bit) codes.Add(code);
    }
}

// The shortest codes that take the look `from` to `to` before text that
// starts as `follow` says; the first of equally short ones.
Codes ShortestChange(Style from, Style to, Follow follow) {
    Codes best;
    bool found = false;
    const auto consider = [&](const Codes& codes) {
        if (!found || codes.n < best.n) {
            best = codes;
            found = true;
        }
    };
    for (bool separate : {false, true}) {
        Codes direct;
        AddChange(from, to, follow, separate, direct);
        consider(direct);

        Codes reset;
        reset.Add(kResetCode);
        AddChange(Style{}, to, follow, separate, reset);
        consider(reset);

        // 03 alone must not meet a digit or a comma, which it would take as
        // its own.
        Codes uncoloured;
        uncoloured.Add(kColourCode);
        AddChange(Style{kNoColour, kNoColour, from.switches}, to, follow, separate, uncoloured);
        if (uncoloured.n > 1 || !(follow.digit || follow.comma)) consider(uncoloured);
        if (uncoloured.n == 1 && (follow.digit || follow.comma)) {
            uncoloured.Add(kBoldCode);
            uncoloured.Add(kBoldCode);
            consider(uncoloured);
        }
    }
    return best;
}

// ---- Encoding for the eye ----

// Which fields of a cell's look no one sees: a space's text colour unless it
// is underlined or struck through, a full block's paper colour. The text
// colour is the foreground, the paper the background, or the other way
// round when reversed.
struct FreeFields {
    bool fg = false;
    bool bg = false;
};

FreeFields FreeFieldsOf(const StyledChar& c) {
    const bool reversed = c.style.Has(kReverse);
    bool text = false;
    bool paper = false;
    if (c.code == U' ') text = !c.style.Has(kUnderline) && !c.style.Has(kStrikethrough);
    if (c.code == U'\u2588') paper = true;
    return reversed ? FreeFields{paper, text} : FreeFields{text, paper};
}

// The colours worth trying in a free field, besides its own: the field's
// value in the nearest cells on either side where it is seen, none, and
// three colours of one digit (one of which differs from both neighbours).
void AddColours(std::span<const Colour> colours, std::vector<Colour>& out) {
    for (Colour c : colours) {
        bool seen = false;
        for (Colour o : out) seen = seen || o == c;
        if (!seen) out.push_back(c);
    }
}

void AddCandidates(Colour left, Colour right, std::vector<Colour>& out) {
    const Colour colours[] = {left, right, kNoColour, 0, 1, 2};
    AddColours(colours, out);
}

}  // namespace

bool LooksTheSame(const StyledChar& a, const StyledChar& b) {
    if (a.code != b.code || a.style.switches != b.style.switches) return false;
    const FreeFields free = FreeFieldsOf(a);
    return (free.fg || a.style.fg == b.style.fg) && (free.bg || a.style.bg == b.style.bg);
}

void AppendIrcLineForTheEye(std::span<const StyledChar> line, std::u32string& out) {
    internal::AppendIrcLineForTheEye(line, out, internal::Candidates::Nearest);
}

void internal::AppendIrcLineForTheEye(std::span<const StyledChar> line, std::u32string& out,
                                      Candidates candidates) {
    std::vector<StyledChar> cells;
    cells.reserve(line.size());
    for (const StyledChar& c : line) {
        if (!IsFormattingCode(c.code)) cells.push_back(c);
    }
    const std::size_t n = cells.size();
    if (n == 0) return;

    // The seen value of each field nearest to each cell on its left and on
    // its right (none beyond the line's ends).
    // Every colour of the line, none and three of one digit, for the
    // exhaustive search.
    std::vector<Colour> everyColour = {kNoColour, 0, 1, 2};
    if (candidates == Candidates::EveryColour) {
        for (const StyledChar& c : cells) {
            const Colour two[] = {c.style.fg, c.style.bg};
            AddColours(two, everyColour);
        }
    }
    std::vector<FreeFields> free(n);
    bool anyFree = false;
    for (std::size_t i = 0; i < n; ++i) {
        free[i] = FreeFieldsOf(cells[i]);
        anyFree = anyFree || free[i].fg || free[i].bg;
    }
    // Every colour seen: the exact encoding is the shortest.
    if (!anyFree) {
        AppendEncodedIrcLine(cells, out);
        return;
    }
    std::vector<Colour> leftFg(n), leftBg(n), rightFg(n), rightBg(n);
    Colour fg = kNoColour, bg = kNoColour;
    for (std::size_t i = 0; i < n; ++i) {
        leftFg[i] = fg;
        leftBg[i] = bg;
        if (!free[i].fg) fg = cells[i].style.fg;
        if (!free[i].bg) bg = cells[i].style.bg;
    }
    fg = bg = kNoColour;
    for (std::size_t i = n; i-- > 0;) {
        rightFg[i] = fg;
        rightBg[i] = bg;
        if (!free[i].fg) fg = cells[i].style.fg;
        if (!free[i].bg) bg = cells[i].style.bg;
    }

    // The search: for each cell, each look it may take and whether the
    // codes before it may be followed by a comma and a digit; the fewest
    // characters to reach it, and from where.
    constexpr std::size_t kUnreached = std::numeric_limits<std::size_t>::max();
    struct Node {
        Style style;
        bool safe = true;  // the codes before the cell may meet ",digit"
        std::size_t cost = kUnreached;
        std::uint32_t from = 0;
    };
    // All cells' nodes in one vector, cell i's from first[i] to first[i + 1].
    std::vector<Node> nodes;
    nodes.reserve(2 * n);
    std::vector<std::size_t> first(n + 1, 0);
    std::vector<Colour> fgs, bgs;
    const auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    for (std::size_t i = 0; i < n; ++i) {
        first[i] = nodes.size();
        const Style want = cells[i].style;
        fgs.assign(1, want.fg);
        bgs.assign(1, want.bg);
        if (candidates == Candidates::Nearest) {
            if (free[i].fg) AddCandidates(leftFg[i], rightFg[i], fgs);
            if (free[i].bg) AddCandidates(leftBg[i], rightBg[i], bgs);
        } else {
            if (free[i].fg) AddColours(everyColour, fgs);
            if (free[i].bg) AddColours(everyColour, bgs);
        }
        const bool hazard = cells[i].code == U',' && i + 1 < n && isDigit(cells[i + 1].code);
        // Whether an empty change before this cell needs the codes before
        // the previous cell to be safe.
        const bool needsSafe = i > 0 && cells[i - 1].code == U',' && isDigit(cells[i].code);
        Follow follow;
        follow.digit = isDigit(cells[i].code);
        follow.comma = cells[i].code == U',';
        const std::size_t prevBegin = i == 0 ? 0 : first[i - 1];
        const std::size_t prevEnd = i == 0 ? 1 : first[i];
        for (Colour f : fgs) {
            for (Colour b : bgs) {
                const Style s{f, b, want.switches};
                Node safeNode{s, true};
                Node unsafeNode{s, false};
                for (std::size_t k = prevBegin; k < prevEnd; ++k) {
                    const Style p = i == 0 ? Style{} : nodes[k].style;
                    const std::size_t base = i == 0 ? 0 : nodes[k].cost;
                    if (base == kUnreached) continue;
                    const auto offer = [&](Node& node, std::size_t cost) {
                        if (cost < node.cost) {
                            node.cost = cost;
                            node.from = static_cast<std::uint32_t>(k);
                        }
                    };
                    if (p == s) {
                        if (!needsSafe || nodes[k].safe) offer(safeNode, base);
                        continue;
                    }
                    follow.commaDigit = hazard;
                    offer(safeNode,
                          base + static_cast<std::size_t>(ShortestChange(p, s, follow).n));
                    if (hazard) {
                        follow.commaDigit = false;
                        offer(unsafeNode,
                              base + static_cast<std::size_t>(ShortestChange(p, s, follow).n));
                    }
                }
                nodes.push_back(safeNode);
                if (hazard) nodes.push_back(unsafeNode);
            }
        }
    }
    first[n] = nodes.size();

    // The cheapest end, followed back to the start, then written.
    std::vector<std::size_t> chosen(n);
    std::size_t best = first[n - 1];
    for (std::size_t k = first[n - 1] + 1; k < first[n]; ++k) {
        if (nodes[k].cost < nodes[best].cost) best = k;
    }
    for (std::size_t i = n; i-- > 0;) {
        chosen[i] = best;
        best = nodes[best].from;
    }
    Style look;
    for (std::size_t i = 0; i < n; ++i) {
        const Node& node = nodes[chosen[i]];
        if (node.style != look) {
            Follow follow;
            follow.digit = isDigit(cells[i].code);
            follow.comma = cells[i].code == U',';
            follow.commaDigit =
                node.safe && follow.comma && i + 1 < n && isDigit(cells[i + 1].code);
            const Codes codes = ShortestChange(look, node.style, follow);
            codes.AppendTo(out);
            look = node.style;
        }
        out.push_back(cells[i].code);
    }
}

std::u32string EncodeIrcLineForTheEye(std::span<const StyledChar> line) {
    std::u32string out;
    out.reserve(line.size() + 8);
    AppendIrcLineForTheEye(line, out);
    return out;
}

bool IsFormattingCode(char32_t c) {
    switch (c) {
        case kBoldCode:
        case kColourCode:
        case kHexColourCode:
        case kResetCode:
        case kMonospaceCode:
        case kReverseCode:
        case kItalicCode:
        case kStrikethroughCode:
        case kUnderlineCode:
            return true;
        default:
            return false;
    }
}

void AppendDecodedIrcLine(std::u32string_view text, StyledLine& out, DecodeNotes& notes) {
    Style style;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char32_t c = text[i++];
        switch (c) {
            case kBoldCode:
                style.switches ^= kBold;
                break;
            case kItalicCode:
                style.switches ^= kItalic;
                break;
            case kUnderlineCode:
                style.switches ^= kUnderline;
                break;
            case kStrikethroughCode:
                style.switches ^= kStrikethrough;
                break;
            case kReverseCode:
                style.switches ^= kReverse;
                break;
            case kResetCode:
                style = Style{};
                break;
            case kMonospaceCode:
                break;
            case kColourCode:
                if (!ReadColour(text, i, style.fg)) {
                    style.fg = style.bg = kNoColour;
                } else if (i + 1 < n && text[i] == U',' && IsDigit(text[i + 1])) {
                    ++i;
                    ReadColour(text, i, style.bg);
                }
                break;
            case kHexColourCode:
                if (!ReadHexColour(text, i, style.fg)) {
                    style.fg = style.bg = kNoColour;
                    break;
                }
                ++notes.hexColours;
                if (i < n && text[i] == U',') {
                    std::size_t at = i + 1;
                    if (ReadHexColour(text, at, style.bg)) i = at;
                }
                break;
            default:
                out.push_back({c, style});
                break;
        }
    }
}

StyledLine DecodeIrcLine(std::u32string_view text, DecodeNotes* notes) {
    StyledLine out;
    out.reserve(text.size());
    DecodeNotes local;
    AppendDecodedIrcLine(text, out, notes != nullptr ? *notes : local);
    return out;
}

void AppendEncodedIrcLine(std::span<const StyledChar> line, std::u32string& out) {
    // The characters that can be written; the codes among them are left out.
    const auto writable = [&](std::size_t k) { return !IsFormattingCode(line[k].code); };
    const std::size_t n = line.size();
    Style look;
    std::size_t i = 0;
    while (i < n && !writable(i)) ++i;
    while (i < n) {
        const StyledChar& here = line[i];
        std::size_t next = i + 1;
        while (next < n && !writable(next)) ++next;
        if (here.style != look) {
            Follow follow;
            follow.digit = IsDigit(here.code);
            follow.comma = here.code == U',';
            // The comma meets the digit after it only when no code comes
            // between them, that is when the two look alike.
            follow.commaDigit = follow.comma && next < n && IsDigit(line[next].code) &&
                                line[next].style == here.style;
            const Codes codes = ShortestChange(look, here.style, follow);
            codes.AppendTo(out);
            look = here.style;
        }
        out.push_back(here.code);
        i = next;
    }
}

std::u32string EncodeIrcLine(std::span<const StyledChar> line) {
    std::u32string out;
    out.reserve(line.size() + 8);
    AppendEncodedIrcLine(line, out);
    return out;
}

}  // namespace qv::styled
