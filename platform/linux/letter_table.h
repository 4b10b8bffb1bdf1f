// The drive letters of the mounted filesystems, kept until the kernel reports that its
// mount table changed: the open table polls POLLPRI after every mount and unmount, so a
// refresh neither reads nor parses it while nothing is mounted.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "platform/linux/mount_table.h"

namespace vatro::platform::linux_desktop {

class LetterTable {
public:
    // The table of the process's own mount namespace unless another is named (tests).
    explicit LetterTable(std::string path = "/proc/self/mounts");
    ~LetterTable();
    LetterTable(const LetterTable&) = delete;
    LetterTable& operator=(const LetterTable&) = delete;

    // The lettered mounts as they stand now; any thread may ask.
    std::vector<LetteredMount> current();
    // How often the table was read, for tests.
    std::size_t reads() const { return reads_; }

private:
    // Whether the table must be read (again): never read, or the kernel reported a change.
    bool stale();
    void read();

    std::mutex mutex_;
    std::string path_;
    int fd_ = -1;
    bool known_ = false;
    std::size_t reads_ = 0;
    std::vector<LetteredMount> letters_;
};

// The process's table, shared by the drives' threads and the loop.
LetterTable& ProcessLetterTable();

}  // namespace vatro::platform::linux_desktop
