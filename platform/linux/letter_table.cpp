#include "platform/linux/letter_table.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include <utility>

namespace vatro::platform::linux_desktop {
namespace {

// No mount table comes near this; a larger one is cut off rather than held whole.
constexpr std::size_t kMaxTableBytes = 16u << 20;
constexpr std::size_t kReadBytes = 16384;

}  // namespace

LetterTable::LetterTable(std::string path) : path_(std::move(path)) {}

LetterTable::~LetterTable() {
    if (fd_ >= 0) close(fd_);
}

std::vector<LetteredMount> LetterTable::current() {
    std::lock_guard lock(mutex_);
    if (stale()) read();
    return letters_;
}

bool LetterTable::stale() {
    if (fd_ < 0) fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    // Without the open table there is nothing to hear changes from: read it every time.
    if (fd_ < 0 || !known_) return true;
    pollfd table{fd_, POLLPRI, 0};
    // The kernel reports a change once, to the next poll after it.
    return poll(&table, 1, 0) > 0 && (table.revents & (POLLPRI | POLLERR));
}

void LetterTable::read() {
    std::string text;
    if (fd_ >= 0 && lseek(fd_, 0, SEEK_SET) == 0) {
        // Read straight into the text: a buffer on the stack of a drive's thread would stay
        // resident there for the rest of the run.
        for (;;) {
            const std::size_t held = text.size();
            text.resize(held + kReadBytes);
            ssize_t got = ::read(fd_, text.data() + held, kReadBytes);
            text.resize(held + static_cast<std::size_t>(got > 0 ? got : 0));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            if (text.size() >= kMaxTableBytes) break;
        }
    }
    ++reads_;
    letters_ = LetterMounts(ParseMountTable(text));
    known_ = fd_ >= 0;
}

LetterTable& ProcessLetterTable() {
    // Never destroyed: a drive's thread may still ask while the process ends.
    static LetterTable* table = new LetterTable();
    return *table;
}

}  // namespace vatro::platform::linux_desktop
