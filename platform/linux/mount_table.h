// Reading the kernel's mount table and giving its real filesystems drive letters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vatro::platform::linux_desktop {

struct MountEntry {
    std::string device;
    std::string mountPoint;  // decoded: the table writes blanks and backslashes as octal escapes
    std::string type;
};

struct LetteredMount {
    char letter = 'c';  // lower case
    std::string mountPoint;
};

// The lines of /proc/self/mounts (or /etc/mtab); malformed lines are skipped.
std::vector<MountEntry> ParseMountTable(std::string_view text);

// Kernel and memory filesystems, container layers and the like, which hold no user data.
bool IsPseudoFilesystem(const MountEntry& entry);

// c: is the filesystem holding "/" (always present); d:, e:, ... to z: the other real
// filesystems in table order, each mount point once.
std::vector<LetteredMount> LetterMounts(const std::vector<MountEntry>& mounts);

}  // namespace vatro::platform::linux_desktop
