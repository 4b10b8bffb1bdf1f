// A flat button with a two-state picture (normal, disabled) and an optional caption; its
// border shows only while the pointer is over it or it is pressed.
#pragma once

#include "ui/button_base.h"
#include "ui/glyph.h"

namespace vatro::ui {

class SpeedButton : public ButtonBase {
public:
    SpeedButton(std::string name, platform::Rect bounds, std::string caption, const platform::Image* picture);

    std::string_view kind() const override { return "speed-button"; }
    void paint(Painter& painter) override;
    void describe(PropertyList& out) const;

protected:
    // Only a flat button the keyboard reaches has the focus, and Enter presses it then.
    bool pressedByEnter() const override { return true; }

private:
    Glyph glyph_;
};

}  // namespace vatro::ui
