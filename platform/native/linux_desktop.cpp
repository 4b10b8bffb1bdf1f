// Which desktop backend the program runs on: Wayland where the compositor can hold a bar
// (it offers the layer shell), else X11, which also serves Wayland desktops through XWayland.
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/linux/malloc_arenas.h"
#include "platform/platform.h"
#include "platform/wayland/wayland_platform.h"
#include "platform/x11/x11_platform.h"

namespace vatro::platform {

std::unique_ptr<Platform> CreateNativePlatform() {
    linux_desktop::ShareOneMallocArena();
    WaylandAbsence why = WaylandAbsence::NotNamed;
    if (auto wayland = CreateWaylandPlatform(&why)) return wayland;
    try {
        return CreateX11Platform();
    } catch (const std::runtime_error& error) {
        if (why != WaylandAbsence::NoLayerShell) throw;
        // On a Wayland desktop whose compositor cannot hold the bar, what the user can do
        // is reach its Xwayland; a bare "cannot open display" would not tell them so.
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            throw std::runtime_error("vatro: the compositor offers no layer shell; start Vatro with DISPLAY set to use Xwayland");
        std::string_view reason = error.what();
        if (reason.starts_with("vatro: ")) reason.remove_prefix(7);
        throw std::runtime_error("vatro: the compositor offers no layer shell, and " + std::string(reason));
    }
}

}  // namespace vatro::platform
