// The display's density as the Xft.dpi resource states it. Kept apart from Xlib so the
// reading of the value is tested on its own.
#pragma once

#include <optional>
#include <string_view>

namespace vatro::platform::x11 {

// "144", "120.5" (rounded to the nearest whole number, halves up); nothing for a value that
// is not a positive finite number, or that rounds to no density at all ("0.4").
std::optional<int> ParseXftDpi(std::string_view text);

}  // namespace vatro::platform::x11
