#include "platform/linux/session_end.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <initializer_list>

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
}

void SessionEnd::readSignals() {
    signalfd_siginfo info{};
    while (read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (!ended_ && !pending_) {
            pending_ = true;
            continue;
        }
        // The program was asked once already and still runs: the signal's own action ends it.
        auto signal = static_cast<int>(info.ssi_signo);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        ::signal(signal, SIG_DFL);
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        raise(signal);
    }
}

void SessionEnd::tell(AppEvents* events) {
    pending_ = false;
    if (ended_ || !events) return;
    ended_ = true;
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::signal(signal, SIG_DFL);
        sigaddset(&set, signal);
    }
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    events->sessionEnding();
}

}  // namespace vatro::platform::linux_desktop
