// The one wait of both Linux desktops: a poll over the display's connection and the
// program's own descriptors (the signals that end the session, the drives' late answers, the
// accessibility bus, the fonts made ready), until something asks the program to run or its deadline comes. What
// differs between X11 and Wayland, how the connection is read and flushed, the backend
// lends the loop as a DisplayConnection.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/linux/atspi_bus.h"
#include "platform/linux/services.h"
#include "platform/linux/session_end.h"
#include "platform/platform.h"

namespace vatro::platform::linux_desktop {

class DisplayConnection {
public:
    // False once the display is gone: the loop then ends the session and waits on the rest.
    virtual bool connected() const = 0;
    // Paints what changed and handles the events already read from the connection, without
    // reading it; true when there were any, so the program runs what they asked for.
    virtual bool dispatchQueued() = 0;
    // Readies the connection for the wait and sends what the program asked of the display:
    // the descriptor to poll (-1 for none), or nullopt when events came meanwhile, which
    // are to be dispatched first.
    virtual std::optional<int> prepareWait() = 0;
    // After every wait that prepareWait readied: what the poll said of its descriptor (0
    // when it timed out or was interrupted).
    virtual void finishWait(short revents) = 0;
    // Work the backend times itself (a held key's repetition): run when due, and true when
    // it ran; the time it is next due (-1: none) wakes the wait.
    virtual bool runOwnTimers() { return false; }
    virtual std::int64_t ownTimersDueMs() const { return -1; }
    // Work the backend has done off the loop (the fonts made ready for the first paint): a
    // descriptor that turns readable when it is done (-1: none), and what the loop calls then,
    // before its next turn paints.
    virtual int ownWorkFd() const { return -1; }
    virtual void ownWorkDone() {}

protected:
    ~DisplayConnection() = default;
};

// The program's own descriptors, which the Linux desktop platform holds.
struct LoopSources {
    SessionEnd& sessionEnd;
    DesktopServices& services;
    AtspiBus& accessibility;
};

// The clock the loop's deadlines count in: CLOCK_MONOTONIC, in milliseconds.
std::int64_t MonotonicMs();

// Returns when the program has something to run or at deadlineMs (monotonic, -1: none).
void WaitForEvents(std::int64_t deadlineMs, DisplayConnection& display, LoopSources sources, AppEvents* events);

}  // namespace vatro::platform::linux_desktop
