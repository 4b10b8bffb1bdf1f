// The X11 backend's factory; no Xlib types here.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace vatro::platform {

// Opens the display DISPLAY names; throws std::runtime_error naming it when it cannot.
std::unique_ptr<Platform> CreateX11Platform();

}  // namespace vatro::platform
