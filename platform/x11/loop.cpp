// The X connection's share of the Linux event loop: its hooks (the read, the queued events,
// the flush with the batch's painting), each event sent to the handler of its kind, and the
// short wait for one property's notice.
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include "platform/x11/x11_internal.h"

namespace vatro::platform::x11 {

void X11Platform::waitForEvents(std::int64_t deadlineMs) {
    linux_desktop::WaitForEvents(deadlineMs, *this, loopSources(), appEvents_);
}

std::optional<int> X11Platform::prepareWait() {
    // A flush reads what the socket holds into Xlib's queue, where the poll would not see
    // it: such events are dispatched first.
    if (alive() && flush() && XEventsQueued(display_, QueuedAlready) > 0) return std::nullopt;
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
    flush();
}

void X11Platform::dispatch(XEvent& event) {
    if (screenEvent(event)) return;
    if (event.type == MappingNotify) {
        keyMapChanged(event.xmapping);
        return;
    }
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
    flush();
    for (;;) {
        if (!alive()) return false;
        if (XCheckIfEvent(display_, &event, matches, reinterpret_cast<XPointer>(&wanted))) return true;
        std::int64_t left = deadline - monotonicMs();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left)) > 0) readConnection();
    }
}

}  // namespace vatro::platform::x11
