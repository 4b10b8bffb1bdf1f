// The headless canvas's text: a proportional bitmap font of our own with fixed metrics,
// so text widths and pixels never depend on the fonts installed on a machine.
#pragma once

#include <functional>

#include "platform/geometry.h"
#include <string_view>

namespace vatro::platform::headless {

// Glyphs cover printable ASCII, ä ö å Ä Ö Å é ü; anything else (and malformed UTF-8,
// byte by byte) shows as a box. Caps are 8 pixels high, the baseline lies under row 10
// of the 13-pixel line box and descenders reach row 12.
//
// The glyphs are drawn for the 11-pixel UI font. Another pixel size (height * dpi / 96)
// enlarges them as a whole by size/11, nearest neighbour through the framework's rounding
// rule (source pixel x covers MulDiv(x, size, 11) up to MulDiv(x + 1, size, 11)): at 22
// pixels every pixel is doubled exactly; at 16.5 pixels (144 DPI) every other row and column
// is repeated, as the layout's own rectangles grow.
struct BitmapFont {
    static constexpr int kDesignHeight = 11;
    static constexpr int kDesignDpi = 96;
    static constexpr int kLineHeight = 13;  // line box height for the 11-pixel UI font

    // Sum of the advances; bold adds one pixel per character (before enlarging).
    static int textWidth(std::string_view utf8, bool bold, int height = kDesignHeight, int dpi = kDesignDpi);
    static int lineHeight(int height = kDesignHeight, int dpi = kDesignDpi);
    // Calls plot(x, y) once for every set pixel of the text whose line box's top-left is (0,0).
    static void render(std::string_view utf8, bool bold, const std::function<void(int x, int y)>& plot,
                       int height = kDesignHeight, int dpi = kDesignDpi);
};

}  // namespace vatro::platform::headless
