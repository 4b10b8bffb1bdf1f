// The font libraries of both desktops, loaded by soname only once the first window has gone
// out to the display (font_preparation.h): fontconfig here, FreeType with the Wayland
// backend's text, Xft and XRender with the X11 backend's.
#pragma once

#include "platform/linux/forwarded_library.h"

namespace vatro::platform::linux_desktop {

ForwardedLibrary& FontconfigLibrary();

}  // namespace vatro::platform::linux_desktop
