#include "ui/check_box.h"

#include <string_view>

#include "ui/form.h"

namespace vatro::ui {

using platform::Rect;

namespace {
constexpr int kBox = 13;
}

CheckBox::CheckBox(std::string name, Rect bounds, std::string caption) : ButtonBase(std::move(name)) {
    if (bounds.width == 0) bounds.width = 120;
    if (bounds.height == 0) bounds.height = 17;
    setBounds(bounds);
    setCaption(std::move(caption));
}

void CheckBox::setChecked(bool checked) {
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

void RadioButton::setChecked(bool checked) {
    if (checked && parent()) {
        for (auto& sibling : parent()->children())
            if (auto* radio = dynamic_cast<RadioButton*>(sibling.get()); radio && radio != this)
                radio->CheckBox::setChecked(false);
    }
    CheckBox::setChecked(checked);
}

bool RadioButton::tabStop() const {
    if (checked()) return true;
    if (!parent()) return false;
    for (auto& sibling : parent()->children()) {
        auto* radio = dynamic_cast<RadioButton*>(sibling.get());
        if (!radio || !radio->canFocus()) continue;
        if (radio->checked()) return false;
    }
    for (auto& sibling : parent()->children()) {
        auto* radio = dynamic_cast<RadioButton*>(sibling.get());
        if (radio && radio->canFocus()) return radio == this;
    }
    return false;
}

void RadioButton::paint(Painter& p) {
    p.fill(clientRect(), color());
    const int size = p.scale()(12);
    int y = (height() - size) / 2;
    Painter circle = p.child({0, y, size, size});
    // A round box drawn pixel by pixel, so every backend shows the same pixels: as a
    // sunken frame, shadow (s) over dark shadow (d) at the top and left, highlight (h) over
    // the light edge (l) at the bottom and right, round a face (o).
    static constexpr std::string_view kBox[12] = {
        "....ssss....", "..ssddddss..", ".sddooooddh.", ".sdoooooolh.",
        "sdoooooooolh", "sdoooooooolh", "sdoooooooolh", "sdoooooooolh",
        ".sdoooooolh.", ".slloooollh.", "..hhllllhh..", "....hhhh....",
    };
    Color face = enabled() && !pressedLook() ? clWindow : clBtnFace;
    for (int r = 0; r < 12; ++r) {
        for (int x = 0; x < 12; ++x) {
            char c = kBox[r][static_cast<std::size_t>(x)];
            if (c == '.') continue;
            Color color = c == 's' ? clBtnShadow : c == 'd' ? cl3DDkShadow : c == 'h' ? clBtnHighlight : c == 'l' ? cl3DLight : face;
            circle.fillScaled({x, r, 1, 1}, color);
        }
    }
    if (checked()) {
        Color dot = enabled() ? clWindowText : clGrayText;
        circle.fillScaled({5, 4, 2, 4}, dot);
        circle.fillScaled({4, 5, 4, 2}, dot);
    }
    paintCaption(p);
}

}  // namespace vatro::ui
