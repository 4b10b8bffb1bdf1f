// Press, release and hover handling shared by every kind of button; the kinds only paint
// and act in clicked().
#pragma once

#include "ui/control.h"

namespace vatro::ui {

class ButtonBase : public Control {
public:
    explicit ButtonBase(std::string name) : Control(std::move(name)) {}

    bool takesDoubleClicks() const override { return false; }
    void mouseDown(platform::Point local, platform::MouseButton button, bool doubleClick) override;
    void mouseUp(platform::Point local, platform::MouseButton button) override;
    void mouseMove(platform::Point local, bool buttonDown) override;
    void mouseLeave() override;
    // Space presses every kind of button; Enter only those that say so.
    bool keyDown(platform::Key key) override;
    // A click from the user or from code: act, then tell the handler.
    void click() override;

protected:
    virtual bool pressedByEnter() const { return false; }
    bool pressedLook() const { return tracking_ && inside_; }
    bool hovered() const { return hovered_; }
    virtual void clicked() {}

private:
    bool tracking_ = false;
    bool inside_ = false;
    bool hovered_ = false;
};

}  // namespace vatro::ui
