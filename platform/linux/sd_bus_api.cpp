/*
 * Fills one table of sd-bus entry points from libsystemd and hands the same table to every caller.
 * The first call does the loading through LoadRuntimeLibrary, and later calls return the stored
 * result. The table is all or nothing: callers check the one pointer for null and may then use any
 * member without a check of its own.
 */
#include "platform/linux/sd_bus_api.h"

#include "platform/linux/runtime_library.h"

namespace vatro::platform::linux_desktop {

const SdBusFunctions* SdBusApi() {
    // The initializer of a local static runs once, even when threads arrive together. A failure is
    // stored as well: after a null result the library is not tried again in this run.
    static const SdBusFunctions* loaded = []() -> const SdBusFunctions* {
        // Static, because the returned pointer and the references held by the symbol list must
        // outlive the lambda.
        static SdBusFunctions api;
        // Each pair ties an exported name to the member whose type fits it. A function added to
        // SdBusFunctions needs its pair here, or it stays null although the load succeeds; a name
        // the installed libsystemd lacks makes the whole load fail.
        if (LoadRuntimeLibrary(
                kSdBusLibrary, LibrarySymbol{"sd_bus_open_system", api.openSystem},
                LibrarySymbol{"sd_bus_set_allow_interactive_authorization", api.setAllowInteractiveAuthorization},
                LibrarySymbol{"sd_bus_open_user", api.openUser}, LibrarySymbol{"sd_bus_new", api.create},
                LibrarySymbol{"sd_bus_set_address", api.setAddress},
                LibrarySymbol{"sd_bus_set_bus_client", api.setBusClient}, LibrarySymbol{"sd_bus_start", api.start},
                LibrarySymbol{"sd_bus_call_method_async", api.callMethodAsync},
                LibrarySymbol{"sd_bus_flush_close_unref", api.flushCloseUnref},
                LibrarySymbol{"sd_bus_unref", api.unref}, LibrarySymbol{"sd_bus_is_ready", api.isReady}, LibrarySymbol{"sd_bus_get_fd", api.getFd},
                LibrarySymbol{"sd_bus_get_events", api.getEvents}, LibrarySymbol{"sd_bus_process", api.process},
                LibrarySymbol{"sd_bus_get_unique_name", api.getUniqueName},
                LibrarySymbol{"sd_bus_add_fallback_vtable", api.addFallbackVtable},
                LibrarySymbol{"sd_bus_match_signal_async", api.matchSignalAsync},
                LibrarySymbol{"sd_bus_message_new_signal", api.newSignal}, LibrarySymbol{"sd_bus_send", api.send},
                LibrarySymbol{"sd_bus_reply_method_return", api.replyMethodReturn},
                LibrarySymbol{"sd_bus_message_new_method_return", api.newMethodReturn},
                LibrarySymbol{"sd_bus_message_unref", api.messageUnref},
                LibrarySymbol{"sd_bus_message_get_path", api.messageGetPath},
                LibrarySymbol{"sd_bus_message_get_error", api.messageGetError},
                LibrarySymbol{"sd_bus_message_append", api.append},
                LibrarySymbol{"sd_bus_message_open_container", api.openContainer},
                LibrarySymbol{"sd_bus_message_close_container", api.closeContainer},
                LibrarySymbol{"sd_bus_message_read", api.read},
                LibrarySymbol{"sd_bus_message_enter_container", api.enterContainer},
                LibrarySymbol{"sd_bus_message_exit_container", api.exitContainer},
                LibrarySymbol{"sd_bus_error_set", api.errorSet}, LibrarySymbol{kSdBusVtableFormat, api.vtableFormat}))
            return &api;
        return nullptr;
    }();
    return loaded;
}

}  // namespace vatro::platform::linux_desktop
