/*
 * Walks fixed lists of forwarded libraries to load or close them, with the font libraries in a
 * step of their own.
 */
#include "platform/wayland/wayland_libraries.h"

#include "platform/linux/font_libraries.h"

namespace vatro::platform::wayland {

void LoadWaylandLibraries() {
    for (linux_desktop::ForwardedLibrary* library : {&ClientLibrary(), &CursorLibrary(), &XkbcommonLibrary()})
        linux_desktop::LoadForwardedLibrary(*library);
}

// Closes in the reverse of the load order.
void UnloadWaylandLibraries() {
    for (linux_desktop::ForwardedLibrary* library : {&XkbcommonLibrary(), &CursorLibrary(), &ClientLibrary()})
        linux_desktop::UnloadForwardedLibrary(*library);
}

void LoadWaylandFontLibraries() {
    for (linux_desktop::ForwardedLibrary* library : {&linux_desktop::FontconfigLibrary(), &FreetypeLibrary()})
        linux_desktop::LoadForwardedLibrary(*library);
    // Runs only when both loads succeeded, since a failing one throws first.
    linux_desktop::StartFontconfig();
}

}  // namespace vatro::platform::wayland
