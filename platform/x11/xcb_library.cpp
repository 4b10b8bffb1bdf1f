// libxcb's functions that the backend calls, taken from the library when X is chosen.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include "platform/x11/x11_libraries.h"

// Lists the XCB calls once, as return type, name and parameter types, so that one list yields
// XcbLibrary and its forwarding functions. Requests return a cookie at once and the matching reply
// call waits, so several questions can share one round trip. Replies are the caller's to free, and
// xcb_get_property_value points into its reply, while xcb_get_extension_data's result stays the
// connection's. No connect or disconnect is listed, because the connection comes from
// XGetXCBConnection and ends with the display.
#define VATRO_XCB_FUNCTIONS(F)                                                                                \
    F(xcb_intern_atom_cookie_t, xcb_intern_atom, xcb_connection_t*, uint8_t, uint16_t, const char*)           \
    F(xcb_intern_atom_reply_t*, xcb_intern_atom_reply, xcb_connection_t*, xcb_intern_atom_cookie_t,            \
      xcb_generic_error_t**)                                                                                  \
    F(xcb_get_property_cookie_t, xcb_get_property, xcb_connection_t*, uint8_t, xcb_window_t, xcb_atom_t,       \
      xcb_atom_t, uint32_t, uint32_t)                                                                         \
    F(xcb_get_property_reply_t*, xcb_get_property_reply, xcb_connection_t*, xcb_get_property_cookie_t,         \
      xcb_generic_error_t**)                                                                                  \
    F(void*, xcb_get_property_value, const xcb_get_property_reply_t*)                                         \
    F(unsigned int, xcb_send_request, xcb_connection_t*, int, struct iovec*, const xcb_protocol_request_t*)   \
    F(void*, xcb_wait_for_reply, xcb_connection_t*, unsigned int, xcb_generic_error_t**)                      \
    F(void, xcb_prefetch_extension_data, xcb_connection_t*, xcb_extension_t*)                                 \
    F(const xcb_query_extension_reply_t*, xcb_get_extension_data, xcb_connection_t*, xcb_extension_t*)        \
    F(void, xcb_discard_reply, xcb_connection_t*, unsigned int)                                               \
    F(int, xcb_flush, xcb_connection_t*)

// The name carries the ABI number, the one libX11 itself links to, so both work on the connection
// through one copy of libxcb.
VATRO_FORWARDED_LIBRARY(vatro::platform::x11::XcbLibrary, "libxcb.so.1", VATRO_XCB_FUNCTIONS)
