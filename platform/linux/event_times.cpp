/*
 * Carries 32-bit stamps into 64 bits through a lap count.
 */
#include "platform/linux/event_times.h"

namespace vatro::platform::linux_desktop {

std::int64_t EventTimes::unwrap(std::uint32_t stamp) {
    // 0xFFFFFFF0 then 5 adds a lap; 100 then 90 adds none.
    if (stamp < last_ && last_ - stamp > 0x80000000u) ++wraps_;
    last_ = stamp;
    return (wraps_ << 32) + stamp;
}

}  // namespace vatro::platform::linux_desktop
