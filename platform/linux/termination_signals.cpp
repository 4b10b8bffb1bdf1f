/*
 * Blocking the three signals keeps them pending, so that a signalfd can hand them over as plain
 * reads. start() must run before read(), which drains the descriptor without waiting and reports
 * the first request to its caller. The program is later ended by a signal once that signal is
 * unblocked with its default action.
 */
#include "platform/linux/termination_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <initializer_list>

namespace vatro::platform::linux_desktop {

TerminationSignals::~TerminationSignals() {
    if (fd_ >= 0) close(fd_);
}

void TerminationSignals::start() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    fd_ = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
}

bool TerminationSignals::read(bool asked) {
    bool asks = false;
    signalfd_siginfo info{};
    while (::read(fd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (!asked) {
            // With SIGINT and SIGTERM both waiting, the first read sets both flags and the second
            // ends the program within the same call.
            asked = asks = true;
            continue;
        }
        // The program was asked once already and still runs: the signal's own action ends it.
        auto signal = static_cast<int>(info.ssi_signo);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        ::signal(signal, SIG_DFL);
        // raise() on a blocked signal would just leave it pending.
        sigprocmask(SIG_UNBLOCK, &set, nullptr);
        raise(signal);
    }
    return asks;
}

void TerminationSignals::restoreDefaults() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        ::signal(signal, SIG_DFL);
        sigaddset(&set, signal);
    }
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace vatro::platform::linux_desktop
