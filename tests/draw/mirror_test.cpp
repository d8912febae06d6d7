// Mirror images: every pair of the Reverse filter and of Flip Upside-Down,
// the box-drawing characters' images, both ways and twice; where a mirrored
// cell lands; and a tool drawing on both sides of an axis.
#include <gtest/gtest.h>

#include <string>

#include "art/canvas.h"
#include "draw/box_chars.h"
#include "draw/mirror.h"
#include "draw/shapes.h"
#include "filters/reverse.h"
#include "filters/text_encoding.h"
#include "tests/draw/picture.h"

namespace qv::test {
namespace {

using draw::Cell;
using draw::MirrorAxis;
using draw::MirrorLeftRight;
using draw::MirrorUpsideDown;
using draw::Placement;

struct PairCase {
    const char* pairs;  // two characters a pair, UTF-8
    char32_t (*mirror)(char32_t);
};

class Pairs : public testing::TestWithParam<PairCase> {};

TEST_P(Pairs, ExchangeBothWays) {
    const std::u32string pairs = Decoded(GetParam().pairs);
    ASSERT_EQ(pairs.size() % 2, 0u);
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        const std::string shown = Encoded(pairs.substr(i, 2));
        EXPECT_EQ(GetParam().mirror(pairs[i]), pairs[i + 1]) << shown;
        EXPECT_EQ(GetParam().mirror(pairs[i + 1]), pairs[i]) << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Pairs,
    testing::Values(
        // Reverse's pairs
        PairCase{"/\\[]{}()«»‹›<>", MirrorLeftRight},
        // Flip Upside-Down's pairs
        PairCase{"/\\_¯.',`^v!¡?¿‚‘„\"¸´bpdqmwnuMW", MirrorUpsideDown},
        // box-drawing characters left to right, in every weight and mix
        PairCase{"├┤┌┐└┘┏┓┗┛┣┫╔╗╚╝╠╣╭╮╰╯┍┑┎┒┕┙┖┚┝┥┞┦┟┧┠┨┡┩┢┪╒╕╓╖╘╛╙╜╞╡╟╢┭┮┱┲┵┶┹┺┽┾╃╄╅╆╉╊"
                 "╴╶╸╺╼╾╱╲◄►←→",
                 MirrorLeftRight},
        // and upside down
        PairCase{"┌└┐┘┏┗┓┛┬┴┳┻╔╚╗╝╦╩╭╰╮╯┍┕┎┖┑┙┒┚┞┟┦┧┡┢┩┪┯┷┰┸┱┹┲┺╀╁╃╅╄╆╇╈╒╘╓╙╕╛╖╜╤╧╥╨"
                 "╵╷╹╻╽╿╱╲▲▼↑↓",
                 MirrorUpsideDown}));

TEST(Mirror, KeepsWhatHasNoCounterpart) {
    for (const char32_t c : Decoded("|-+=xX─│┼═║╬━┃╋┄┆╌╎")) EXPECT_EQ(MirrorLeftRight(c), c);
    for (const char32_t c : Decoded("<>‹›()[]{}|-+=x─│┼═║╬┄┆")) EXPECT_EQ(MirrorUpsideDown(c), c);
    EXPECT_EQ(MirrorLeftRight(U'─'), U'─');
    EXPECT_EQ(MirrorUpsideDown(U'├'), U'├');
    EXPECT_EQ(MirrorLeftRight(U'┬'), U'┬');
}

// The character tables agree byte for byte with the filters that flip art
// today, for all 256 bytes of Windows-1252.
TEST(Mirror, AgreesWithTheFiltersOnEveryByte) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const char32_t c = Windows1252Character(byte);
        EXPECT_EQ(MirrorLeftRight(c), Windows1252Character(static_cast<unsigned char>(
                                          qv::MirrorLeftRight(static_cast<char>(b)))))
            << b;
        EXPECT_EQ(MirrorUpsideDown(c), Windows1252Character(static_cast<unsigned char>(
                                           qv::FlipUpsideDown(static_cast<char>(b)))))
            << b;
    }
}

TEST(Mirror, TwiceGivesTheCharacterBack) {
    for (char32_t c = 0; c < 0x3000; ++c) {
        ASSERT_EQ(MirrorLeftRight(MirrorLeftRight(c)), c) << static_cast<unsigned>(c);
        ASSERT_EQ(MirrorUpsideDown(MirrorUpsideDown(c)), c) << static_cast<unsigned>(c);
    }
}

// Every box-drawing character's image has its arms mirrored.
TEST(Mirror, BoxDrawingImagesHaveMirroredArms) {
    for (char32_t c = 0x2500; c <= 0x257F; ++c) {
        const std::optional<draw::Arms> arms = draw::ArmsOf(c);
        if (!arms) continue;
        EXPECT_EQ(draw::ArmsOf(MirrorLeftRight(c)), arms->LeftRight()) << static_cast<unsigned>(c);
        EXPECT_EQ(draw::ArmsOf(MirrorUpsideDown(c)), arms->UpsideDown())
            << static_cast<unsigned>(c);
    }
}

TEST(MirrorPlacement, LandsAcrossTheAxis) {
    // through the middle of column 3: 1 <-> 5, 3 is its own
    EXPECT_EQ(draw::MirrorOf(MirrorAxis::ThroughColumn(3), {1, 7}, U'('),
              (Placement{{5, 7}, U')'}));
    EXPECT_EQ(draw::MirrorOf(MirrorAxis::ThroughColumn(3), {3, 7}, U'('), std::nullopt);
    // between columns 3 and 4: 3 <-> 4, 0 <-> 7
    EXPECT_EQ(draw::MirrorOf(MirrorAxis::BetweenColumns(3), {3, 0}, U'┌'),
              (Placement{{4, 0}, U'┐'}));
    EXPECT_EQ(draw::MirrorOf(MirrorAxis::BetweenColumns(3), {7, 2}, U'/'),
              (Placement{{0, 2}, U'\\'}));
    // past the first column there is no mirror cell
    EXPECT_EQ(draw::MirrorOf(MirrorAxis::ThroughColumn(3), {8, 0}, U'x'), std::nullopt);
    // a horizontal axis: rows, upside down
    EXPECT_EQ(draw::MirrorOf(MirrorAxis::ThroughRow(2), {5, 0}, U'_'),
              (Placement{{5, 4}, U'\u00AF'}));
    EXPECT_EQ(draw::MirrorOf(MirrorAxis::BetweenRows(0), {5, 0}, U'╭'), (Placement{{5, 1}, U'╰'}));
    EXPECT_EQ(draw::MirrorOf(MirrorAxis::ThroughRow(2), {5, 2}, U'v'), std::nullopt);
}

TEST(MirroredSurface, DrawsBothSides) {
    draw::CellGrid grid;
    draw::MirroredSurface both(grid, MirrorAxis::BetweenColumns(4));
    draw::DrawLine(both, {0, 0}, {3, 2}, {draw::LineStyle::Ascii, false, true});
    draw::DrawBox(both, {1, 3}, {3, 5}, {draw::BoxStyle::Light});
    // between columns 4 and 5: 0 <-> 9, 3 <-> 6
    EXPECT_EQ(PictureOf(grid), (Picture{"_        _", " \\      /", "  \\>  </", " ┌─┐  ┌─┐",
                                        " │ │  │ │", " └─┘  └─┘"}));
    EXPECT_EQ(both.Changed(), (draw::CellRect{0, 0, 10, 6}));

    draw::CellGrid upsideDown;
    draw::MirroredSurface flipped(upsideDown, MirrorAxis::ThroughRow(2));
    draw::DrawLine(flipped, {0, 0}, {5, 1}, {draw::LineStyle::Ascii});
    EXPECT_EQ(PictureOf(upsideDown), (Picture{"___", "   \\__", "", "   /¯¯", "¯¯¯"}));
}

}  // namespace
}  // namespace qv::test
