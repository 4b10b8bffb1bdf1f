#include "platform/linux/desktop_platform.h"

#include <sys/mman.h>
#include <cstdint>
#include <time.h>
#include <unistd.h>

namespace vatro::platform::linux_desktop {

std::int64_t DesktopPlatform::monotonicMs() { return MonotonicMs(); }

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

void DesktopPlatform::releasePages(const void* data, std::size_t size) {
    // Only the whole pages inside the range: a page it shares with other data stays.
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (end <= begin) return;
#ifdef MADV_PAGEOUT
    // Reclaiming never loses data, whatever the mapping: clean file pages are read from the
    // executable again when next touched. Older kernels refuse it, and the pages stay.
    (void)madvise(reinterpret_cast<void*>(begin), end - begin, MADV_PAGEOUT);
#endif
}

}  // namespace vatro::platform::linux_desktop
