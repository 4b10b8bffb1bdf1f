/*
 * Keeps an entry for each drive whose answer is outstanding: ask adds it, answered removes it, and
 * while it stands no second request goes out for that drive.
 */
#include "bar/disk_query.h"

namespace vatro {

std::optional<platform::DriveSpace> DiskQuery::ask(platform::Platform& platform, int drive,
                                                   platform::AnswerWait wait) {
    const std::int64_t now = platform.monotonicMs();
    auto waiting = waiting_.find(drive);
    if (waiting != waiting_.end()) {
        // The answer may still come and then shows; until then the drive is unreadable.
        if (now - waiting->second.askedAt < kSilenceMs) return std::nullopt;
        // The entry stays, so later asks also end here, and answered can report that a refresh
        // already got this result.
        waiting->second.silenceCounted = true;
        return platform::DriveSpace{};
    }
    if (auto space = platform.services().drives.requestDriveSpace(drive, wait)) return space;
    waiting_[drive] = {now, false};
    return std::nullopt;
}

bool DiskQuery::answered(int drive) {
    auto waiting = waiting_.find(drive);
    if (waiting == waiting_.end()) return false;
    const bool counted = waiting->second.silenceCounted;
    waiting_.erase(waiting);
    return counted;
}

}  // namespace vatro
