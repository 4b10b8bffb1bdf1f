// The part of sd-bus's API (systemd/sd-bus.h) that the tree uses, as the types of the
// pointers LoadRuntimeLibrary fills: libsystemd is loaded only when first needed, so its
// headers are not needed to build. Where they are installed, sd_bus_check.cpp compares these
// declarations with them.
#pragma once

#include <cstdint>

extern "C" {
struct sd_bus;
struct sd_bus_slot;
struct sd_bus_message;
#ifndef SD_BUS_ERROR_NULL
// sd-bus.h defines this one in full, as an unnamed struct, so it is declared here only
// where that header has not been included before (sd_bus_check.cpp includes it first).
struct sd_bus_error;
#endif
using sd_bus_message_handler_t = int (*)(sd_bus_message*, void*, sd_bus_error*);

using sd_bus_open_system_t = int (*)(sd_bus**);
using sd_bus_set_allow_interactive_authorization_t = int (*)(sd_bus*, int);
using sd_bus_call_method_async_t = int (*)(sd_bus*, sd_bus_slot**, const char*, const char*, const char*, const char*,
                                           sd_bus_message_handler_t, void*, const char*, ...);
using sd_bus_flush_t = int (*)(sd_bus*);
using sd_bus_flush_close_unref_t = sd_bus* (*)(sd_bus*);
}

namespace vatro::platform::linux_desktop {

inline constexpr const char* kSdBusLibrary = "libsystemd.so.0";

}  // namespace vatro::platform::linux_desktop
