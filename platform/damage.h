// The areas of a window waiting to be painted, kept by the desktop backends between paints.
#pragma once

#include <vector>

#include "platform/geometry.h"

namespace vatro::platform {

// Adds a non-empty area to a window's damage. Overlapping rectangles are merged so that no
// pixel is painted twice in one batch; past a handful the whole list becomes their union,
// as one larger paint costs less than many small ones.
void AddDamage(std::vector<Rect>& damage, Rect area);

}  // namespace vatro::platform
