// The Wayland backend's factory; no Wayland types here.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace vatro::platform {

// Why there is no Wayland backend to run on.
enum class WaylandAbsence { NotNamed, Unreachable, NoLayerShell };

// The Wayland backend when WAYLAND_DISPLAY names a compositor that offers the layer shell;
// nothing otherwise, with the reason in `why`, so the caller can turn to another backend.
std::unique_ptr<Platform> CreateWaylandPlatform(WaylandAbsence* why = nullptr);

}  // namespace vatro::platform
