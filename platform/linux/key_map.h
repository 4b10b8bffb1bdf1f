// The keys the framework acts on, from the keysym a Linux desktop's keyboard gives: the X
// server's and xkbcommon's keysyms are the same numbers, so X11 and Wayland share the map.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/window.h"

namespace vatro::platform::linux_desktop {

// The modifiers held with the key.
struct KeyModifiers {
    bool control = false;
    bool alt = false;
    bool shift = false;
};

// The framework's key for a keysym, or nullopt for one it leaves alone. Control with any key
// is left to the system; Alt only opens a drop-down list, with an up or down arrow.
std::optional<Key> KeyOfKeysym(std::uint32_t keysym, KeyModifiers held);

}  // namespace vatro::platform::linux_desktop
