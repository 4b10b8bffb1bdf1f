// What the server and the window manager tell about a window: exposure, the manager's
// protocols (the close box, the focus it offers), the frame it is put in and moved with, its
// map, and the properties that say it was minimised, restored or rolled up.
#include <X11/Xatom.h>

#include "platform/x11/x11_internal.h"

namespace vatro::platform::x11 {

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

void X11Platform::exposed(X11Window& w, const XExposeEvent& event) {
    Rect area{event.x, event.y, event.width, event.height};
    if (w.canvas_)
        w.copyToWindow(area);
    else
        w.invalidate(area);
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

}  // namespace vatro::platform::x11
