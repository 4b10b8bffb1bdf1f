// The headless canvas's text: a proportional bitmap font of our own with fixed metrics,
// so text widths and pixels never depend on the fonts installed on a machine.
#pragma once

#include <functional>
#include <string_view>

namespace vatro::headless {

// Glyphs cover printable ASCII, ä ö å Ä Ö Å é ü; anything else (and malformed UTF-8,
// byte by byte) shows as a box. Caps are 8 pixels high, the baseline lies under row 10
// of the 13-pixel line box and descenders reach row 12.
struct BitmapFont {
    static constexpr int kLineHeight = 13;  // line box height for the 11-pixel UI font

    // Sum of the advances; bold adds one pixel per character.
    static int textWidth(std::string_view utf8, bool bold);
    // Calls plot(x, y) once for every set pixel of the text whose line box's top-left is (0,0).
    static void render(std::string_view utf8, bool bold, const std::function<void(int x, int y)>& plot);
};

}  // namespace vatro::headless
