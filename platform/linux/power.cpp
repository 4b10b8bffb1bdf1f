// Power requests: logind's Reboot and PowerOff over the system bus (sd-bus), interactive.
#include "platform/linux/runtime_library.h"
#include "platform/linux/sd_bus.h"
#include "platform/linux/sd_bus_wait.h"
#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {
namespace {

// libsystemd and the libraries it brings (compression, cryptography) would cost every run
// close to a megabyte, while most runs never restart or shut down the computer: sd-bus is
// loaded at the first request and stays loaded, as the connection does.
struct SdBus {
    sd_bus_open_system_t openSystem = nullptr;
    sd_bus_set_allow_interactive_authorization_t setAllowInteractiveAuthorization = nullptr;
    sd_bus_call_method_async_t callMethodAsync = nullptr;
    sd_bus_flush_close_unref_t flushCloseUnref = nullptr;
    sd_bus_unref_t unref = nullptr;
    sd_bus_is_ready_t isReady = nullptr;
    sd_bus_get_fd_t getFd = nullptr;
    sd_bus_get_events_t getEvents = nullptr;
    sd_bus_process_t process = nullptr;
};

const SdBus* SdBusApi() {
    static const SdBus* loaded = []() -> const SdBus* {
        static SdBus api;
        if (LoadRuntimeLibrary(kSdBusLibrary, LibrarySymbol{"sd_bus_open_system", api.openSystem},
                               LibrarySymbol{"sd_bus_set_allow_interactive_authorization",
                                             api.setAllowInteractiveAuthorization},
                               LibrarySymbol{"sd_bus_call_method_async", api.callMethodAsync},
                               LibrarySymbol{"sd_bus_flush_close_unref", api.flushCloseUnref},
                               LibrarySymbol{"sd_bus_unref", api.unref},
                               LibrarySymbol{"sd_bus_is_ready", api.isReady},
                               LibrarySymbol{"sd_bus_get_fd", api.getFd},
                               LibrarySymbol{"sd_bus_get_events", api.getEvents},
                               LibrarySymbol{"sd_bus_process", api.process}))
            return &api;
        return nullptr;
    }();
    return loaded;
}

}  // namespace

void Services::requestPower(PowerRequest request) {
    // Sent without waiting for the answer: polkit may ask the user for a password for as
    // long as it likes while the bar keeps running. The connection stays open until exit,
    // because polkit identifies the asker by it. A refusal is not reported, and neither is
    // a system without libsystemd, which could not have carried out the request. The request
    // is written out with the program's own wait (RunBusUntil): a system bus that never
    // answers holds the bar only that long, and its connection is dropped, so that the next
    // click tries a new one.
    const SdBus* api = SdBusApi();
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

void Services::closeBus() {
    // A connection exists only once sd-bus has been loaded. What it still has to write gets
    // the program's own wait; one that has not written it all by then (still in its
    // handshake) is dropped unflushed, since the flush would wait it out.
    if (!bus_) return;
    const SdBus& api = *SdBusApi();
    const bool flushed = RunBusUntil(api, bus_, [&] { return Flushed(api, bus_); });
    bus_ = flushed ? api.flushCloseUnref(bus_) : api.unref(bus_);
}

}  // namespace vatro::platform::linux_desktop
