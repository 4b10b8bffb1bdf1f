// The X libraries the backend calls, loaded only when the program runs on X; each one's
// functions are defined in a file of its own (xlib_library.cpp ...), as calls into it.
#pragma once

#include "platform/linux/forwarded_library.h"

struct xcb_extension_t;

namespace vatro::platform::x11 {

linux_desktop::ForwardedLibrary& XlibLibrary();
linux_desktop::ForwardedLibrary& XrenderLibrary();
linux_desktop::ForwardedLibrary& XftLibrary();
linux_desktop::ForwardedLibrary& X11XcbLibrary();
linux_desktop::ForwardedLibrary& XcbLibrary();
linux_desktop::ForwardedLibrary& XcbRandrLibrary();

// RandR's identity in libxcb-randr, for the questions about the extension itself; null
// until that library is loaded.
xcb_extension_t* XcbRandrExtension();

// Loads those the bar's windows need before their first map (Xlib, RandR); one missing, or
// lacking a function, throws std::runtime_error with the line the program ends on.
void LoadX11Libraries();

// Loads those of the text and the pictures (fontconfig, XRender, Xft) and starts fontconfig,
// on the font thread once the first map has gone out; throws as LoadX11Libraries does.
void LoadX11FontLibraries();

}  // namespace vatro::platform::x11
