// A check box: a caption beside a sunken box that a click checks and unchecks.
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

}  // namespace vatro::ui
