#include "platform/wayland/wayland_libraries.h"

namespace vatro::platform::wayland {

void LoadWaylandLibraries() {
    for (linux_desktop::ForwardedLibrary* library : {&ClientLibrary(), &CursorLibrary(), &XkbcommonLibrary()})
        linux_desktop::LoadForwardedLibrary(*library);
}

void UnloadWaylandLibraries() {
    for (linux_desktop::ForwardedLibrary* library : {&XkbcommonLibrary(), &CursorLibrary(), &ClientLibrary()})
        linux_desktop::UnloadForwardedLibrary(*library);
}

}  // namespace vatro::platform::wayland
