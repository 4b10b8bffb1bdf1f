// Power requests: logind's Reboot and PowerOff over the system bus (sd-bus), interactive.
#include <dlfcn.h>
#include <systemd/sd-bus.h>

#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {
namespace {

// libsystemd and the libraries it brings (compression, cryptography) would cost every run
// close to a megabyte, while most runs never restart or shut down the computer: sd-bus is
// loaded at the first request and stays loaded, as the connection does.
struct SdBus {
    decltype(&sd_bus_open_system) openSystem = nullptr;
    decltype(&sd_bus_set_allow_interactive_authorization) setAllowInteractiveAuthorization = nullptr;
    decltype(&sd_bus_call_method_async) callMethodAsync = nullptr;
    decltype(&sd_bus_flush) flush = nullptr;
    decltype(&sd_bus_flush_close_unref) flushCloseUnref = nullptr;
};

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

const SdBus* SdBusApi() {
    static const SdBus* loaded = [] () -> const SdBus* {
        void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return nullptr;
        static SdBus api;
        if (Resolve(library, "sd_bus_open_system", api.openSystem) &&
            Resolve(library, "sd_bus_set_allow_interactive_authorization", api.setAllowInteractiveAuthorization) &&
            Resolve(library, "sd_bus_call_method_async", api.callMethodAsync) &&
            Resolve(library, "sd_bus_flush", api.flush) &&
            Resolve(library, "sd_bus_flush_close_unref", api.flushCloseUnref))
            return &api;
        dlclose(library);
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
