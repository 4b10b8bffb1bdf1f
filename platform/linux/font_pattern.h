// The fontconfig request for one of the framework's fonts, the same on every Linux backend
// so that text measures alike under X11 and Wayland.
#pragma once

#include <fontconfig/fontconfig.h>

#include "platform/canvas.h"

namespace vatro::platform::linux_desktop {

// A new pattern the caller destroys, not yet substituted. The families in order of
// preference: the one asked for when it is installed, then a face with the same metrics,
// then whatever sans face the system has.
FcPattern* FontPattern(const FontSpec& spec);

}  // namespace vatro::platform::linux_desktop
