// A stay-on-top window without a window manager: it raises itself when another program's
// window covers it, below the program's own dialogs and popups.
#include "platform/x11/x11_internal.h"

namespace vatro::platform::x11 {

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

}  // namespace vatro::platform::x11
