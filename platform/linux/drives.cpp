// Drives: letters for the mounted filesystems of /proc/self/mounts, space from statvfs on
// the drives' threads, their late answers announced through an eventfd.
#include <sys/eventfd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>

#include "platform/linux/letter_table.h"
#include "platform/linux/mount_table.h"
#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {
namespace {

// The loop waits this long for an answer before it goes on and hears of it later; a local
// disk answers well within it.
constexpr std::chrono::milliseconds kQuickAnswer{5};
// An answer waits this long at most for a wake the loop makes anyway.
constexpr int kAnswersRideMs = 1000;

// As the mount table stands now: a stick plugged in meanwhile is a new drive. Reading the
// table never touches the filesystems themselves, so it cannot hang on one.
std::vector<LetteredMount> LetteredMounts() { return ProcessLetterTable().current(); }

}  // namespace

DriveSpace QueryDriveSpace(int drive) {
    std::string path = ".";
    if (drive != 0) {
        if (drive < 1 || drive > 26) return {};
        char letter = static_cast<char>('a' + drive - 1);
        auto mounts = LetteredMounts();
        auto it = std::find_if(mounts.begin(), mounts.end(), [&](const LetteredMount& m) { return m.letter == letter; });
        if (it == mounts.end()) return {};
        path = it->mountPoint;
    }
    struct statvfs info {};
    if (statvfs(path.c_str(), &info) != 0) return {};
    // Saturated rather than wrapped: the display makes its own 32-bit figures from these.
    auto bytes = [&](fsblkcnt_t blocks) {
        const auto limit = static_cast<unsigned long long>(INT64_MAX);
        unsigned long long size = info.f_frsize ? info.f_frsize : info.f_bsize;
        if (size != 0 && blocks > limit / size) return INT64_MAX;
        return static_cast<std::int64_t>(static_cast<unsigned long long>(blocks) * size);
    };
    return {bytes(info.f_bavail), bytes(info.f_blocks)};
}

DesktopServices::DesktopServices() {
    answerFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    int fd = answerFd_;
    driveWorker_ = std::make_unique<DriveSpaceWorker>(QueryDriveSpace, [fd] {
        std::uint64_t one = 1;
        if (fd >= 0) (void)!write(fd, &one, sizeof one);
    }, WorkerThreads::Held);
}

DesktopServices::~DesktopServices() {
    // The worker first: once it is closed no thread writes the eventfd any more.
    driveWorker_.reset();
    if (answerFd_ >= 0) close(answerFd_);
    closeBus();
    closeSound();
}

std::optional<DriveSpace> DesktopServices::requestDriveSpace(int drive, AnswerWait wait) {
    // The start's query is not waited for: the map goes out first (AnswerWait::AtStart).
    return driveWorker_->ask(drive, wait == AnswerWait::Briefly ? kQuickAnswer : std::chrono::milliseconds::zero());
}

int DesktopServices::driveAnswerFdFor(int timeoutMs) const {
    return answered_ && timeoutMs >= 0 && timeoutMs <= kAnswersRideMs ? -1 : answerFd_;
}

bool DesktopServices::deliverDriveAnswers(AppEvents* events) {
    // Asked at every wake: without answers it makes no system call.
    std::vector<DriveAnswer> answers = driveWorker_->takeAnswers();
    if (answers.empty()) return false;
    answered_ = true;
    std::uint64_t count = 0;
    if (answerFd_ >= 0) (void)!read(answerFd_, &count, sizeof count);
    for (const DriveAnswer& answer : answers)
        if (events) events->driveSpaceAnswered(answer.drive, answer.space);
    return !answers.empty();
}

std::vector<Drive> DesktopServices::drives() {
    std::vector<Drive> result;
    for (const LetteredMount& m : LetteredMounts()) result.push_back({m.letter, std::string(1, m.letter) + ": " + m.mountPoint});
    return result;
}

std::string DesktopServices::currentDirectory() {
    char buffer[4096];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

char DesktopServices::driveOfDirectory(const std::string& cwd) {
    // The lettered mount nearest above the directory; a directory on an unlettered
    // filesystem (a tmpfs /tmp) belongs to the drive it hangs under.
    if (cwd.empty()) return 'c';
    char best = 'c';
    size_t bestLength = 0;
    for (const LetteredMount& m : LetteredMounts()) {
        bool under = m.mountPoint == "/" || cwd == m.mountPoint || cwd.starts_with(m.mountPoint + "/");
        if (under && m.mountPoint.size() > bestLength) {
            best = m.letter;
            bestLength = m.mountPoint.size();
        }
    }
    return best;
}

}  // namespace vatro::platform::linux_desktop
