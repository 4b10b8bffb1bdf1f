// A number box with up and down arrows. Its text cannot be typed into: only the arrows and
// the Up and Down keys change it, one step at a time, within its range.
#pragma once

#include "ui/control.h"

namespace vatro::ui {

class SpinEdit : public Control {
public:
    SpinEdit(std::string name, platform::Rect bounds, int minValue, int maxValue, int value);

    int value() const { return value_; }
    // Clamped into the range.
    void setValue(long long value);
    int minValue() const { return min_; }
    int maxValue() const { return max_; }

    bool focusable() const override { return true; }
    bool takesDoubleClicks() const override { return false; }
    bool windowed() const override { return true; }
    std::string_view kind() const override { return "spin-edit"; }
    void paint(Painter& painter) override;
    void mouseDown(platform::Point local, platform::MouseButton button, bool doubleClick) override;
    void mouseUp(platform::Point local, platform::MouseButton button) override;
    bool keyDown(platform::Key key) override;
    void describe(PropertyList& out) const;

    int arrowWidth() const;
    platform::Rect upArrow() const;
    platform::Rect downArrow() const;

private:
    int min_;
    int max_;
    int value_;
    int pressedArrow_ = 0;   // +1 up, -1 down

    void step(int delta);
};

}  // namespace vatro::ui
