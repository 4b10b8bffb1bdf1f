// Power requests: logind's Reboot and PowerOff over the system bus (sd-bus), interactive.
#include "platform/linux/sd_bus_api.h"
#include "platform/linux/sd_bus_wait.h"
#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {

void DesktopServices::requestPower(PowerRequest request) {
    // Sent without waiting for the answer: polkit may ask the user for a password for as
    // long as it likes while the bar keeps running. The connection stays open until exit,
    // because polkit identifies the asker by it. A refusal is not reported, and neither is
    // a system without libsystemd, which could not have carried out the request. The request
    // is written out with the program's own wait (RunBusUntil): a system bus that never
    // answers holds the bar only that long, and its connection is dropped, so that the next
    // click tries a new one.
    const SdBusFunctions* api = SdBusApi();
    if (!api) return;
    if (!bus_ && api->openSystem(&bus_) < 0) {
        bus_ = nullptr;
        return;
    }
    api->setAllowInteractiveAuthorization(bus_, 1);
    const char* method = request == PowerRequest::Restart ? "Reboot" : "PowerOff";
    if (api->callMethodAsync(bus_, nullptr, "org.freedesktop.login1", "/org/freedesktop/login1",
                             "org.freedesktop.login1.Manager", method, nullptr, nullptr, "b", 1) >= 0 &&
        !RunBusUntil(*api, bus_, [&] { return Flushed(*api, bus_); }) && api->isReady(bus_) <= 0)
        bus_ = api->unref(bus_);
}

void DesktopServices::closeBus() {
    // A connection exists only once sd-bus has been loaded. What it still has to write gets
    // the program's own wait; one that has not written it all by then (still in its
    // handshake) is dropped unflushed, since the flush would wait it out.
    if (!bus_) return;
    const SdBusFunctions& api = *SdBusApi();
    const bool flushed = RunBusUntil(api, bus_, [&] { return Flushed(api, bus_); });
    bus_ = flushed ? api.flushCloseUnref(bus_) : api.unref(bus_);
}

}  // namespace vatro::platform::linux_desktop
