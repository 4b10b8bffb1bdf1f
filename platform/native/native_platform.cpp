// Which desktop backend the program runs on: Wayland where the compositor can hold a bar
// (it offers the layer shell), else X11, which also serves Wayland desktops through XWayland.
#include "platform/platform.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/x11/x11_platform.h"

namespace vatro::platform {

std::unique_ptr<Platform> CreateNativePlatform() {
    if (auto wayland = CreateWaylandPlatform()) return wayland;
    return CreateX11Platform();
}

}  // namespace vatro::platform
