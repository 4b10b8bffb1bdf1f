/*
 * Paints a button that is flat at rest, with a bevel for being pressed or hovered, then its glyph
 * and caption, and last the focus rectangle on top.
 */
#include "ui/speed_button.h"

#include "ui/glyph_caption.h"

namespace vatro::ui {

using platform::Rect;

SpeedButton::SpeedButton(std::string name, Rect bounds, std::string caption, const platform::Image* picture)
    : ButtonBase(std::move(name)), glyph_(picture ? Glyph(*picture, 2) : Glyph()) {
    setBounds(bounds);
    setCaption(std::move(caption));
}

void SpeedButton::describe(PropertyList& out) const {
    Control::describe(out);
    out.emplace_back("picture", GlyphText(glyph_));
}

void SpeedButton::paint(Painter& p) {
    Rect r = clientRect();
    p.fill(r, color());
    bool down = pressedLook();
    // Pressed is tested first, so it wins over hovering; a disabled button is not raised under the
    // pointer.
    if (down)
        p.bevel(r, Bevel::Lowered);
    else if (hovered() && enabled())
        p.bevel(r, Bevel::Raised);
    PaintGlyphAndCaption(p, r, glyph_, caption(), font(), enabled(), down ? 1 : 0);
    // Two pixels in, the dots stay clear of the one-pixel bevel: a 60 by 22 button has them around
    // {2, 2, 56, 18}.
    if (hasFocus()) p.focusRect({r.x + 2, r.y + 2, r.width - 4, r.height - 4}, color());
}

}  // namespace vatro::ui
