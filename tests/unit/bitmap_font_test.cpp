#include "platform/headless/bitmap_font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace vatro::platform::headless {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels Render(std::string_view text, bool bold) {
    Pixels pixels;
    BitmapFont::render(text, bold, [&](int x, int y) {
        EXPECT_TRUE(pixels.emplace(x, y).second) << "pixel plotted twice at " << x << "," << y << " in " << text;
    });
    return pixels;
}

int Top(const Pixels& p) {
    int top = BitmapFont::kLineHeight;
    for (auto [x, y] : p) top = std::min(top, y);
    return top;
}

int Bottom(const Pixels& p) {
    int bottom = -1;
    for (auto [x, y] : p) bottom = std::max(bottom, y);
    return bottom;
}

TEST(BitmapFont, DigitsShareOneWidthSoFiguresDoNotJitter) {
    const int width = BitmapFont::textWidth("0", false);
    for (char digit = '1'; digit <= '9'; ++digit) EXPECT_EQ(BitmapFont::textWidth(std::string(1, digit), false), width) << digit;
    EXPECT_EQ(BitmapFont::textWidth("12.00.00", true), BitmapFont::textWidth("88.88.88", true));
}

TEST(BitmapFont, WidthIsProportional) {
    EXPECT_LT(BitmapFont::textWidth("i", false), BitmapFont::textWidth("m", false));
    EXPECT_LT(BitmapFont::textWidth("l", false), BitmapFont::textWidth("W", false));
    EXPECT_EQ(BitmapFont::textWidth("", false), 0);
    EXPECT_EQ(BitmapFont::textWidth("ab", false), BitmapFont::textWidth("a", false) + BitmapFont::textWidth("b", false));
}

TEST(BitmapFont, BoldAddsOnePixelPerCharacter) {
    const std::pair<std::string, int> cases[] = {
        {"Oletko varma ?", 14},
        {"Kyll\xc3\xa4", 5},                 // ä is two bytes, one character
        {"S\xc3\xa4\xc3\xa4\x64\xc3\xa4", 5},  // "Säädä"
        {"\xe2\x82\xac", 1},                 // € has no glyph but is still one character
        {"", 0},
    };
    for (const auto& [text, characters] : cases)
        EXPECT_EQ(BitmapFont::textWidth(text, true) - BitmapFont::textWidth(text, false), characters) << text;
}

TEST(BitmapFont, BoldDoublesEachPixelToTheRight) {
    const Pixels normal = Render("W", false);
    Pixels expected = normal;
    for (auto [x, y] : normal) expected.emplace(x + 1, y);
    EXPECT_EQ(Render("W", true), expected);
}

TEST(BitmapFont, MultibyteLettersCountOnceAndHaveTheirOwnGlyphs) {
    const std::string letters[] = {"\xc3\xa4", "\xc3\xb6", "\xc3\xa5", "\xc3\x84", "\xc3\x96", "\xc3\x85", "\xc3\xa9", "\xc3\xbc"};
    const Pixels box = Render("\xef\xbf\xbd", false);
    for (const std::string& letter : letters) {
        EXPECT_EQ(BitmapFont::textWidth(letter + letter, false), 2 * BitmapFont::textWidth(letter, false)) << letter;
        EXPECT_NE(Render(letter, false), box) << letter;
    }
    // The umlaut sits on the plain letter: ä is a with marks above it.
    const Pixels a = Render("a", false), aUmlaut = Render("\xc3\xa4", false);
    EXPECT_EQ(BitmapFont::textWidth("a", false), BitmapFont::textWidth("\xc3\xa4", false));
    for (auto pixel : a) EXPECT_TRUE(aUmlaut.count(pixel));
    EXPECT_LT(Top(aUmlaut), Top(a));
}

TEST(BitmapFont, UnknownAndMalformedTextShowsTheBox) {
    const Pixels box = Render("\xef\xbf\xbd", false);
    const int boxWidth = BitmapFont::textWidth("\xef\xbf\xbd", false);
    ASSERT_FALSE(box.empty());
    struct Case {
        std::string text;
        int boxes;
        std::string rest;  // what follows the boxes
    };
    const Case cases[] = {
        {"\xe2\x82\xac", 1, ""},        // the euro sign: well-formed but not in the font
        {"\t", 1, ""},                  // control characters have no glyph either
        {"\xff", 1, ""},                // never valid in UTF-8
        {"\xc3", 1, ""},                // truncated sequence
        {"\xc3(", 1, "("},              // bad continuation: only the lead byte is lost
        {"\xc0\xaf", 2, ""},            // overlong encoding of '/': two stray bytes
        {"\xed\xa0\x80", 3, ""},        // a UTF-16 surrogate: three stray bytes
        {"a\xf0\x9f\x98\x80" "b", 1, "b"},  // a four-byte character is one box
    };
    for (const Case& c : cases) {
        const int lead = c.text[0] == 'a' ? BitmapFont::textWidth("a", false) : 0;
        EXPECT_EQ(BitmapFont::textWidth(c.text, false), lead + c.boxes * boxWidth + BitmapFont::textWidth(c.rest, false))
            << c.boxes << " boxes then \"" << c.rest << '"';
    }
    EXPECT_EQ(Render("\xe2\x82\xac", false), box);
    EXPECT_EQ(Render("\xff", false), box);
}

TEST(BitmapFont, EveryPrintableAsciiCharacterHasItsOwnGlyph) {
    const Pixels box = Render("\xef\xbf\xbd", false);
    EXPECT_TRUE(Render(" ", false).empty());
    EXPECT_GT(BitmapFont::textWidth(" ", false), 0);
    std::set<Pixels> seen;
    for (char c = 33; c <= 126; ++c) {
        const std::string text(1, c);
        const Pixels pixels = Render(text, false);
        EXPECT_FALSE(pixels.empty()) << c;
        EXPECT_NE(pixels, box) << c;
        for (auto [x, y] : pixels) {
            EXPECT_GE(x, 0) << c;
            EXPECT_LT(x, BitmapFont::textWidth(text, false)) << c;  // no glyph touches its neighbour's cell
            EXPECT_GE(y, 0) << c;
            EXPECT_LT(y, BitmapFont::kLineHeight) << c;
        }
        if (c != 'l') {
            EXPECT_TRUE(seen.insert(pixels).second) << c << " looks like another character";
        }
    }
    EXPECT_EQ(Render("l", false), Render("I", false));  // alike, as in the classic UI fonts
}

TEST(BitmapFont, LettersStandOnOneBaseline) {
    const Pixels capital = Render("H", false), small = Render("x", false), descender = Render("g", false);
    EXPECT_EQ(Bottom(capital), 10);
    EXPECT_EQ(Bottom(capital) - Top(capital) + 1, 8);  // cap height
    EXPECT_EQ(Bottom(small), 10);
    EXPECT_EQ(Bottom(small) - Top(small) + 1, 6);  // x-height
    EXPECT_EQ(Bottom(descender), 12);
    EXPECT_EQ(Bottom(Render("H", true)), 10);
}

TEST(BitmapFont, TextIsLaidOutLeftToRight) {
    // The second glyph starts exactly one advance after the first.
    const int advance = BitmapFont::textWidth("H", false);
    Pixels expected = Render("H", false);
    for (auto [x, y] : Render("H", false)) expected.emplace(x + advance, y);
    EXPECT_EQ(Render("HH", false), expected);
}

TEST(BitmapFont, GrowsWithTheFontHeightByNearestNeighbour) {
    // At twice the designed height every pixel becomes a two by two block, exactly.
    Pixels doubled;
    for (auto [x, y] : Render("Vatro 12", true))
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) doubled.emplace(2 * x + dx, 2 * y + dy);
    Pixels big;
    BitmapFont::render("Vatro 12", true, [&](int x, int y) { big.emplace(x, y); }, 22);
    EXPECT_EQ(big, doubled);
    EXPECT_EQ(BitmapFont::textWidth("Vatro 12", true, 22), 2 * BitmapFont::textWidth("Vatro 12", true));
    EXPECT_EQ(BitmapFont::lineHeight(22), 26);

    // At 17 pixels (11 at 144 DPI) the text grows by 17/11 as a whole, through the same
    // rounding as every other length, and stays within its measured box.
    const int width = BitmapFont::textWidth("12.00.00", true, 17);
    EXPECT_EQ(width, (BitmapFont::textWidth("12.00.00", true) * 17 * 2 + 11) / 22);
    EXPECT_EQ(BitmapFont::lineHeight(17), 20);   // 13 * 17 / 11 = 20.09
    int right = 0, bottom = 0;
    std::set<std::pair<int, int>> seen;
    BitmapFont::render("12.00.00", true, [&](int x, int y) {
        EXPECT_TRUE(seen.emplace(x, y).second) << "pixel plotted twice at " << x << "," << y;
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }, 17);
    EXPECT_LT(right, width);
    EXPECT_EQ(bottom, 16);   // the baseline row 10 covers rows MulDiv(10, 17, 11) = 15 and 16
}

}  // namespace
}  // namespace vatro::platform::headless
