// Holds the declarations of sd_bus.h to systemd's own, where its headers are installed: a
// declaration written wrong would otherwise show only as a crash at the first call. Each
// assertion below fails to compile when the two differ.
#if __has_include(<systemd/sd-bus.h>)
#include <systemd/sd-bus.h>
#include <systemd/sd-bus-vtable.h>

#include <cstddef>
#include <type_traits>

#include "platform/linux/sd_bus.h"

namespace {
// The check lies in the braces: a function pointer initializes the alias only if return type and
// parameters agree, otherwise the line does not compile. The comparison with 0 is true for any
// pointer and merely gives static_assert a condition. sizeof does not evaluate its operand, so
// nothing is called and libsystemd need not be linked.
static_assert(sizeof(sd_bus_open_system_t{&sd_bus_open_system}) != 0);
static_assert(sizeof(sd_bus_set_allow_interactive_authorization_t{&sd_bus_set_allow_interactive_authorization}) != 0);
// The trailing ellipsis is part of the type, so an alias that left it out would be rejected too.
static_assert(sizeof(sd_bus_call_method_async_t{&sd_bus_call_method_async}) != 0);
static_assert(sizeof(sd_bus_flush_close_unref_t{&sd_bus_flush_close_unref}) != 0);

static_assert(sizeof(sd_bus_open_user_t{&sd_bus_open_user}) != 0);
static_assert(sizeof(sd_bus_new_t{&sd_bus_new}) != 0);
static_assert(sizeof(sd_bus_set_address_t{&sd_bus_set_address}) != 0);
static_assert(sizeof(sd_bus_set_bus_client_t{&sd_bus_set_bus_client}) != 0);
static_assert(sizeof(sd_bus_start_t{&sd_bus_start}) != 0);
static_assert(sizeof(sd_bus_unref_t{&sd_bus_unref}) != 0);
static_assert(sizeof(sd_bus_is_ready_t{&sd_bus_is_ready}) != 0);
static_assert(sizeof(sd_bus_get_fd_t{&sd_bus_get_fd}) != 0);
static_assert(sizeof(sd_bus_get_events_t{&sd_bus_get_events}) != 0);
static_assert(sizeof(sd_bus_process_t{&sd_bus_process}) != 0);
static_assert(sizeof(sd_bus_get_unique_name_t{&sd_bus_get_unique_name}) != 0);
// Two handlers of the same type stand side by side here; the check proves their number and type,
// but cannot tell which is which.
static_assert(sizeof(sd_bus_match_signal_async_t{&sd_bus_match_signal_async}) != 0);
static_assert(sizeof(sd_bus_message_new_signal_t{&sd_bus_message_new_signal}) != 0);
static_assert(sizeof(sd_bus_send_t{&sd_bus_send}) != 0);
static_assert(sizeof(sd_bus_reply_method_return_t{&sd_bus_reply_method_return}) != 0);
static_assert(sizeof(sd_bus_message_new_method_return_t{&sd_bus_message_new_method_return}) != 0);
static_assert(sizeof(sd_bus_message_unref_t{&sd_bus_message_unref}) != 0);
static_assert(sizeof(sd_bus_message_get_path_t{&sd_bus_message_get_path}) != 0);
static_assert(sizeof(sd_bus_message_get_error_t{&sd_bus_message_get_error}) != 0);
static_assert(sizeof(sd_bus_message_append_t{&sd_bus_message_append}) != 0);
static_assert(sizeof(sd_bus_message_open_container_t{&sd_bus_message_open_container}) != 0);
static_assert(sizeof(sd_bus_message_close_container_t{&sd_bus_message_close_container}) != 0);
static_assert(sizeof(sd_bus_message_read_t{&sd_bus_message_read}) != 0);
static_assert(sizeof(sd_bus_message_enter_container_t{&sd_bus_message_enter_container}) != 0);
static_assert(sizeof(sd_bus_message_exit_container_t{&sd_bus_message_exit_container}) != 0);
// A new function alias in sd_bus.h needs a line like these, since nothing here finds it by itself.
static_assert(sizeof(sd_bus_error_set_t{&sd_bus_error_set}) != 0);

// The interface tables: our entry type in systemd's layout, with its constants, and the
// function that takes them with the table's type as the only difference.
using vatro::platform::linux_desktop::SdBusVtable;
// Tables are arrays that libsystemd steps through entry by entry, so a different size would
// misplace every entry after the first.
static_assert(sizeof(SdBusVtable) == sizeof(sd_bus_vtable) && alignof(SdBusVtable) == alignof(sd_bus_vtable));
// offsetof cannot be applied to the bit-fields type and flags, so the start of the union after
// them is compared instead: 8 and 56 bits fill the 8 bytes before it.
static_assert(offsetof(SdBusVtable, x) == offsetof(sd_bus_vtable, x));
// The member names differ, but only the position counts; this one comes last in its struct, so a
// changed size before it would show here.
static_assert(offsetof(SdBusVtable, x.start.formatReference) == offsetof(sd_bus_vtable, x.start.vtable_format_reference));
static_assert(offsetof(SdBusVtable, x.method.handler) == offsetof(sd_bus_vtable, x.method.handler));
// As the last member of method, names also shows a shift in offset, which stands just before it.
static_assert(offsetof(SdBusVtable, x.method.names) == offsetof(sd_bus_vtable, x.method.names));
static_assert(offsetof(SdBusVtable, x.property.set) == offsetof(sd_bus_vtable, x.property.set));
static_assert(offsetof(SdBusVtable, x.property.offset) == offsetof(sd_bus_vtable, x.property.offset));
// These values are written as plain characters in sd_bus.h and mark what kind of entry follows,
// hence which union member is read.
static_assert(vatro::platform::linux_desktop::kSdBusVtableStart == _SD_BUS_VTABLE_START &&
              vatro::platform::linux_desktop::kSdBusVtableEnd == _SD_BUS_VTABLE_END &&
              vatro::platform::linux_desktop::kSdBusVtableMethod == _SD_BUS_VTABLE_METHOD &&
              vatro::platform::linux_desktop::kSdBusVtableProperty == _SD_BUS_VTABLE_PROPERTY &&
              vatro::platform::linux_desktop::kSdBusVtableWritableProperty == _SD_BUS_VTABLE_WRITABLE_PROPERTY);
static_assert(vatro::platform::linux_desktop::kSdBusVtableUnprivileged == SD_BUS_VTABLE_UNPRIVILEGED &&
              vatro::platform::linux_desktop::kSdBusVtablePropertyEmitsInvalidation ==
                  SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION);
// The alias in sd_bus.h takes SdBusVtable, a distinct type, so systemd's function could not
// initialize it as above. The signature is spelled out with sd_bus_vtable instead, and a change to
// sd_bus_add_fallback_vtable_t has to be repeated here.
static_assert(std::is_same_v<decltype(&sd_bus_add_fallback_vtable),
                             int (*)(sd_bus*, sd_bus_slot**, const char*, const char*, const sd_bus_vtable*,
                                     sd_bus_object_find_t, void*)>);
}  // namespace
#endif
