// Input's time stamps on a Linux desktop: the X server and a Wayland compositor both stamp
// events with 32-bit milliseconds, which wrap after 49 days. The framework tells double
// clicks apart by them, so the stamps are counted on in 64 bits across the wrap.
#pragma once

#include <cstdint>

namespace vatro::platform::linux_desktop {

class EventTimes {
public:
    // The stamp counted on from those before it. Stamps come in order, so one far below the
    // last (more than half the range) is the next lap's, not an older event's.
    std::int64_t unwrap(std::uint32_t stamp);
    // The last stamp as the display server gave it; 0 before the first.
    std::uint32_t last() const { return last_; }

private:
    std::uint32_t last_ = 0;
    std::int64_t wraps_ = 0;
};

}  // namespace vatro::platform::linux_desktop
