/*
 * Paints a push button and works out whether it wears the outline of the button Enter presses.
 * Press state comes from ButtonBase, focus and the default button from the form, all read afresh
 * at each paint, so nothing here has to be kept in step.
 */
#include "ui/button.h"

#include "ui/form.h"
#include "ui/glyph_caption.h"

namespace vatro::ui {

using platform::Rect;

Button::Button(std::string name, Rect bounds, std::string caption, const platform::Image* picture)
    : ButtonBase(std::move(name)), glyph_(picture ? Glyph(*picture, 2) : Glyph()) {
    setBounds(bounds);
    setCaption(std::move(caption));
}

bool Button::isDefault() const {
    Form* f = const_cast<Button*>(this)->form();
    return f && f->defaultButton() == this;
}

// The dark outline marks the button Enter presses now: a focused push button, or else the
// form's default button.
bool Button::looksDefault() const {
    if (hasFocus()) return true;
    if (!isDefault()) return false;
    Control* focused = const_cast<Button*>(this)->form()->focused();
    // Only another focused Button takes the outline away; a check box does not answer Enter, so
    // the default button keeps it.
    return !(focused && focused->hasFocus() && dynamic_cast<Button*>(focused));
}

void Button::paint(Painter& p) {
    Rect r = clientRect();
    p.fill(r, color());
    if (looksDefault()) {
        p.outline(r, cl3DDkShadow);
        // The outline uses one pixel per side: 75 by 25 leaves a 73 by 23 frame.
        r = {r.x + 1, r.y + 1, r.width - 2, r.height - 2};
    }
    bool down = pressedLook();
    p.buttonFrame(r, down);
    PaintGlyphAndCaption(p, r, glyph_, caption(), font(), enabled(), down ? 1 : 0);
    if (hasFocus()) {
        const int inset = p.scale()(3);
        p.focusRect({r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset}, color());
    }
}

void Button::describe(PropertyList& out) const {
    Control::describe(out);
    out.emplace_back("default", FlagText(isDefault()));
    out.emplace_back("picture", GlyphText(glyph_));
}

}  // namespace vatro::ui
