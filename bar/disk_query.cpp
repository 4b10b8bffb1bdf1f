#include "bar/disk_query.h"

namespace vatro {

std::optional<platform::DriveSpace> DiskQuery::ask(platform::Platform& platform, int drive) {
    const std::int64_t now = platform.monotonicMs();
    auto waiting = askedAt_.find(drive);
    if (waiting != askedAt_.end()) {
        // The answer may still come and then shows; until then the drive is unreadable.
        if (now - waiting->second >= kSilenceMs) return platform::DriveSpace{};
        return std::nullopt;
    }
    if (auto space = platform.requestDriveSpace(drive)) return space;
    askedAt_[drive] = now;
    return std::nullopt;
}

}  // namespace vatro
