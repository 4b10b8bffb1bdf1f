// The Wayland libraries the backend calls, loaded only when a compositor is named; each
// one's functions are defined in a file of its own (client_library.cpp ...), as calls into it.
#pragma once

#include "platform/linux/forwarded_library.h"

namespace vatro::platform::wayland {

linux_desktop::ForwardedLibrary& ClientLibrary();
linux_desktop::ForwardedLibrary& CursorLibrary();
linux_desktop::ForwardedLibrary& XkbcommonLibrary();
// FreeType, which the text draws with: loaded with fontconfig once the bar's first commit has
// gone out (font_libraries.h).
linux_desktop::ForwardedLibrary& FreetypeLibrary();

// Loads them all; one missing, or lacking a function, throws std::runtime_error with the
// line the program ends on.
void LoadWaylandLibraries();

// Closes them again, for a compositor the program does not run on: the X11 backend then has
// nothing of Wayland beside it. Nothing of theirs may be in use.
void UnloadWaylandLibraries();

// Loads fontconfig and FreeType and starts fontconfig, on the font thread; throws as
// LoadWaylandLibraries does.
void LoadWaylandFontLibraries();

}  // namespace vatro::platform::wayland
