#include "ui/speed_button.h"

namespace vatro::ui {

using platform::Rect;

SpeedButton::SpeedButton(std::string name, Rect bounds, std::string caption, const platform::Image* picture)
    : ButtonBase(std::move(name)), glyph_(picture ? Glyph(*picture, 2) : Glyph()) {
    setBounds(bounds);
    setCaption(std::move(caption));
}

void PaintGlyphAndCaption(Painter& p, const Rect& area, const Glyph& glyph, std::string_view caption, const Font& font,
                          bool enabled, int shift) {
    const Scale& s = p.scale();
    const int spacing = s(4);
    int textWidth = caption.empty() ? 0 : p.textWidth(caption, font);
    int glyphWidth = glyph.empty() ? 0 : s(glyph.width());
    int glyphHeight = glyph.empty() ? 0 : s(glyph.height());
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
            p.text({x + 1, y + 1}, caption, font, clBtnHighlight);
            p.text({x, y}, caption, font, clBtnShadow);
        }
    }
}

std::string GlyphText(const Glyph& glyph) {
    return glyph.empty() ? std::string() : std::to_string(glyph.width()) + "x" + std::to_string(glyph.height());
}

void SpeedButton::describe(PropertyList& out) const {
    Control::describe(out);
    out.emplace_back("picture", GlyphText(glyph_));
}

void SpeedButton::paint(Painter& p) {
    Rect r = clientRect();
    p.fill(r, color());
    bool down = pressedLook();
    if (down)
        p.bevel(r, Bevel::Lowered);
    else if (hovered() && enabled())
        p.bevel(r, Bevel::Raised);
    PaintGlyphAndCaption(p, r, glyph_, caption(), font(), enabled(), down ? 1 : 0);
}

}  // namespace vatro::ui
