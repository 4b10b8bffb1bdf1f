// The terminating signals (SIGTERM, SIGHUP, SIGINT) as a descriptor the event loop polls, so
// a request to end arrives as an ordinary event rather than in a handler.
#pragma once

namespace vatro::platform::linux_desktop {

class TerminationSignals {
public:
    TerminationSignals() = default;
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Blocks the signals and opens the descriptor; until then fd() is -1, which poll skips.
    void start();
    int fd() const { return fd_; }

    // Reads every signal waiting. The first, while no end has been asked for (asked false),
    // asks for it: true. Any further one takes the signal's own action, ending the program.
    bool read(bool asked);

    // From here a terminating signal ends the program at once, even while the exit path
    // waits in a system call.
    void restoreDefaults();

private:
    int fd_ = -1;
};

}  // namespace vatro::platform::linux_desktop
