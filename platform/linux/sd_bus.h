// The part of sd-bus's API (systemd/sd-bus.h, sd-bus-vtable.h) that the tree uses, as the types of the
// pointers LoadRuntimeLibrary fills: libsystemd is loaded only when first needed, so its
// headers are not needed to build. Where they are installed, sd_bus_check.cpp compares these
// declarations with them.
#pragma once

#include <cstddef>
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
using sd_bus_flush_close_unref_t = sd_bus* (*)(sd_bus*);

// What the accessibility export (atspi_bus.cpp, atspi_objects.cpp) uses besides.
using sd_bus_property_get_t = int (*)(sd_bus*, const char*, const char*, const char*, sd_bus_message*, void*,
                                      sd_bus_error*);
using sd_bus_property_set_t = int (*)(sd_bus*, const char*, const char*, const char*, sd_bus_message*, void*,
                                      sd_bus_error*);
using sd_bus_object_find_t = int (*)(sd_bus*, const char*, const char*, void*, void**, sd_bus_error*);
using sd_bus_open_user_t = int (*)(sd_bus**);
using sd_bus_new_t = int (*)(sd_bus**);
using sd_bus_set_address_t = int (*)(sd_bus*, const char*);
using sd_bus_set_bus_client_t = int (*)(sd_bus*, int);
using sd_bus_start_t = int (*)(sd_bus*);
using sd_bus_unref_t = sd_bus* (*)(sd_bus*);
using sd_bus_is_ready_t = int (*)(sd_bus*);
using sd_bus_get_fd_t = int (*)(sd_bus*);
using sd_bus_get_events_t = int (*)(sd_bus*);
using sd_bus_process_t = int (*)(sd_bus*, sd_bus_message**);
using sd_bus_get_unique_name_t = int (*)(sd_bus*, const char**);
using sd_bus_match_signal_async_t = int (*)(sd_bus*, sd_bus_slot**, const char*, const char*, const char*,
                                            const char*, sd_bus_message_handler_t, sd_bus_message_handler_t, void*);
using sd_bus_message_new_signal_t = int (*)(sd_bus*, sd_bus_message**, const char*, const char*, const char*);
using sd_bus_send_t = int (*)(sd_bus*, sd_bus_message*, std::uint64_t*);
using sd_bus_reply_method_return_t = int (*)(sd_bus_message*, const char*, ...);
using sd_bus_message_new_method_return_t = int (*)(sd_bus_message*, sd_bus_message**);
using sd_bus_message_unref_t = sd_bus_message* (*)(sd_bus_message*);
using sd_bus_message_get_path_t = const char* (*)(sd_bus_message*);
using sd_bus_message_get_error_t = const sd_bus_error* (*)(sd_bus_message*);
using sd_bus_message_append_t = int (*)(sd_bus_message*, const char*, ...);
using sd_bus_message_open_container_t = int (*)(sd_bus_message*, char, const char*);
using sd_bus_message_close_container_t = int (*)(sd_bus_message*);
using sd_bus_message_read_t = int (*)(sd_bus_message*, const char*, ...);
using sd_bus_message_enter_container_t = int (*)(sd_bus_message*, char, const char*);
using sd_bus_message_exit_container_t = int (*)(sd_bus_message*);
using sd_bus_error_set_t = int (*)(sd_bus_error*, const char*, const char*);
}

namespace vatro::platform::linux_desktop {

// sd_bus_vtable (sd-bus-vtable.h): one entry of an object's interface table, laid out as
// libsystemd reads it; sd_bus_check.cpp holds the layout to systemd's own.
struct SdBusVtable {
    std::uint8_t type : 8;
    std::uint64_t flags : 56;
    union {
        struct {
            std::size_t elementSize;
            std::uint64_t features;
            const unsigned* formatReference;
        } start;
        struct {
            const char* member;
            const char* signature;
            const char* result;
            sd_bus_message_handler_t handler;
            std::size_t offset;
            const char* names;
        } method;
        struct {
            const char* member;
            const char* signature;
            sd_bus_property_get_t get;
            sd_bus_property_set_t set;
            std::size_t offset;
        } property;
    } x;
};

inline constexpr std::uint8_t kSdBusVtableStart = '<';
inline constexpr std::uint8_t kSdBusVtableEnd = '>';
inline constexpr std::uint8_t kSdBusVtableMethod = 'M';
inline constexpr std::uint8_t kSdBusVtableProperty = 'P';
inline constexpr std::uint8_t kSdBusVtableWritableProperty = 'W';
inline constexpr std::uint64_t kSdBusVtableUnprivileged = 1ULL << 2;
inline constexpr std::uint64_t kSdBusVtablePropertyEmitsInvalidation = 1ULL << 6;
// The object vtables' format marker: a variable of libsystemd, found like its functions.
inline constexpr const char* kSdBusVtableFormat = "sd_bus_object_vtable_format";

}  // namespace vatro::platform::linux_desktop

extern "C" {
using sd_bus_add_fallback_vtable_t = int (*)(sd_bus*, sd_bus_slot**, const char*, const char*,
                                             const vatro::platform::linux_desktop::SdBusVtable*, sd_bus_object_find_t,
                                             void*);
}

namespace vatro::platform::linux_desktop {

inline constexpr const char* kSdBusLibrary = "libsystemd.so.0";

}  // namespace vatro::platform::linux_desktop
