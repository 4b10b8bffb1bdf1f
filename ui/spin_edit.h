// A number box with up and down arrows. Its text cannot be typed into: only the arrows and
// the Up and Down keys change it, one step at a time, within its range. An arrow steps when
// it is pressed and, held, again after 400 ms and then every 100 ms while the pointer stays
// on it; the keys step once for every press the keyboard repeats.
#pragma once

#include <memory>

#include "ui/control.h"

namespace vatro::ui {

class Timer;

class SpinEdit : public Control {
public:
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    SpinEdit(std::string name, platform::Rect bounds, int minValue, int maxValue, int value);
    ~SpinEdit() override;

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
    void mouseMove(platform::Point local, bool buttonDown) override;
    void mouseLeave() override;
    bool keyDown(platform::Key key) override;
    void describe(PropertyList& out) const;

    int arrowWidth() const;
    platform::Rect upArrow() const;
    platform::Rect downArrow() const;

private:
    int min_;
    int max_;
    int value_;
    int pressedArrow_ = 0;   // +1 up, -1 down, while the button is held on it
    bool onArrow_ = false;   // the pointer still on the pressed arrow
    std::unique_ptr<Timer> repeat_;

    void step(int delta);
    void repeatTick();
    void release();
    platform::Rect arrowRect(int arrow) const { return arrow > 0 ? upArrow() : downArrow(); }
};

}  // namespace vatro::ui
