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

}  // namespace
}  // namespace vatro::ui
