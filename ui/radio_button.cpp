#include "ui/radio_button.h"

#include <string_view>

namespace vatro::ui {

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
