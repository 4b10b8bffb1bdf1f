// The X libraries the backend calls, loaded only when the program runs on X; each one's
// functions are defined in a file of its own (xlib_library.cpp ...), as calls into it.
#pragma once

#include "platform/linux/forwarded_library.h"

namespace vatro::platform::x11 {

linux_desktop::ForwardedLibrary& XlibLibrary();
linux_desktop::ForwardedLibrary& XrenderLibrary();
linux_desktop::ForwardedLibrary& XftLibrary();
linux_desktop::ForwardedLibrary& X11XcbLibrary();
linux_desktop::ForwardedLibrary& XcbLibrary();

// Loads those the bar's windows need before their first map (Xlib, XCB); one missing, or
// lacking a function, throws std::runtime_error with the line the program ends on.
void LoadX11Libraries();

// Loads those of the text and the pictures (fontconfig, XRender, Xft) and starts fontconfig,
// on the font thread once the first map has gone out; throws as LoadX11Libraries does.
void LoadX11FontLibraries();

}  // namespace vatro::platform::x11
