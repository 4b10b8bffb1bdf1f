// Power requests: logind's Reboot and PowerOff over the system bus (sd-bus), interactive.
#include <systemd/sd-bus.h>

#include "platform/x11/x11_internal.h"

namespace vatro::platform::x11 {

void X11Platform::requestPower(PowerRequest request) {
    // Sent without waiting for the answer: polkit may ask the user for a password for as
    // long as it likes while the bar keeps running. The connection stays open until exit,
    // because polkit identifies the asker by it. A refusal is not reported.
    if (!bus_ && sd_bus_open_system(&bus_) < 0) {
        bus_ = nullptr;
        return;
    }
    sd_bus_set_allow_interactive_authorization(bus_, 1);
    const char* method = request == PowerRequest::Restart ? "Reboot" : "PowerOff";
    if (sd_bus_call_method_async(bus_, nullptr, "org.freedesktop.login1", "/org/freedesktop/login1",
                                 "org.freedesktop.login1.Manager", method, nullptr, nullptr, "b", 1) >= 0)
        sd_bus_flush(bus_);
}

void X11Platform::closeBus() {
    if (bus_) bus_ = sd_bus_flush_close_unref(bus_);
}

}  // namespace vatro::platform::x11
