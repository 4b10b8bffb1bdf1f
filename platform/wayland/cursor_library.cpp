// libwayland-cursor's functions that the backend calls, taken from the library when a
// compositor is named.
#include <wayland-cursor.h>

#include "platform/wayland/wayland_libraries.h"

#define VATRO_WAYLAND_CURSOR_FUNCTIONS(F)                                                \
    F(wl_cursor_theme*, wl_cursor_theme_load, const char*, int, wl_shm*)                 \
    F(void, wl_cursor_theme_destroy, wl_cursor_theme*)                                   \
    F(wl_cursor*, wl_cursor_theme_get_cursor, wl_cursor_theme*, const char*)             \
    F(wl_buffer*, wl_cursor_image_get_buffer, wl_cursor_image*)

VATRO_FORWARDED_LIBRARY(vatro::platform::wayland::CursorLibrary, "libwayland-cursor.so.0",
                        VATRO_WAYLAND_CURSOR_FUNCTIONS)
