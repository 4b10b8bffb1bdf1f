// The font libraries of both desktops, loaded by soname only once the first window has gone
// out to the display (font_preparation.h): fontconfig here, FreeType with the Wayland
// backend's text, Xft and XRender with the X11 backend's.
#pragma once

#include "platform/linux/forwarded_library.h"

namespace vatro::platform::linux_desktop {

ForwardedLibrary& FontconfigLibrary();

// Reads fontconfig's configuration and caches, once the library is loaded. A failure here is
// met again, and reported, at the first use of a font.
void StartFontconfig();

}  // namespace vatro::platform::linux_desktop
