// A radio button: a check box drawn round; radio buttons with the same parent form one
// group, in which one is checked at a time.
#pragma once

#include "ui/check_box.h"

namespace vatro::ui {

class RadioButton : public CheckBox {
public:
    RadioButton(std::string name, platform::Rect bounds, std::string caption) : CheckBox(std::move(name), bounds, std::move(caption)) {}

    // Checking one unchecks the others of its group.
    void setChecked(bool checked) override;

    std::string_view kind() const override { return "radio-button"; }
    void paint(Painter& painter) override;
    // A group is one tab stop: its checked button, or its first when none is checked.
    bool tabStop() const override;
    // Arrows move within the group and check the button they reach.
    void arrivedByArrow() override { click(); }

protected:
    void clicked() override { setChecked(true); }
};

}  // namespace vatro::ui
