// The sd-bus functions the program calls (logind's power requests, the accessibility export),
// loaded from libsystemd at the first use of either, from the declarations of sd_bus.h.
// libsystemd and the libraries it brings (compression, cryptography) would cost every run
// close to a megabyte, while most runs neither restart the computer nor meet a screen reader.
#pragma once

#include "platform/linux/sd_bus.h"

namespace vatro::platform::linux_desktop {

struct SdBusFunctions {
    sd_bus_open_system_t openSystem = nullptr;
    sd_bus_set_allow_interactive_authorization_t setAllowInteractiveAuthorization = nullptr;
    sd_bus_open_user_t openUser = nullptr;
    sd_bus_new_t create = nullptr;
    sd_bus_set_address_t setAddress = nullptr;
    sd_bus_set_bus_client_t setBusClient = nullptr;
    sd_bus_start_t start = nullptr;
    sd_bus_call_method_async_t callMethodAsync = nullptr;
    sd_bus_flush_close_unref_t flushCloseUnref = nullptr;
    sd_bus_unref_t unref = nullptr;
    sd_bus_is_ready_t isReady = nullptr;
    sd_bus_get_fd_t getFd = nullptr;
    sd_bus_get_events_t getEvents = nullptr;
    sd_bus_process_t process = nullptr;
    sd_bus_get_unique_name_t getUniqueName = nullptr;
    sd_bus_add_fallback_vtable_t addFallbackVtable = nullptr;
    sd_bus_match_signal_async_t matchSignalAsync = nullptr;
    sd_bus_message_new_signal_t newSignal = nullptr;
    sd_bus_send_t send = nullptr;
    sd_bus_reply_method_return_t replyMethodReturn = nullptr;
    sd_bus_message_new_method_return_t newMethodReturn = nullptr;
    sd_bus_message_unref_t messageUnref = nullptr;
    sd_bus_message_get_path_t messageGetPath = nullptr;
    sd_bus_message_get_error_t messageGetError = nullptr;
    sd_bus_message_append_t append = nullptr;
    sd_bus_message_open_container_t openContainer = nullptr;
    sd_bus_message_close_container_t closeContainer = nullptr;
    sd_bus_message_read_t read = nullptr;
    sd_bus_message_enter_container_t enterContainer = nullptr;
    sd_bus_message_exit_container_t exitContainer = nullptr;
    sd_bus_error_set_t errorSet = nullptr;
    // What every interface table's first entry points at.
    const unsigned* vtableFormat = nullptr;
};

// Null when libsystemd cannot be loaded; loaded once, then kept.
const SdBusFunctions* SdBusApi();

}  // namespace vatro::platform::linux_desktop
