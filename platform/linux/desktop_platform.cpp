#include "platform/linux/desktop_platform.h"

#include <time.h>

namespace vatro::platform::linux_desktop {

std::int64_t DesktopPlatform::monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace vatro::platform::linux_desktop
