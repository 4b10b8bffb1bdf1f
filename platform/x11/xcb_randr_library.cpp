// libxcb-randr's functions that the backend calls, taken from the library when X is chosen,
// and the extension's identity, which is data rather than a function.
#include <xcb/randr.h>

#include "platform/linux/runtime_library.h"
#include "platform/x11/x11_libraries.h"

#define VATRO_XCB_RANDR_FUNCTIONS(F)                                                                          \
    F(xcb_randr_query_version_cookie_t, xcb_randr_query_version, xcb_connection_t*, uint32_t, uint32_t)       \
    F(xcb_randr_query_version_reply_t*, xcb_randr_query_version_reply, xcb_connection_t*,                     \
      xcb_randr_query_version_cookie_t, xcb_generic_error_t**)                                                \
    F(xcb_randr_get_monitors_cookie_t, xcb_randr_get_monitors, xcb_connection_t*, xcb_window_t, uint8_t)      \
    F(xcb_randr_get_monitors_reply_t*, xcb_randr_get_monitors_reply, xcb_connection_t*,                       \
      xcb_randr_get_monitors_cookie_t, xcb_generic_error_t**)                                                 \
    F(xcb_randr_monitor_info_iterator_t, xcb_randr_get_monitors_monitors_iterator,                            \
      const xcb_randr_get_monitors_reply_t*)                                                                  \
    F(void, xcb_randr_monitor_info_next, xcb_randr_monitor_info_iterator_t*)                                  \
    F(xcb_void_cookie_t, xcb_randr_select_input, xcb_connection_t*, xcb_window_t, uint16_t)

VATRO_FORWARDED_LIBRARY(vatro::platform::x11::XcbRandrLibrary, "libxcb-randr.so.0", VATRO_XCB_RANDR_FUNCTIONS)

namespace vatro::platform::x11 {

xcb_extension_t* XcbRandrExtension() {
    // libxcb keeps what it learnt of an extension under this very object, which the
    // library's own requests look the major opcode up by: a copy would be asked anew.
    static auto* extension =
        static_cast<xcb_extension_t*>(linux_desktop::FindRuntimeSymbol(XcbRandrLibrary().handle, "xcb_randr_id"));
    return extension;
}

}  // namespace vatro::platform::x11
