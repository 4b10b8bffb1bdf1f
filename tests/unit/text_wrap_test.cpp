#include "ui/text_wrap.h"

#include <gtest/gtest.h>

namespace vatro::ui {
namespace {

// One pixel per character keeps the cases readable.
int Width(std::string_view s) { return static_cast<int>(s.size()); }

TEST(WrapText, BreaksAtBlanksSoEachLineFits) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {""}},
        {"short", 10, {"short"}},
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 3, {"one", "two", "three"}},
        // A word wider than the line stands alone and is cut when painted.
        {"tiedostonimi on", 5, {"tiedostonimi", "on"}},
        // The blanks at a break are dropped; a run inside a line is kept.
        {"ab  cd      ef", 6, {"ab  cd", "ef"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width, Width), c.lines) << c.text;
}

// Counts characters, not bytes, so a cut inside a UTF-8 sequence would show.
int Characters(std::string_view s) {
    int n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TEST(EllipsizeText, CutsBetweenCharactersSoTheTextAndTheDotsFit) {
    struct Case {
        std::string text;
        int width;
        std::string shown;
    } cases[] = {
        {"c: /", 4, "c: /"},
        {"c: /", 10, "c: /"},
        {"e: /media/levy", 8, "e: /m..."},
        {"e: /media/levy", 4, "e..."},
        {"e: /media/levy", 3, "..."},
        {"e: /media/levy", 0, "..."},
        {"", 0, ""},
        // Two-byte letters are kept whole.
        {"d: /käyttäjä", 8, "d: /k..."},
        {"d: /käyttäjä", 9, "d: /kä..."},
        {"äää", 3, "äää"},
    };
    for (const Case& c : cases) EXPECT_EQ(EllipsizeText(c.text, c.width, Characters), c.shown) << c.text << " " << c.width;
}

}  // namespace
}  // namespace vatro::ui
