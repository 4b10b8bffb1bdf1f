// Rounding to the nearest whole number, halves away from zero, as lround does. The program's
// own rather than the C library's: lround was all the Linux program took from libm, whose
// loading (its file opened and mapped, its symbols looked up) came before the bar's map at
// every start. libpng still brings libm with the fonts, on their thread, after the map.
#pragma once

#include <cstdint>

namespace vatro::platform {

// For magnitudes below 2^62; NaN gives 0. The fraction is taken exactly (a whole number
// below 2^53 and its difference to the value are both exact doubles), so a value just below
// a half is never rounded up as value + 0.5 would round it.
constexpr std::int64_t RoundToNearest(double value) {
    if (value != value) return 0;
    const auto whole = static_cast<std::int64_t>(value);
    const double fraction = value - static_cast<double>(whole);
    if (fraction >= 0.5) return whole + 1;
    if (fraction <= -0.5) return whole - 1;
    return whole;
}

}  // namespace vatro::platform
