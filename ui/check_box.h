// A check box and a radio button; radio buttons with the same parent form one group.
#pragma once

#include "ui/button_base.h"

namespace vatro::ui {

class CheckBox : public ButtonBase {
public:
    CheckBox(std::string name, platform::Rect bounds, std::string caption);

    bool checked() const { return checked_; }
    virtual void setChecked(bool checked);

    bool focusable() const override { return true; }
    bool windowed() const override { return true; }
    std::string_view kind() const override { return "check-box"; }
    void paint(Painter& painter) override;
    void describe(PropertyList& out) const;

protected:
    void clicked() override { setChecked(!checked_); }
    void paintCaption(Painter& p);

private:
    bool checked_ = false;
};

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
