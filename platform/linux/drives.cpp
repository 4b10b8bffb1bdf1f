// Drives: letters for the mounted filesystems of /proc/self/mounts, space from statvfs.
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/linux/mount_table.h"
#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {
namespace {

// Read afresh on every query: a stick plugged in meanwhile is a new drive.
std::vector<LetteredMount> lettered(Services& services) {
    auto table = services.readFile("/proc/self/mounts");
    return letterMounts(parseMountTable(table ? *table : std::string{}));
}

std::optional<struct statvfs> query(Services& services, int drive) {
    std::string path = ".";
    if (drive != 0) {
        if (drive < 1 || drive > 26) return std::nullopt;
        char letter = static_cast<char>('a' + drive - 1);
        auto mounts = lettered(services);
        auto it = std::find_if(mounts.begin(), mounts.end(), [&](const LetteredMount& m) { return m.letter == letter; });
        if (it == mounts.end()) return std::nullopt;
        path = it->mountPoint;
    }
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) return std::nullopt;
    return info;
}

}  // namespace

std::vector<Drive> Services::drives() {
    std::vector<Drive> result;
    for (const LetteredMount& m : lettered(*this)) result.push_back({m.letter, std::string(1, m.letter) + ": " + m.mountPoint});
    return result;
}

char Services::currentDrive() {
    // The lettered mount nearest above the current directory; a directory on an unlettered
    // filesystem (a tmpfs /tmp) belongs to the drive it hangs under.
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return 'c';
    std::string cwd = buffer;
    char best = 'c';
    size_t bestLength = 0;
    for (const LetteredMount& m : lettered(*this)) {
        bool under = m.mountPoint == "/" || cwd == m.mountPoint || cwd.starts_with(m.mountPoint + "/");
        if (under && m.mountPoint.size() > bestLength) {
            best = m.letter;
            bestLength = m.mountPoint.size();
        }
    }
    return best;
}

std::int64_t Services::diskFreeBytes(int drive) {
    auto info = query(*this, drive);
    return info ? static_cast<std::int64_t>(info->f_bavail) * static_cast<std::int64_t>(info->f_frsize) : -1;
}

std::int64_t Services::diskTotalBytes(int drive) {
    auto info = query(*this, drive);
    return info ? static_cast<std::int64_t>(info->f_blocks) * static_cast<std::int64_t>(info->f_frsize) : -1;
}

}  // namespace vatro::platform::linux_desktop
