// Mount-table parsing and drive lettering; pure, so it is unit tested.
#include "platform/linux/mount_table.h"

#include <algorithm>
#include <array>

namespace vatro::platform::linux_desktop {
namespace {

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Replaces each backslash followed by three octal digits with the byte they spell: 040 is 0, 4 and
// 0, so 4 << 3 = 32, a blank. A backslash without three such digits after it is kept as it stands.
std::string DecodeField(std::string_view field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
            IsOctal(field[i + 3])) {
            out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

std::vector<MountEntry> ParseMountTable(std::string_view text) {
    std::vector<MountEntry> entries;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the text is then emptied, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::array<std::string_view, 3> fields;
        size_t count = 0;
        size_t pos = 0;
        while (count < fields.size()) {
            pos = line.find_first_not_of(" \t", pos);
            if (pos == std::string_view::npos) break;
            size_t stop = line.find_first_of(" \t", pos);
            fields[count++] = line.substr(pos, stop == std::string_view::npos ? std::string_view::npos : stop - pos);
            if (stop == std::string_view::npos) break;
            pos = stop;
        }
        // The count is tested first because a blank line leaves fields[0] empty, and front() needs
        // a character. Fields after the third, such as the mount options, are ignored.
        if (count < fields.size() || fields[0].front() == '#') continue;
        entries.push_back({DecodeField(fields[0]), DecodeField(fields[1]), std::string(fields[2])});
    }
    return entries;
}

bool IsPseudoFilesystem(const MountEntry& entry) {
    static constexpr std::string_view kPseudo[] = {
        "autofs",     "binfmt_misc", "bpf",        "cgroup",    "cgroup2",   "configfs",   "debugfs",
        "devpts",     "devtmpfs",    "efivarfs",   "fusectl",   "hugetlbfs", "mqueue",     "nfsd",
        "nsfs",       "overlay",     "proc",       "pstore",    "ramfs",     "rpc_pipefs", "securityfs",
        "selinuxfs",  "squashfs",    "sysfs",      "tmpfs",     "tracefs",   "fuse.gvfsd-fuse",
        "fuse.portal", "fuse.lxcfs", "fuse.snapfuse",
    };
    // The type is compared whole, so "fuse.portal" is left out while another fuse type, such as
    // "fuse.sshfs", can still get a letter.
    if (std::find(std::begin(kPseudo), std::end(kPseudo), entry.type) != std::end(kPseudo)) return true;
    // Nothing that holds files is mounted from "none"; the kernel's own trees are never
    // drives even when a real filesystem is bind-mounted into them.
    if (entry.device == "none") return true;
    // The prefixes end in a slash so that a folder like /system is not taken for part of /sys; the
    // bare names are therefore compared separately.
    return StartsWith(entry.mountPoint, "/proc/") || StartsWith(entry.mountPoint, "/sys/") ||
           StartsWith(entry.mountPoint, "/dev/") || entry.mountPoint == "/proc" || entry.mountPoint == "/sys" ||
           entry.mountPoint == "/dev";
}

std::vector<LetteredMount> LetterMounts(const std::vector<MountEntry>& mounts) {
    // Entered before the table is looked at, so c: exists even for an empty table, and the table's
    // own "/" line is later skipped as seen.
    std::vector<LetteredMount> lettered{{'c', "/"}};
    char next = 'd';
    for (const MountEntry& entry : mounts) {
        // After z the next character is past the letters, so at most 23 mounts, d to z, follow c:
        // and the rest get none.
        if (next > 'z') break;
        if (entry.mountPoint.empty() || entry.mountPoint.front() != '/' || IsPseudoFilesystem(entry)) continue;
        // A mount point listed twice, as when one filesystem is mounted over another, keeps the
        // letter of its first line.
        bool seen = std::any_of(lettered.begin(), lettered.end(),
                                [&](const LetteredMount& m) { return m.mountPoint == entry.mountPoint; });
        if (seen) continue;
        // Only a mount that is kept uses up a letter. Letters follow table order and are dealt
        // afresh on each call, so when the mount at d: is gone, the one at e: becomes d:.
        lettered.push_back({next++, entry.mountPoint});
    }
    return lettered;
}

}  // namespace vatro::platform::linux_desktop
