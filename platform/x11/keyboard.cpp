// Keys and the keyboard focus: a key press mapped to the framework's keys, the keyboard map's
// changes, and the focus entering or leaving the program's windows, which tells its activation.
#include "platform/linux/key_map.h"
#include "platform/x11/x11_internal.h"

namespace vatro::platform::x11 {

void X11Platform::keyPressed(X11Window& w, XKeyEvent& event) {
    eventTime(event.time);
    const linux_desktop::KeyModifiers held{.control = (event.state & ControlMask) != 0,
                                           .alt = (event.state & Mod1Mask) != 0,
                                           .shift = (event.state & ShiftMask) != 0};
    if (auto key = linux_desktop::KeyOfKeysym(static_cast<std::uint32_t>(XLookupKeysym(&event, 0)), held))
        w.events_.key(*key);
}

// The keys are read through the core keyboard map, which Xlib keeps until it is told the map
// changed (a layout switched, xmodmap): it is read again at the next key.
void X11Platform::keyMapChanged(XMappingEvent& event) { XRefreshKeyboardMapping(&event); }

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

}  // namespace vatro::platform::x11
