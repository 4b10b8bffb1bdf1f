// Holds the declarations of sd_bus.h to systemd's own, where its headers are installed: a
// declaration written wrong would otherwise show only as a crash at the first call. Each
// initialisation below fails to compile when the two differ.
#if __has_include(<systemd/sd-bus.h>)
#include <systemd/sd-bus.h>
#include <systemd/sd-bus-vtable.h>

#include <cstddef>
#include <type_traits>

#include "platform/linux/sd_bus.h"

namespace {
[[maybe_unused]] constexpr sd_bus_open_system_t kOpenSystem = &sd_bus_open_system;
[[maybe_unused]] constexpr sd_bus_set_allow_interactive_authorization_t kSetAllowInteractiveAuthorization =
    &sd_bus_set_allow_interactive_authorization;
[[maybe_unused]] constexpr sd_bus_call_method_async_t kCallMethodAsync = &sd_bus_call_method_async;
[[maybe_unused]] constexpr sd_bus_flush_t kFlush = &sd_bus_flush;
[[maybe_unused]] constexpr sd_bus_flush_close_unref_t kFlushCloseUnref = &sd_bus_flush_close_unref;

[[maybe_unused]] constexpr sd_bus_open_user_t kOpenUser = &sd_bus_open_user;
[[maybe_unused]] constexpr sd_bus_new_t kNew = &sd_bus_new;
[[maybe_unused]] constexpr sd_bus_set_address_t kSetAddress = &sd_bus_set_address;
[[maybe_unused]] constexpr sd_bus_set_bus_client_t kSetBusClient = &sd_bus_set_bus_client;
[[maybe_unused]] constexpr sd_bus_start_t kStart = &sd_bus_start;
[[maybe_unused]] constexpr sd_bus_message_new_method_call_t kNewMethodCall = &sd_bus_message_new_method_call;
[[maybe_unused]] constexpr sd_bus_call_t kCall = &sd_bus_call;
[[maybe_unused]] constexpr sd_bus_get_fd_t kGetFd = &sd_bus_get_fd;
[[maybe_unused]] constexpr sd_bus_get_events_t kGetEvents = &sd_bus_get_events;
[[maybe_unused]] constexpr sd_bus_process_t kProcess = &sd_bus_process;
[[maybe_unused]] constexpr sd_bus_get_unique_name_t kGetUniqueName = &sd_bus_get_unique_name;
[[maybe_unused]] constexpr sd_bus_match_signal_t kMatchSignal = &sd_bus_match_signal;
[[maybe_unused]] constexpr sd_bus_message_new_signal_t kNewSignal = &sd_bus_message_new_signal;
[[maybe_unused]] constexpr sd_bus_send_t kSend = &sd_bus_send;
[[maybe_unused]] constexpr sd_bus_reply_method_return_t kReplyMethodReturn = &sd_bus_reply_method_return;
[[maybe_unused]] constexpr sd_bus_message_new_method_return_t kNewMethodReturn = &sd_bus_message_new_method_return;
[[maybe_unused]] constexpr sd_bus_message_unref_t kMessageUnref = &sd_bus_message_unref;
[[maybe_unused]] constexpr sd_bus_message_get_path_t kMessageGetPath = &sd_bus_message_get_path;
[[maybe_unused]] constexpr sd_bus_message_get_error_t kMessageGetError = &sd_bus_message_get_error;
[[maybe_unused]] constexpr sd_bus_message_append_t kAppend = &sd_bus_message_append;
[[maybe_unused]] constexpr sd_bus_message_open_container_t kOpenContainer = &sd_bus_message_open_container;
[[maybe_unused]] constexpr sd_bus_message_close_container_t kCloseContainer = &sd_bus_message_close_container;
[[maybe_unused]] constexpr sd_bus_message_read_t kRead = &sd_bus_message_read;
[[maybe_unused]] constexpr sd_bus_message_enter_container_t kEnterContainer = &sd_bus_message_enter_container;
[[maybe_unused]] constexpr sd_bus_message_exit_container_t kExitContainer = &sd_bus_message_exit_container;
[[maybe_unused]] constexpr sd_bus_error_set_t kErrorSet = &sd_bus_error_set;

// The interface tables: our entry type in systemd's layout, with its constants, and the
// function that takes them with the table's type as the only difference.
using vatro::platform::linux_desktop::SdBusVtable;
static_assert(sizeof(SdBusVtable) == sizeof(sd_bus_vtable) && alignof(SdBusVtable) == alignof(sd_bus_vtable));
static_assert(offsetof(SdBusVtable, x) == offsetof(sd_bus_vtable, x));
static_assert(offsetof(SdBusVtable, x.start.formatReference) == offsetof(sd_bus_vtable, x.start.vtable_format_reference));
static_assert(offsetof(SdBusVtable, x.method.handler) == offsetof(sd_bus_vtable, x.method.handler));
static_assert(offsetof(SdBusVtable, x.method.names) == offsetof(sd_bus_vtable, x.method.names));
static_assert(offsetof(SdBusVtable, x.property.set) == offsetof(sd_bus_vtable, x.property.set));
static_assert(offsetof(SdBusVtable, x.property.offset) == offsetof(sd_bus_vtable, x.property.offset));
static_assert(vatro::platform::linux_desktop::kSdBusVtableStart == _SD_BUS_VTABLE_START &&
              vatro::platform::linux_desktop::kSdBusVtableEnd == _SD_BUS_VTABLE_END &&
              vatro::platform::linux_desktop::kSdBusVtableMethod == _SD_BUS_VTABLE_METHOD &&
              vatro::platform::linux_desktop::kSdBusVtableProperty == _SD_BUS_VTABLE_PROPERTY &&
              vatro::platform::linux_desktop::kSdBusVtableWritableProperty == _SD_BUS_VTABLE_WRITABLE_PROPERTY);
static_assert(vatro::platform::linux_desktop::kSdBusVtableUnprivileged == SD_BUS_VTABLE_UNPRIVILEGED &&
              vatro::platform::linux_desktop::kSdBusVtablePropertyEmitsInvalidation ==
                  SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION);
static_assert(std::is_same_v<decltype(&sd_bus_add_fallback_vtable),
                             int (*)(sd_bus*, sd_bus_slot**, const char*, const char*, const sd_bus_vtable*,
                                     sd_bus_object_find_t, void*)>);
}  // namespace
#endif
