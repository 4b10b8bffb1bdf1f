// The accessible tree's vocabulary in AT-SPI2's numbers and names (at-spi2-core's
// AtspiRole and AtspiStateType, as its D-Bus descriptions list them).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/accessible.h"

namespace vatro::platform::linux_desktop {

std::uint32_t AtspiRole(AccessibleRole role);
// The state set as GetState answers it: bit N of the 64 is AtspiStateType N.
std::array<std::uint32_t, 2> AtspiStateSet(AccessibleStates states);
// The names of the AT-SPI states one of ours stands for, as state-changed events say them.
std::vector<const char*> AtspiStateNames(AccessibleState state);

}  // namespace vatro::platform::linux_desktop
