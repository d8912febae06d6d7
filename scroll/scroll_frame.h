// The fixed lines that frame a scroll and make the banners, as text with
// looks but without any destination's markup: each destination renders a run
// its own way (the chat room as font tags behind its font prefix, IRC as
// colour codes). Every text is Windows-1252 bytes.
//
//   for (const FrameLine& line : ScrollHeaderText())
//       for (const FrameRun& run : line) out += run.accent ? Coloured(run.text) : run.text;
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace qv {

// The colour of the words' initials, 0xRRGGBB.
inline constexpr unsigned kAccentColour = 0x00AAFF;

// A piece of a fixed line: plain text, or an accent (a word's coloured
// initial), which may be in italics too. A plain run after an accent goes
// back to the line's own look, even when it is empty.
struct FrameRun {
    std::string_view text;
    bool accent = false;
    bool italic = false;

    friend bool operator==(const FrameRun&, const FrameRun&) = default;
};

using FrameLine = std::vector<FrameRun>;

enum class Banner { StatusOn, StatusOff, Adv1, Adv2, Adv3 };

// The four lines of a banner.
std::array<FrameLine, 4> BannerText(Banner banner);

// The scroll's two header lines and two closing lines.
std::array<FrameLine, 2> ScrollHeaderText();
std::array<FrameLine, 2> ScrollClosingText();

}  // namespace qv
