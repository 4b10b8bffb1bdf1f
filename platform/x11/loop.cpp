// The X connection's share of the Linux event loop, and its events translated: batched
// painting, mouse, keys, close box, popup grabs, moving a window, activation, restore.
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include "platform/linux/key_map.h"
#include "platform/x11/x11_internal.h"

namespace vatro::platform::x11 {
namespace {

constexpr long kNetWmMoveresizeMove = 8;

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

void X11Platform::waitForEvents(std::int64_t deadlineMs) {
    linux_desktop::WaitForEvents(deadlineMs, *this, loopSources(), appEvents_);
}

std::optional<int> X11Platform::prepareWait() {
    XFlush(display_);
    return alive() ? std::optional<int>(ConnectionNumber(display_)) : std::optional<int>(-1);
}

void X11Platform::finishWait(short revents) {
    if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
        connectionLost();
    } else if (revents & POLLIN) {
        readConnection();
    }
}

void X11Platform::readConnection() {
    // A connection that ends under Xlib's read runs its I/O error path, which leaves the
    // display's lock released twice; so the end is looked for here first, and Xlib reads only
    // what the server sent.
    char byte = 0;
    ssize_t got = recv(ConnectionNumber(display_), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        connectionLost();
        return;
    }
    if (got > 0) readSocket();
}

bool X11Platform::dispatchQueued() {
    paintDamaged();
    bool any = false;
    // Only what Xlib has already read: the socket is read when poll says it is readable,
    // so an idle tick costs no reads that find nothing.
    while (alive() && XEventsQueued(display_, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        any = true;
        dispatch(event);
    }
    if (alive() && notices_.focusLeftPending()) {
        // Focus may have moved to another of our windows: only then is the program still active.
        ::Window focus = None;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        notices_.settleFocus(ownWindow(focus));
    }
    notices_.tell(appEvents_);
    return any;
}

void X11Platform::paintDamaged() {
    std::vector<::Window> ids;
    for (auto& [xid, window] : windows_)
        if (!window->damage_.empty() && window->visible_) ids.push_back(xid);
    for (::Window xid : ids)
        if (X11Window* window = find(xid)) window->paintDamage();
    XFlush(display_);
}

bool X11Platform::frameMoved(::Window frame) {
    for (auto& [xid, window] : windows_) {
        if (window->parent_ != frame || frame == root_) continue;
        int x = 0, y = 0;
        ::Window child = None;
        if (window->mapped_ && XTranslateCoordinates(display_, xid, root_, 0, 0, &x, &y, &child))
            window->clientMovedTo({x, y});
        return true;
    }
    return false;
}

void X11Platform::dispatch(XEvent& event) {
    if (screenEvent(event)) return;
    if (event.type == ConfigureNotify && frameMoved(event.xconfigure.window)) return;
    X11Window* window = find(event.xany.window);
    if (!window) return;
    X11Window& w = *window;
    switch (event.type) {
        case Expose: exposed(w, event.xexpose); break;
        case ButtonPress:
        case ButtonRelease:
        case MotionNotify:
        case EnterNotify:
        case LeaveNotify: pointerEvent(w, event); break;
        case KeyPress: keyPressed(w, event.xkey); break;
        case ClientMessage: clientMessage(w, event.xclient); break;
        case VisibilityNotify:
            if (event.xvisibility.state != VisibilityUnobscured) keepAboveWhenCovered(w);
            break;
        case ReparentNotify: reparented(w, event.xreparent); break;
        case ConfigureNotify:
            // A reparented window learns its root position only from the manager's synthetic
            // notices; real ones are then relative to the frame.
            if (w.mapped_ && (event.xconfigure.send_event || w.parent_ == root_))
                w.clientMovedTo({event.xconfigure.x, event.xconfigure.y});
            break;
        case MapNotify: windowMapped(w); break;
        case UnmapNotify:
            w.mapped_ = false;
            w.pointerInside_ = false;
            break;
        case FocusIn: focusIn(event.xfocus); break;
        case FocusOut: focusOut(event.xfocus); break;
        case PropertyNotify: propertyChanged(w, event.xproperty); break;
        default: break;
    }
}

bool X11Platform::screenEvent(XEvent& event) {
    if (randrEvent_ >= 0 && (event.type == randrEvent_ + RRScreenChangeNotify || event.type == randrEvent_ + RRNotify)) {
        XRRUpdateConfiguration(&event);
        screenKnown_ = false;
        // One change of the screen arrives as several notices; the program hears of it once.
        notices_.screenChanged();
        return true;
    }
    if (event.type != PropertyNotify || event.xproperty.window != root_) return false;
    if (event.xproperty.atom == atom(AtomId::NetWorkarea) || event.xproperty.atom == atom(AtomId::NetCurrentDesktop) ||
        event.xproperty.atom == atom(AtomId::NetSupportingWmCheck)) {
        workAreaKnown_ = false;
        notices_.screenChanged();
    }
    return true;
}

void X11Platform::exposed(X11Window& w, const XExposeEvent& event) {
    Rect area{event.x, event.y, event.width, event.height};
    if (w.canvas_)
        w.copyToWindow(area);
    else
        w.invalidate(area);
}

void X11Platform::keyPressed(X11Window& w, XKeyEvent& event) {
    eventTime(event.time);
    const linux_desktop::KeyModifiers held{.control = (event.state & ControlMask) != 0,
                                           .alt = (event.state & Mod1Mask) != 0,
                                           .shift = (event.state & ShiftMask) != 0};
    if (auto key = linux_desktop::KeyOfKeysym(static_cast<std::uint32_t>(XLookupKeysym(&event, 0)), held))
        w.events_.key(*key);
}

void X11Platform::clientMessage(X11Window& w, const XClientMessageEvent& event) {
    if (event.message_type != atom(AtomId::WmProtocols)) return;
    if (static_cast<Atom>(event.data.l[0]) == atom(AtomId::WmDeleteWindow)) {
        // The framework decides: a dialog without a close box answers as its cancel does.
        w.events_.closeRequested();
    } else if (static_cast<Atom>(event.data.l[0]) == atom(AtomId::WmTakeFocus) && w.mapped_) {
        auto time = static_cast<Time>(event.data.l[1]);
        // The bar declines what the manager hands on by itself (at its first map, when a
        // dialog closed); a later click on it or the desktop's switching is the user's.
        if (!w.takesFocusOnItsOwn()) {
            if (time == CurrentTime || time <= declineFocusUpTo_ || monotonicMs() < declineFocusUntilMs_) return;
            noteFocusTaken();
        }
        XSetInputFocus(display_, w.xid_, RevertToParent, time);
    }
}

void X11Platform::reparented(X11Window& w, const XReparentEvent& event) {
    w.parent_ = event.parent;
    // A manager may move its frame without telling the window (weston's, for Xwayland,
    // places it where the compositor shows it): the frame's own notices say so.
    if (w.parent_ != root_) XSelectInput(display_, w.parent_, StructureNotifyMask);
}

void X11Platform::windowMapped(X11Window& w) {
    w.mapped_ = true;
    if (w.centreOnMap_) {
        // Placed: later moves name the frame's corner again.
        w.centreOnMap_ = false;
        w.writeSizeHints();
    }
    if (!w.popup()) {
        // A manager sets the extents before it maps the frame; none set means none.
        if (!w.extentsKnown_) w.readFrameExtents();
        w.extentsKnown_ = true;
        int x = 0, y = 0;
        ::Window child = None;
        if (w.parent_ != root_ && XTranslateCoordinates(display_, w.xid_, root_, 0, 0, &x, &y, &child))
            w.clientMovedTo({x, y});
        // A window shown takes the keyboard focus, as it does where the program comes from;
        // a manager may still refuse it to a program in the background. The bar, which
        // nothing is typed into, leaves the focus where it is.
        if (w.takesFocusOnItsOwn()) w.activate();
    }
    if (w.iconic_) {
        w.iconic_ = false;
        w.offerToTaskbar(false);
        notices_.restored();
    }
}

void X11Platform::focusIn(const XFocusChangeEvent& event) {
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return;
    if (event.detail == NotifyPointer || event.detail == NotifyPointerRoot || event.detail == NotifyDetailNone) return;
    notices_.focusEntered();
}

void X11Platform::focusOut(const XFocusChangeEvent& event) {
    if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return;
    if (event.detail == NotifyInferior || event.detail == NotifyPointer) return;
    notices_.focusLeft();
}

void X11Platform::propertyChanged(X11Window& w, const XPropertyEvent& event) {
    if (event.atom == atom(AtomId::NetWmUserTime)) {
        // Our own write before the bar's map: its server time bounds the focus declined.
        if (!w.takesFocusOnItsOwn()) declineFocusUpTo(event.time);
    } else if (event.atom == atom(AtomId::NetFrameExtents)) {
        w.readFrameExtents();
        if (w.mapped_) w.clientMovedTo(w.clientRoot_);
    } else if ((event.atom == atom(AtomId::WmState) || event.atom == atom(AtomId::NetWmState)) && w.visible_ &&
               event.state == PropertyNewValue) {
        windowStateChanged(w);
    }
}

void X11Platform::windowStateChanged(X11Window& w) {
    // The manager tells iconified windows by the ICCCM state, and newer ones also by the EWMH
    // hidden state; a restore is when neither says so any longer.
    auto icccm = cardinals(w.xid_, atom(AtomId::WmState), atom(AtomId::WmState));
    bool hidden = !icccm.empty() && icccm[0] == IconicState;
    w.shaded_ = false;
    for (long value : cardinals(w.xid_, atom(AtomId::NetWmState), XA_ATOM)) {
        auto state = static_cast<Atom>(value);
        if (state == atom(AtomId::NetWmStateHidden)) hidden = true;
        if (state == atom(AtomId::NetWmStateShaded)) w.shaded_ = true;
        // None of our windows changes its size: a manager that offers full screen or
        // maximising anyway (xfwm4 lists full screen for every window) is answered with the
        // window as it was.
        if (state == atom(AtomId::NetWmStateFullscreen) || state == atom(AtomId::NetWmStateMaximizedHorz) ||
            state == atom(AtomId::NetWmStateMaximizedVert))
            w.sendNetWmState(false, state);
    }
    // A modal dialog rolled up to its title (xfwm4 offers it on every title bar, whatever
    // the hints) would leave the program blocked by a sliver: it rolls down again at once.
    if (w.shaded_ && w.modality_ == Modality::Modal) w.sendNetWmState(false, atom(AtomId::NetWmStateShaded));
    if (hidden && !w.iconic_) {
        w.iconic_ = true;
        w.offerToTaskbar(true);
    } else if (!hidden && w.iconic_) {
        w.iconic_ = false;
        w.offerToTaskbar(false);
        notices_.restored();
    }
}

void X11Platform::keepAboveWhenCovered(X11Window& window) {
    // A manager keeps a window flagged above on top; without one the window must do it
    // itself, but only over others' windows: our own dialogs and popups stay above it.
    if (!window.topmost_ || !window.visible_ || !window.mapped_ || window.popup() || windowManagerRunning()) return;
    ::Window rootReturn = None, parentReturn = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, root_, &rootReturn, &parentReturn, &children, &count)) return;
    XWindowAttributes own{};
    if (!XGetWindowAttributes(display_, window.xid_, &own)) {
        if (children) XFree(children);
        return;
    }
    const Rect area{own.x, own.y, own.width, own.height};
    bool coveredByOthers = false;
    std::vector<::Window> oursAbove;
    bool above = false;
    for (unsigned i = 0; i < count; ++i) {
        if (children[i] == window.xid_) {
            above = true;
            continue;
        }
        if (!above) continue;
        if (X11Window* own = find(children[i])) {
            if (own->visible_) oursAbove.push_back(children[i]);
            continue;
        }
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        if (!Rect{attributes.x, attributes.y, attributes.width, attributes.height}.intersected(area).empty())
            coveredByOthers = true;
    }
    if (children) XFree(children);
    if (!coveredByOthers) return;
    XRaiseWindow(display_, window.xid_);
    for (::Window own : oursAbove) XRaiseWindow(display_, own);
}

void X11Platform::pointerEvent(X11Window& w, XEvent& event) {
    switch (event.type) {
        case ButtonPress: buttonPressed(w, event.xbutton); return;
        case ButtonRelease: deliverRelease(event); return;
        case MotionNotify: pointerMoved(w, event); return;
        case EnterNotify:
            if (wmMove_ == w.xid_ && !(event.xcrossing.state & Button1Mask))
                finishWmMove(w, {event.xcrossing.x, event.xcrossing.y});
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
    Point root{event.xmotion.x_root, event.xmotion.y_root};
    if (move_.window == w.xid_) {
        Point to{move_.startPosition.x + root.x - move_.startRoot.x, move_.startPosition.y + root.y - move_.startRoot.y};
        if (to == w.position_) return;
        w.setPosition(to);
        w.events_.moved(to);
        return;
    }
    Point p{event.xmotion.x, event.xmotion.y};
    if (wmMove_ == w.xid_ && !(event.xmotion.state & Button1Mask)) {
        finishWmMove(w, p);
        return;
    }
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
    if (b == 0 && move_.window) {
        move_ = {};
        XUngrabPointer(display_, CurrentTime);
    }
    if (X11Window* w = find(wmMove_); w && b == 0) {
        finishWmMove(*w, {event.xbutton.x_root - w->clientRoot_.x, event.xbutton.y_root - w->clientRoot_.y});
        return;
    }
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

void X11Platform::finishWmMove(X11Window& window, Point client) {
    // The window manager kept the release to itself; the framework still hears of it, after
    // the window's new place, which the manager may announce only later.
    wmMove_ = 0;
    int x = 0, y = 0;
    ::Window child = None;
    if (XTranslateCoordinates(display_, window.xid_, root_, 0, 0, &x, &y, &child)) window.clientMovedTo({x, y});
    if (find(window.xid_) == &window) window.events_.mouseUp(client, MouseButton::Left);
}

bool X11Platform::waitForProperty(::Window window, Atom property, int timeoutMs) {
    // Only the awaited notice is taken from the queue; every other event stays for the loop.
    struct Wanted {
        ::Window window;
        Atom property;
    } wanted{window, property};
    auto matches = [](Display*, XEvent* event, XPointer arg) -> Bool {
        auto* w = reinterpret_cast<Wanted*>(arg);
        return event->type == PropertyNotify && event->xproperty.window == w->window &&
               event->xproperty.atom == w->property;
    };
    std::int64_t deadline = monotonicMs() + timeoutMs;
    XEvent event;
    XFlush(display_);
    for (;;) {
        if (!alive()) return false;
        if (XCheckIfEvent(display_, &event, matches, reinterpret_cast<XPointer>(&wanted))) return true;
        std::int64_t left = deadline - monotonicMs();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) > 0) readConnection();
    }
}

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
        XFlush(display_);
        pressOwner_[0] = 0;
        wmMove_ = window.xid_;
        return;
    }
    // Without a manager that moves windows, we follow the pointer ourselves until release.
    XGrabPointer(display_, window.xid_, False, ButtonReleaseMask | PointerMotionMask, GrabModeAsync, GrabModeAsync,
                 None, None, CurrentTime);
    move_ = {window.xid_, root, window.position_};
}

}  // namespace vatro::platform::x11
