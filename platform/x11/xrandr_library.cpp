// libXrandr's functions that the backend calls, taken from the library when X is chosen.
#include <X11/extensions/Xrandr.h>

#include "platform/x11/x11_libraries.h"

// Each row gives F the return type, the function's name and its parameter types, matching the
// prototypes in Xrandr.h. The array from XRRGetMonitors must go back through XRRFreeMonitors, so
// keep those two rows together.
#define VATRO_XRANDR_FUNCTIONS(F)                                                                       \
    F(Bool, XRRQueryExtension, Display*, int*, int*)                                                    \
    F(Status, XRRQueryVersion, Display*, int*, int*)                                                    \
    F(void, XRRSelectInput, Display*, Window, int)                                                      \
    F(int, XRRUpdateConfiguration, XEvent*)                                                             \
    F(XRRMonitorInfo*, XRRGetMonitors, Display*, Window, Bool, int*)                                    \
    F(void, XRRFreeMonitors, XRRMonitorInfo*)

// The list is passed by its macro name; a new function needs its row above.
VATRO_FORWARDED_LIBRARY(vatro::platform::x11::XrandrLibrary, "libXrandr.so.2", VATRO_XRANDR_FUNCTIONS)
