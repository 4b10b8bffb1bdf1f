#include "platform/linux/event_loop.h"

#include <errno.h>
#include <poll.h>
#include <time.h>

#include <algorithm>

namespace vatro::platform::linux_desktop {
namespace {

// The descriptors of one wait, in the poll's array.
constexpr int kSignals = 0;
constexpr int kDisplay = 1;
constexpr int kDriveAnswers = 2;
constexpr int kAccessibility = 3;
constexpr int kOwnWork = 4;
constexpr int kCount = 5;

// How long the poll may wait for deadlineMs (-1: no deadline, for ever); nullopt once the
// deadline has passed.
std::optional<int> PollTimeout(std::int64_t deadlineMs) {
    if (deadlineMs < 0) return -1;
    std::int64_t left = deadlineMs - MonotonicMs();
    if (left <= 0) return std::nullopt;
    return static_cast<int>(std::min<std::int64_t>(left, 1 << 30));
}

enum class Turn { Return, Again, Wait };

// What needs no wait: the session's end, the drives' answers that came since the last wake,
// the display's queue painted with what else changed, the backend's own timers. A display
// gone asks for the session's end, which the next turn tells.

Turn RunWhatIsReady(DisplayConnection& display, LoopSources sources, AppEvents* events) {
    if (sources.sessionEnd.pending() && events) {
        sources.sessionEnd.tell(events);
        return Turn::Return;
    }
    if (sources.services.deliverDriveAnswers(events)) return Turn::Return;
    if (display.connected() && display.dispatchQueued()) return Turn::Return;
    if (!display.connected() && !sources.sessionEnd.ended()) {
        sources.sessionEnd.ask();
        if (events) return Turn::Again;
    }
    if (display.runOwnTimers()) return Turn::Return;
    return Turn::Wait;
}

}  // namespace

std::int64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WaitForEvents(std::int64_t deadlineMs, DisplayConnection& display, LoopSources sources, AppEvents* events) {
    sources.services.startDriveThreads();
    for (;;) {
        const Turn turn = RunWhatIsReady(display, sources, events);
        if (turn == Turn::Return) return;
        if (turn == Turn::Again) continue;
        // The backend's own next wake shortens the wait; reaching it is no return.
        const std::int64_t own = display.ownTimersDueMs();
        const std::int64_t wake = own >= 0 && (deadlineMs < 0 || own < deadlineMs) ? own : deadlineMs;
        std::optional<int> timeout = PollTimeout(wake);
        if (!timeout) {
            if (wake != deadlineMs) continue;
            return;
        }
        std::optional<int> displayFd = display.connected() ? display.prepareWait() : std::optional<int>(-1);
        if (!displayFd) continue;
        pollfd fds[kCount] = {{sources.sessionEnd.signalFd(), POLLIN, 0},
                              {*displayFd, POLLIN, 0},
                              {sources.services.driveAnswerFdFor(*timeout), POLLIN, 0},
                              {sources.accessibility.fd(), sources.accessibility.pollEvents(), 0},
                              {display.ownWorkFd(), POLLIN, 0}};
        int ready = poll(fds, kCount, *timeout);
        if (*displayFd >= 0) display.finishWait(ready > 0 ? fds[kDisplay].revents : 0);
        if (ready < 0 && errno != EINTR) return;
        if (ready <= 0) continue;
        if (fds[kSignals].revents & POLLIN) sources.sessionEnd.readSignals();
        // The next turn paints with it.
        if (fds[kOwnWork].revents & POLLIN) display.ownWorkDone();
        if (fds[kDriveAnswers].revents & POLLIN) {
            sources.services.deliverDriveAnswers(events);
            return;
        }
        // A reader's request answered: the program runs what it asked for.
        if (fds[kAccessibility].revents != 0 && sources.accessibility.handle()) return;
    }
}

}  // namespace vatro::platform::linux_desktop
