// The 99 IRC colours and the nearest of them to a 24-bit colour.
#include "styled/irc_palette.h"

#include <gtest/gtest.h>

namespace qv::styled::test {
namespace {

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

TEST(IrcPalette, NearestOfEachPaletteColourIsItselfOrAnEarlierEqual) {
    for (int c = 0; c < kColourCount; ++c) {
        const Rgb rgb = IrcColourRgb(static_cast<Colour>(c));
        const Colour nearest = NearestIrcColour(rgb);
        EXPECT_LE(nearest, c);
        EXPECT_EQ(IrcColourRgb(nearest), rgb) << c;
    }
}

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

}  // namespace
}  // namespace qv::styled::test
