// The art's characters beyond their bytes: Windows-1252 text is its bytes
// alone, other characters and IRC looks are kept beside the bytes through
// every splice, and the history undoes and redoes them with the bytes.
#include "art/art_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "art/art_model.h"
#include "filters/text_encoding.h"

namespace qv::test {
namespace {

using styled::Style;
using styled::StyledChar;

constexpr Style kRed{.fg = 4};
constexpr Style kOnBlue{.fg = 0, .bg = 2, .switches = styled::kBold};

std::vector<StyledChar> Chars(std::u32string_view codes, Style look = {}) {
    std::vector<StyledChar> chars;
    for (const char32_t code : codes) chars.push_back({code, look});
    return chars;
}

// Every character's byte is its Windows-1252 byte, or '?' without one.
void ExpectBytesMatchCharacters(const ArtText& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int byte = Windows1252Byte(text.Code(i));
        ASSERT_EQ(static_cast<unsigned char>(text.Bytes()[i]), byte < 0 ? '?' : byte) << i;
    }
}

TEST(ArtText, WindowsTextIsItsBytesAloneAndOtherCharactersAreKeptBeside) {
    std::string every;
    for (int b = 0; b < 256; ++b) every.push_back(static_cast<char>(b));
    const ArtText bytes(every);
    EXPECT_FALSE(bytes.KeepsCodes() || bytes.KeepsLooks());
    EXPECT_TRUE(bytes.IsPlainWindows1252());
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(bytes.Code(b), Windows1252Character(static_cast<unsigned char>(b)));

    const ArtText plain = ArtText::Of(Chars(U"a\u20AC\r\n"));
    EXPECT_EQ(plain.Bytes(), "a\x80\r\n");
    EXPECT_FALSE(plain.KeepsCodes() || plain.KeepsLooks());

    const ArtText blocks = ArtText::Of(Chars(U"\u2580x\u2584", kRed));
    EXPECT_EQ(blocks.Bytes(), "?x?");
    EXPECT_EQ(blocks.At(0), (StyledChar{U'\u2580', kRed}));
    EXPECT_EQ(blocks.At(1), (StyledChar{U'x', kRed}));
    EXPECT_FALSE(blocks.IsPlainWindows1252());
}

TEST(ArtText, SplicesCarryCharactersAndLooksWhicheverSideKeepsThem) {
    ArtText text("abcd");
    text.replace(1, 2, ArtText::Of(Chars(U"\u2588\u2588", kOnBlue)));
    EXPECT_EQ(text.Bytes(), "a??d");
    EXPECT_EQ(text.At(0), (StyledChar{U'a', {}}));
    EXPECT_EQ(text.At(2), (StyledChar{U'\u2588', kOnBlue}));
    EXPECT_EQ(text.At(3), (StyledChar{U'd', {}}));

    text.insert(4, ArtText("\x80!"));
    EXPECT_EQ(text.At(4), (StyledChar{U'\u20AC', {}}));
    EXPECT_EQ(text.substr(1, 2), ArtText::Of(Chars(U"\u2588\u2588", kOnBlue)));
    EXPECT_EQ(text.substr(4, 2), ArtText("\x80!"));  // the same, whatever is kept

    text.replace(0, text.size(), ArtText("xy"));
    EXPECT_EQ(text, ArtText("xy"));
    EXPECT_TRUE(text.IsPlainWindows1252());
    ExpectBytesMatchCharacters(text);

    // A change of looks alone is a change.
    EXPECT_NE(ArtText::Of(Chars(U"ab", kRed)), ArtText("ab"));
}

// Random splices of plain, coloured and wide characters through the model:
// undoing every step gives the start back exactly, redoing gives the end,
// and a change of colours alone is a step of its own.
TEST(ArtText, EditsWithCharactersAndLooksUndoAndRedoExactly) {
    std::mt19937 random(26);
    const std::u32string alphabet = U"ab \r\n\u2580\u2584\u2588\u00E9\u4E00";
    const Style looks[] = {{}, kRed, kOnBlue, {.bg = 1}};
    ArtModel art;
    art.SpliceArt(0, 0, ArtText("start\r\nart"), {0, 0}, EditKind::Command, 0);
    const ArtText start = art.Art();
    std::vector<ArtText> states{start};
    std::uint64_t now = 10'000;
    for (int step = 0; step < 300; ++step) {
        const std::size_t at = random() % (art.Size() + 1);
        const std::size_t removed = random() % 4;
        std::vector<StyledChar> chars;
        for (std::size_t n = random() % 5; n > 0; --n)
            chars.push_back({alphabet[random() % alphabet.size()], looks[random() % 4]});
        now += 5'000;  // each edit a step of its own
        art.SpliceArt(at, removed, ArtText::Of(chars), {at, at}, EditKind::Command, now);
        ExpectBytesMatchCharacters(art.Art());
        states.push_back(art.Art());
    }
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(art.Undo());
        ASSERT_EQ(art.Art(), states[i - 1]) << i;
    }
    while (art.Redo()) {
    }
    EXPECT_EQ(art.Art(), states.back());

    ArtModel colours;
    colours.SpliceArt(0, 0, ArtText::Of(Chars(U"\u2580\u2580")), {0, 0}, EditKind::Command, 0);
    colours.SpliceArt(0, 2, ArtText::Of(Chars(U"\u2580\u2580", kRed)), {0, 0}, EditKind::Keyboard,
                      1);
    EXPECT_EQ(colours.Art().Look(1), kRed);
    ASSERT_TRUE(colours.Undo());
    EXPECT_EQ(colours.Art(), ArtText::Of(Chars(U"\u2580\u2580")));
}

}  // namespace
}  // namespace qv::test
