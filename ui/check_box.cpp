/*
 * Paints a check box and keeps its checked flag. A user's click arrives through ButtonBase, whose
 * clicked() hook toggles the flag by setChecked(); box and caption are each centred on the
 * control's height.
 */
#include "ui/check_box.h"

#include "ui/form.h"

namespace vatro::ui {

using platform::Rect;

namespace {
constexpr int kBox = 13;
}

CheckBox::CheckBox(std::string name, Rect bounds, std::string caption) : ButtonBase(std::move(name)) {
    // Zero asks for the default, each side on its own: 0 by 20 becomes 120 by 20.
    if (bounds.width == 0) bounds.width = 120;
    if (bounds.height == 0) bounds.height = 17;
    setBounds(bounds);
    setCaption(std::move(caption));
}

void CheckBox::setChecked(bool checked) {
    // An unchanged value neither repaints nor announces; a change from code does both without
    // running onClick.
    if (checked == checked_) return;
    checked_ = checked;
    invalidate();
    announce(platform::AccessibleChange::State, platform::AccessibleState::Checked, checked);
}

void CheckBox::paintCaption(Painter& p) {
    const Scale& s = p.scale();
    int y = (height() - p.lineHeight(font())) / 2;
    int x = s(kBox + 4);
    Painter inside = p.clipped(clientRect());
    if (enabled()) {
        inside.text({x, y}, caption(), font());
    } else {
        // The light copy goes first, one pixel down and right, so the grey text lies over it and
        // looks engraved.
        inside.text({x + 1, y + 1}, caption(), font(), clBtnHighlight);
        inside.text({x, y}, caption(), font(), clBtnShadow);
    }
    if (hasFocus())
        inside.focusRect({x - 2, y - 1, p.textWidth(caption(), font()) + 4, p.lineHeight(font()) + 2}, color());
}

void CheckBox::paint(Painter& p) {
    p.fill(clientRect(), color());
    const int size = p.scale()(kBox);
    int y = (height() - size) / 2;
    Rect box{0, y, size, size};
    p.fill({1, y + 1, size - 2, size - 2}, enabled() && !pressedLook() ? clWindow : clBtnFace);
    p.sunkenFrame(box);
    if (checked()) {
        Color mark = enabled() ? clWindowText : clGrayText;
        // A check mark of seven short columns, three pixels tall.
        Painter inBox = p.child(box);
        for (int k = 0; k < 7; ++k) {
            // Tops run 5, 6, 7 down the short stroke, then 6, 5, 4, 3 up the long one.
            int top = k < 3 ? 5 + k : 7 - (k - 2);
            inBox.fillScaled({3 + k, top, 1, 3}, mark);
        }
    }
    paintCaption(p);
}

void CheckBox::describe(PropertyList& out) const {
    Control::describe(out);
    out.emplace_back("checked", FlagText(checked_));
}

}  // namespace vatro::ui
