#include "platform/linux/session_end.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace vatro::platform::linux_desktop {

SessionEnd::~SessionEnd() {
    if (fd_ >= 0) close(fd_);
}

void SessionEnd::start() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    fd_ = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    // A display server that has gone answers a write with SIGPIPE, whose default action
    // would end the program before it notices the loss and saves its settings; the write's
    // EPIPE tells the backend just as well.
    signal(SIGPIPE, SIG_IGN);
}

void SessionEnd::readSignals() {
    signalfd_siginfo info{};
    bool any = false;
    while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) any = true;
    // However many came in this read or later, the program is asked once.
    if (any) ask();
}

void SessionEnd::tell(AppEvents* events) {
    pending_ = false;
    if (ended_ || !events) return;
    ended_ = true;
    events->sessionEnding();
}

}  // namespace vatro::platform::linux_desktop
