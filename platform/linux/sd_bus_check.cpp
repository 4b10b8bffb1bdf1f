// Holds the declarations of sd_bus.h to systemd's own, where its headers are installed: a
// declaration written wrong would otherwise show only as a crash at the first call. Each
// initialisation below fails to compile when the two differ.
#if __has_include(<systemd/sd-bus.h>)
#include <systemd/sd-bus.h>

#include "platform/linux/sd_bus.h"

namespace {
[[maybe_unused]] constexpr sd_bus_open_system_t kOpenSystem = &sd_bus_open_system;
[[maybe_unused]] constexpr sd_bus_set_allow_interactive_authorization_t kSetAllowInteractiveAuthorization =
    &sd_bus_set_allow_interactive_authorization;
[[maybe_unused]] constexpr sd_bus_call_method_async_t kCallMethodAsync = &sd_bus_call_method_async;
[[maybe_unused]] constexpr sd_bus_flush_t kFlush = &sd_bus_flush;
[[maybe_unused]] constexpr sd_bus_flush_close_unref_t kFlushCloseUnref = &sd_bus_flush_close_unref;
}  // namespace
#endif
