/*
 * Centres a picture and its caption in an area as one group, each centred vertically by its own
 * height. Sizes go through the painter's scale, and the shift moves both parts right and down
 * alike.
 */
#include "ui/glyph_caption.h"

namespace vatro::ui {

using platform::Rect;

void PaintGlyphAndCaption(Painter& p, const Rect& area, const Glyph& glyph, std::string_view caption, const Font& font,
                          bool enabled, int shift) {
    const Scale& s = p.scale();
    const int spacing = s(4);
    int textWidth = caption.empty() ? 0 : p.textWidth(caption, font);
    int glyphWidth = glyph.empty() ? 0 : s(glyph.width());
    int glyphHeight = glyph.empty() ? 0 : s(glyph.height());
    // The gap counts only when both parts exist: at scale 1, a 16-pixel glyph and 40-pixel text
    // total 60, so in a width of 100 they start at 20 and 40.
    int total = glyphWidth + textWidth + (glyphWidth && textWidth ? spacing : 0);
    int x = area.x + (area.width - total) / 2 + shift;
    if (!glyph.empty()) {
        int y = area.y + (area.height - glyphHeight) / 2 + shift;
        p.image({x, y, glyphWidth, glyphHeight}, enabled ? glyph.normal() : glyph.disabled());
        x += glyphWidth + (textWidth ? spacing : 0);
    }
    if (textWidth) {
        int y = area.y + (area.height - p.lineHeight(font)) / 2 + shift;
        if (enabled) {
            p.text({x, y}, caption, font);
        } else {
            // The highlight goes first, so the shadow text covers it where they overlap.
            p.text({x + 1, y + 1}, caption, font, clBtnHighlight);
            p.text({x, y}, caption, font, clBtnShadow);
        }
    }
}

std::string GlyphText(const Glyph& glyph) {
    return glyph.empty() ? std::string() : std::to_string(glyph.width()) + "x" + std::to_string(glyph.height());
}

}  // namespace vatro::ui
