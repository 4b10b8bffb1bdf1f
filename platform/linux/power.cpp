// Power requests: logind's Reboot and PowerOff over the system bus (sd-bus), interactive.
#include "platform/linux/runtime_library.h"
#include "platform/linux/sd_bus.h"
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
    sd_bus_flush_t flush = nullptr;
    sd_bus_flush_close_unref_t flushCloseUnref = nullptr;
};

const SdBus* SdBusApi() {
    static const SdBus* loaded = []() -> const SdBus* {
        static SdBus api;
        if (LoadRuntimeLibrary(kSdBusLibrary, LibrarySymbol{"sd_bus_open_system", api.openSystem},
                               LibrarySymbol{"sd_bus_set_allow_interactive_authorization",
                                             api.setAllowInteractiveAuthorization},
                               LibrarySymbol{"sd_bus_call_method_async", api.callMethodAsync},
                               LibrarySymbol{"sd_bus_flush", api.flush},
                               LibrarySymbol{"sd_bus_flush_close_unref", api.flushCloseUnref}))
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
    // a system without libsystemd, which could not have carried out the request.
    const SdBus* api = SdBusApi();
    if (!api) return;
    if (!bus_ && api->openSystem(&bus_) < 0) {
        bus_ = nullptr;
        return;
    }
    api->setAllowInteractiveAuthorization(bus_, 1);
    const char* method = request == PowerRequest::Restart ? "Reboot" : "PowerOff";
    if (api->callMethodAsync(bus_, nullptr, "org.freedesktop.login1", "/org/freedesktop/login1",
                             "org.freedesktop.login1.Manager", method, nullptr, nullptr, "b", 1) >= 0)
        api->flush(bus_);
}

void Services::closeBus() {
    // A connection exists only once sd-bus has been loaded.
    if (bus_) bus_ = SdBusApi()->flushCloseUnref(bus_);
}

}  // namespace vatro::platform::linux_desktop
