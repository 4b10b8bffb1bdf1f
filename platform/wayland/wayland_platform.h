// The Wayland backend's factory; no Wayland types here.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace vatro::platform {

// The Wayland backend when WAYLAND_DISPLAY names a compositor that offers the layer shell;
// nothing otherwise, so the caller can turn to another backend.
std::unique_ptr<Platform> CreateWaylandPlatform();

}  // namespace vatro::platform
