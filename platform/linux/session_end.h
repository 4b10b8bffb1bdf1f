// The end of the program's session on a Linux desktop: asked for by a terminating signal
// (SIGTERM, SIGHUP, SIGINT), read from a descriptor the event loop polls so it arrives as an
// ordinary event rather than in a handler, or by the backend when its display is lost; the
// program is told once.
#pragma once

#include "platform/platform.h"

namespace vatro::platform::linux_desktop {

class SessionEnd {
public:
    SessionEnd() = default;
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // Blocks the signals and opens the descriptor; until then signalFd() is -1, which poll
    // skips.
    void start();
    int signalFd() const { return fd_; }

    bool pending() const { return pending_; }
    bool ended() const { return ended_; }
    void ask() { pending_ = true; }

    // Reads every signal waiting. The first, while no end is pending or done, asks for it;
    // any further one takes the signal's own action, ending the program.
    void readSignals();

    // Tells the program its session ends, once; from here a terminating signal ends the
    // program at once, even while the exit path waits in a system call.
    void tell(AppEvents* events);

private:
    int fd_ = -1;
    bool pending_ = false;
    bool ended_ = false;
};

}  // namespace vatro::platform::linux_desktop
