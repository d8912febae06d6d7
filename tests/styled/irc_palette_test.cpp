// The 99 IRC colours and the nearest of them to a 24-bit colour.
#include "styled/irc_palette.h"

#include <gtest/gtest.h>

namespace qv::styled::test {
namespace {

// The colour number is streamed through int{} so a failure prints it as a number.
TEST(IrcPalette, HoldsTheDocumentedColours) {
    struct Case {
        Colour colour;
        Rgb rgb;
    };
    const Case cases[] = {
        {0, {0xFF, 0xFF, 0xFF}},  {1, {0x00, 0x00, 0x00}},  {2, {0x00, 0x00, 0x7F}},
        {7, {0xFC, 0x7F, 0x00}},  {15, {0xD2, 0xD2, 0xD2}}, {16, {0x47, 0x00, 0x00}},
        {27, {0x47, 0x00, 0x2A}}, {52, {0xFF, 0x00, 0x00}}, {87, {0xFF, 0x94, 0xD3}},
        {88, {0x00, 0x00, 0x00}}, {93, {0x65, 0x65, 0x65}}, {98, {0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) EXPECT_EQ(IrcColourRgb(c.colour), c.rgb) << int{c.colour};
}

// The palette repeats some colours (1 and 88 are both black, 0 and 98 both white), so the nearest
// match may be an earlier index with the same RGB, never a later one.
TEST(IrcPalette, NearestOfEachPaletteColourIsItselfOrAnEarlierEqual) {
    for (int c = 0; c < kColourCount; ++c) {
        const Rgb rgb = IrcColourRgb(static_cast<Colour>(c));
        const Colour nearest = NearestIrcColour(rgb);
        EXPECT_LE(nearest, c);
        EXPECT_EQ(IrcColourRgb(nearest), rgb) << c;
    }
}

// These are colours that are not in the palette, each paired with the index the search is expected
// to pick.
TEST(IrcPalette, NearestOfOtherColours) {
    struct Case {
        Rgb rgb;
        Colour nearest;
    };
    const Case cases[] = {
        {{0xFA, 0x0A, 0x05}, 4},   // nearly red
        {{0x01, 0x01, 0x01}, 1},   // nearly black
        {{0x80, 0x80, 0x80}, 14},  // grey
        {{0x10, 0x12, 0x14}, 89},  // a dark grey
        {{0x00, 0x7A, 0x00}, 32},  // a dark green
    };
    for (const Case& c : cases) EXPECT_EQ(NearestIrcColour(c.rgb), c.nearest);
}

// The view's own colours stand in for "none"; reverse swaps what is
// drawn, the view's own colours included, as IRC clients draw it.
TEST(IrcPalette, ColoursOfALookAsClientsDrawThem) {
    // Black and white are passed to ColoursOf as the view's own foreground and background, used
    // wherever a look has no colour.
    const Rgb black{0, 0, 0};
    const Rgb white{0xFF, 0xFF, 0xFF};
    const Rgb red = IrcColourRgb(4);
    const Rgb navy = IrcColourRgb(2);
    struct Case {
        Style style;
        DrawnColours drawn;
    };
    // Defaults are substituted first and reverse then swaps the pair, so fg 4 reversed draws white
    // on red. Bold and underline do not change colours, and 99 draws like no colour.
    const Case cases[] = {
        {Style{}, {black, white}},
        {Style{.fg = 4}, {red, white}},
        {Style{.bg = 2}, {black, navy}},
        {Style{.fg = 4, .bg = 2}, {red, navy}},
        {Style{.switches = kReverse}, {white, black}},
        {Style{.fg = 4, .switches = kReverse}, {white, red}},
        {Style{.fg = 4, .bg = 2, .switches = kReverse | kBold}, {navy, red}},
        {Style{.fg = 99, .bg = 99, .switches = kUnderline}, {black, white}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColoursOf(c.style, black, white), c.drawn)
            << int{c.style.fg} << "," << int{c.style.bg} << " " << int{c.style.switches};
    }
}

// Shade k mixes k quarters of the foreground into the background per channel: red 0+200·1/4 = 50,
// green 100−100·1/4 = 75.
TEST(IrcPalette, ShadesMixTheForegroundOverTheBackgroundByQuarters) {
    const Rgb fg{200, 0, 255};
    const Rgb bg{0, 100, 255};
    EXPECT_EQ(ShadeOf(fg, bg, 1), (Rgb{50, 75, 255}));
    EXPECT_EQ(ShadeOf(fg, bg, 2), (Rgb{100, 50, 255}));
    EXPECT_EQ(ShadeOf(fg, bg, 3), (Rgb{150, 25, 255}));
    // Here 1·2/4 is 0.5 and comes back as 1, so halves round up rather than truncate.
    EXPECT_EQ(ShadeOf({1, 1, 1}, {0, 0, 0}, 2), (Rgb{1, 1, 1}));
}

}  // namespace
}  // namespace qv::styled::test
