/*
 * Turns mouse and key input into click(): a left press starts tracking, moves update the pressed
 * look, and a release inside the bounds fires.
 */
#include "ui/button_base.h"

namespace vatro::ui {

using platform::MouseButton;
using platform::Point;

void ButtonBase::mouseDown(Point, MouseButton button, bool) {
    if (button != MouseButton::Left) return;
    tracking_ = true;
    inside_ = true;
    invalidate();
}

void ButtonBase::mouseUp(Point local, MouseButton button) {
    if (button != MouseButton::Left || !tracking_) return;
    tracking_ = false;
    bool hit = clientRect().contains(local);
    inside_ = false;
    invalidate();
    // Runs last, so the handler finds the press already over.
    if (hit) click();
}

void ButtonBase::mouseMove(Point local, bool buttonDown) {
    bool inside = clientRect().contains(local);
    if (buttonDown && tracking_ && inside != inside_) {
        inside_ = inside;
        invalidate();
    }
    if (!buttonDown && !hovered_) {
        hovered_ = true;
        invalidate();
    }
}

void ButtonBase::mouseLeave() {
    // With the press dropped here, a later release does nothing until a new press.
    tracking_ = false;
    inside_ = false;
    if (hovered_) {
        hovered_ = false;
        invalidate();
    }
}

bool ButtonBase::keyDown(platform::Key key) {
    if (key != platform::Key::Space && !(key == platform::Key::Enter && pressedByEnter())) return false;
    click();
    return true;
}

void ButtonBase::click() {
    if (!enabled()) return;
    // Acts before the handler, which therefore sees a check box's new state.
    clicked();
    Control::click();
}

}  // namespace vatro::ui
