// The end of the program's session on a Linux desktop: asked for by a terminating signal
// (SIGTERM, SIGHUP, SIGINT), read from a descriptor the event loop polls so it arrives as an
// ordinary event rather than in a handler, or by the backend when its display is lost; the
// program is told once.
//
// Ending is one request, whatever asks for it and however often: a session manager sends
// SIGTERM and SIGHUP together, and a logout takes the display away and signals a moment
// later. So once started, the signals stay blocked and every further one is absorbed until
// the program has written its settings and returns from main with its status; SIGKILL is
// left for whoever really wants it gone at once.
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
    // skips. Called before any thread is started, so every thread inherits the blocking.
    void start();
    int signalFd() const { return fd_; }

    bool pending() const { return pending_; }
    bool ended() const { return ended_; }
    void ask() {
        if (!ended_) pending_ = true;
    }

    // Takes every signal waiting: the first asks for the end, the rest are absorbed.
    void readSignals();

    // Tells the program its session ends, once.
    void tell(AppEvents* events);

private:
    int fd_ = -1;
    bool pending_ = false;
    bool ended_ = false;
};

}  // namespace vatro::platform::linux_desktop
