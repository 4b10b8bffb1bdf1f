// The X libraries the backend calls, loaded only when the program runs on X; each one's
// functions are defined in a file of its own (xlib_library.cpp ...), as calls into it.
#pragma once

#include "platform/linux/forwarded_library.h"

namespace vatro::platform::x11 {

linux_desktop::ForwardedLibrary& XlibLibrary();
linux_desktop::ForwardedLibrary& XrenderLibrary();
linux_desktop::ForwardedLibrary& XftLibrary();
linux_desktop::ForwardedLibrary& XrandrLibrary();

// Loads them all; one missing, or lacking a function, throws std::runtime_error with the
// line the program ends on.
void LoadX11Libraries();

}  // namespace vatro::platform::x11
