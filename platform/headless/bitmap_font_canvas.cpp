/*
 * Draws text by giving BitmapFont a callback that shifts the glyph pixels from the line box's
 * corner to the requested position.
 */
#include "platform/headless/bitmap_font_canvas.h"

#include "platform/headless/bitmap_font.h"

namespace vatro::platform::headless {

void BitmapFontCanvas::text(platform::Point at, std::string_view utf8, const platform::FontSpec& font,
                            platform::Rgb color) {
    BitmapFont::render(utf8, font.bold, [&](int x, int y) { plot(at.x + x, at.y + y, color); }, font.height, font.dpi);
}

}  // namespace vatro::platform::headless
