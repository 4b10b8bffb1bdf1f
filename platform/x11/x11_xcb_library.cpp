// libX11-xcb's one function: the XCB connection under the display, over which the start's
// questions go out together, taken from the library when X is chosen.
#include <X11/Xlib-xcb.h>

#include "platform/x11/x11_libraries.h"

#define VATRO_X11_XCB_FUNCTIONS(F) F(xcb_connection_t*, XGetXCBConnection, Display*)

VATRO_FORWARDED_LIBRARY(vatro::platform::x11::X11XcbLibrary, "libX11-xcb.so.1", VATRO_X11_XCB_FUNCTIONS)
