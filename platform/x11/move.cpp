// Moving a window by its surface: the window manager's move where it offers one, else the
// pointer followed under a grab of our own; either ends at the left button's release.
#include "platform/x11/x11_internal.h"

namespace vatro::platform::x11 {
namespace {

constexpr long kNetWmMoveresizeMove = 8;

}  // namespace

void X11Platform::startMove(X11Window& window, Point client) {
    Point root = lastPressRoot_;
    if (pressOwner_[0] != window.xid_)
        root = {window.clientRoot_.x + client.x, window.clientRoot_.y + client.y};
    if (wmSupports(atom(AtomId::NetWmMoveresize))) {
        // The manager can only take the pointer once our implicit grab is released.
        XUngrabPointer(display_, CurrentTime);
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = window.xid_;
        message.xclient.message_type = atom(AtomId::NetWmMoveresize);
        message.xclient.format = 32;
        message.xclient.data.l[0] = root.x;
        message.xclient.data.l[1] = root.y;
        message.xclient.data.l[2] = kNetWmMoveresizeMove;
        message.xclient.data.l[3] = Button1;
        message.xclient.data.l[4] = 1;  // a normal application
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
        flush();
        pressOwner_[0] = 0;
        wmMove_ = window.xid_;
        return;
    }
    // Without a manager that moves windows, we follow the pointer ourselves until release.
    XGrabPointer(display_, window.xid_, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync,
                 None, None, CurrentTime);
    move_ = {window.xid_, root, window.position_};
}

bool X11Platform::followMove(X11Window& window, Point root) {
    if (move_.window != window.xid_) return false;
    Point to{move_.startPosition.x + root.x - move_.startRoot.x, move_.startPosition.y + root.y - move_.startRoot.y};
    if (to != window.position_) {
        window.setPosition(to);
        window.events_.moved(to);
    }
    return true;
}

bool X11Platform::releaseEndsMove(const XButtonEvent& release) {
    if (move_.window) {
        move_ = {};
        XUngrabPointer(display_, CurrentTime);
    }
    X11Window* window = find(wmMove_);
    if (!window) return false;
    finishWmMove(*window, {release.x_root - window->clientRoot_.x, release.y_root - window->clientRoot_.y});
    return true;
}

bool X11Platform::wmMoveReleasedUnseen(X11Window& window, unsigned state, Point client) {
    if (wmMove_ != window.xid_ || (state & Button1Mask)) return false;
    finishWmMove(window, client);
    return true;
}

void X11Platform::finishWmMove(X11Window& window, Point client) {
    // The window manager kept the release to itself; the framework still hears of it, after
    // the window's new place, which the manager may announce only later.
    wmMove_ = 0;
    int x = 0, y = 0;
    ::Window child = None;
    if (XTranslateCoordinates(display_, window.xid_, root_, 0, 0, &x, &y, &child)) window.clientMovedTo({x, y});
    if (find(window.xid_) == &window) window.events_.mouseUp(client, MouseButton::Left);
}

}  // namespace vatro::platform::x11
