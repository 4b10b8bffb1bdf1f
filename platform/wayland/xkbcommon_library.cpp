// libxkbcommon's functions that the backend calls (the compositor's keymap), taken from the
// library when a compositor is named.
#include <xkbcommon/xkbcommon.h>

#include "platform/wayland/wayland_libraries.h"

// An X-macro list: the macro passed as F decides what an entry becomes. An entry gives the return
// type, the function's name and then the parameter types, which have to match the declaration in
// xkbcommon.h because calls are forwarded with them. A function the backend starts to call gets
// its entry here.
#define VATRO_XKBCOMMON_FUNCTIONS(F)                                                                    \
    F(xkb_context*, xkb_context_new, xkb_context_flags)                                                 \
    F(void, xkb_context_unref, xkb_context*)                                                            \
    F(xkb_keymap*, xkb_keymap_new_from_string, xkb_context*, const char*, xkb_keymap_format,            \
      xkb_keymap_compile_flags)                                                                         \
    F(void, xkb_keymap_unref, xkb_keymap*)                                                              \
    F(int, xkb_keymap_key_repeats, xkb_keymap*, xkb_keycode_t)                                          \
    F(xkb_state*, xkb_state_new, xkb_keymap*)                                                           \
    F(void, xkb_state_unref, xkb_state*)                                                                \
    F(xkb_state_component, xkb_state_update_mask, xkb_state*, xkb_mod_mask_t, xkb_mod_mask_t,           \
      xkb_mod_mask_t, xkb_layout_index_t, xkb_layout_index_t, xkb_layout_index_t)                       \
    F(xkb_keysym_t, xkb_state_key_get_one_sym, xkb_state*, xkb_keycode_t)                               \
    F(int, xkb_state_mod_name_is_active, xkb_state*, const char*, xkb_state_component)

// Ties the list to the accessor declared in wayland_libraries.h. The name with .so.0 is the
// runtime one, so the bare .so link of a development package is not needed.
VATRO_FORWARDED_LIBRARY(vatro::platform::wayland::XkbcommonLibrary, "libxkbcommon.so.0", VATRO_XKBCOMMON_FUNCTIONS)
