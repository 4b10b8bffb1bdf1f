// The pointer: presses, releases and motion sent to the window they belong to, the
// popup's grab, and entering and leaving a window.
#include "platform/x11/x11_internal.h"

namespace vatro::platform::x11 {
namespace {

int ButtonIndex(unsigned button) {
    if (button == Button1) return 0;
    if (button == Button3) return 1;
    return -1;
}

MouseButton MouseButtonOf(int index) { return index == 0 ? MouseButton::Left : MouseButton::Right; }

bool Inside(const X11Window& window, Point p) {
    return Rect{0, 0, window.clientSize().width, window.clientSize().height}.contains(p);
}

}  // namespace

void X11Platform::pointerEvent(X11Window& w, XEvent& event) {
    switch (event.type) {
        case ButtonPress: buttonPressed(w, event.xbutton); return;
        case ButtonRelease: deliverRelease(event); return;
        case MotionNotify: pointerMoved(w, event); return;
        case EnterNotify:
            wmMoveReleasedUnseen(w, event.xcrossing.state, {event.xcrossing.x, event.xcrossing.y});
            return;
        case LeaveNotify:
            if (event.xcrossing.detail == NotifyInferior || !w.pointerInside_) return;
            w.pointerInside_ = false;
            w.events_.mouseLeave();
            return;
        default: return;
    }
}

void X11Platform::buttonPressed(X11Window& w, const XButtonEvent& event) {
    int b = ButtonIndex(event.button);
    if (b < 0) return;
    Point p{event.x, event.y};
    if (grab_ == w.xid_ && !Inside(w, p)) {
        // Its release belongs to no window either.
        pressOwner_[b] = 0;
        w.events_.closeRequested();
        return;
    }
    pressOwner_[b] = w.xid_;
    lastPressRoot_ = {event.x_root, event.y_root};
    if (!w.takesFocusOnItsOwn() && !w.popup() && w.inputEnabled_) {
        // A press on the bar gives it the keyboard (Shift+F10, Tab among its buttons), which
        // no manager does for a window that asks for no focus.
        noteFocusTaken();
        XSetInputFocus(display_, w.xid_, RevertToPointerRoot, event.time);
    }
    w.events_.mouseDown(p, MouseButtonOf(b), eventTime(event.time));
}

void X11Platform::pointerMoved(X11Window& w, XEvent& event) {
    // Only motion directly following is skipped, so a release is never overtaken.
    XEvent next;
    while (XEventsQueued(display_, QueuedAlready) > 0) {
        XPeekEvent(display_, &next);
        if (next.type != MotionNotify || next.xmotion.window != w.xid_) break;
        XNextEvent(display_, &event);
    }
    if (followMove(w, {event.xmotion.x_root, event.xmotion.y_root})) return;
    Point p{event.xmotion.x, event.xmotion.y};
    if (wmMoveReleasedUnseen(w, event.xmotion.state, p)) return;
    if (grab_ == w.xid_ && !Inside(w, p)) {
        if (w.pointerInside_) {
            w.pointerInside_ = false;
            w.events_.mouseLeave();
        }
        return;
    }
    w.pointerInside_ = true;
    w.events_.mouseMove(p);
}

void X11Platform::deliverRelease(XEvent& event) {
    int b = ButtonIndex(event.xbutton.button);
    if (b < 0) return;
    eventTime(event.xbutton.time);
    if (b == 0 && releaseEndsMove(event.xbutton)) return;
    // A release belongs to the window that saw the press, even when a popup opened between.
    X11Window* target = find(pressOwner_[b]);
    pressOwner_[b] = 0;
    if (!target) return;
    Point p{event.xbutton.x, event.xbutton.y};
    if (target->xid_ != event.xbutton.window) {
        ::Window child = None;
        XTranslateCoordinates(display_, root_, target->xid_, event.xbutton.x_root, event.xbutton.y_root, &p.x, &p.y,
                              &child);
    }
    target->events_.mouseUp(p, MouseButtonOf(b));
}

}  // namespace vatro::platform::x11
