#include "platform/linux/desktop_platform.h"

#include <time.h>

#include <algorithm>

namespace vatro::platform::linux_desktop {

std::int64_t DesktopPlatform::monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::optional<std::int64_t> DesktopPlatform::wallClockOffsetMs() {
    timespec wall{}, monotonic{};
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    // Rounded from nanoseconds, not the difference of two truncated readings: two timers
    // set in one wake then agree on it and fire in that wake together.
    const std::int64_t ns = (static_cast<std::int64_t>(wall.tv_sec) - monotonic.tv_sec) * 1000000000 +
                            (wall.tv_nsec - monotonic.tv_nsec);
    return ns >= 0 ? (ns + 500000) / 1000000 : -((-ns + 500000) / 1000000);
}

std::optional<int> DesktopPlatform::pollTimeout(std::int64_t deadlineMs) {
    if (deadlineMs < 0) return -1;
    std::int64_t left = deadlineMs - monotonicMs();
    if (left <= 0) return std::nullopt;
    return static_cast<int>(std::min<std::int64_t>(left, 1 << 30));
}

}  // namespace vatro::platform::linux_desktop
