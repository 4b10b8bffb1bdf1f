// The event loop: one poll on the Wayland socket, a signalfd and the drives' late answers,
// painting batched before each wait, a lost compositor and the terminating signals ending the session the normal way.
#include <errno.h>
#include <poll.h>

#include "platform/wayland/wayland_internal.h"

namespace vatro::platform::wayland {

std::int64_t WaylandPlatform::eventTime(std::uint32_t time) {
    // Event times are 32-bit milliseconds and wrap after 49 days.
    if (time < lastTime_ && lastTime_ - time > 0x80000000u) ++timeWraps_;
    lastTime_ = time;
    return (timeWraps_ << 32) + time;
}

bool WaylandPlatform::dispatchPending() {
    int count = wl_display_dispatch_pending(display_);
    if (count < 0) {
        dead_ = true;
        return false;
    }
    if (focusLeft_) {
        // Focus that moves between our own surfaces leaves and enters in one batch.
        focusLeft_ = false;
        if (!keyboardFocus_) appFocused_ = false;
    }
    if (activatePending_) {
        activatePending_ = false;
        if (appEvents_) appEvents_->activated();
    }
    if (screenChangePending_) {
        screenChangePending_ = false;
        applyScale();
        if (appEvents_) appEvents_->screenChanged();
    }
    return count > 0;
}

void WaylandPlatform::waitForEvents(std::int64_t deadlineMs) {
    for (;;) {
        if (sessionEnd_.pending() && appEvents_) {
            sessionEnd_.tell(appEvents_);
            return;
        }
        // Answers that came since the last wake, painted with what else changed.
        if (services_.deliverDriveAnswers(appEvents_)) return;
        if (alive()) {
            if (dispatchPending()) return;
            paintDamaged();
        }
        if (!alive() && !sessionEnd_.ended()) {
            sessionEnd_.ask();
            if (appEvents_) continue;
        }
        if (repeatHeldKey()) return;
        // A held key's next repetition wakes the loop too.
        const std::int64_t wake =
            heldKey_ && (deadlineMs < 0 || heldKeyDue_ < deadlineMs) ? heldKeyDue_ : deadlineMs;
        std::optional<int> timeout = pollTimeout(wake);
        if (!timeout) {
            if (wake != deadlineMs) continue;
            return;
        }
        bool reading = alive() && wl_display_prepare_read(display_) == 0;
        if (alive() && !reading) continue;  // events arrived meanwhile: dispatch them first
        flush();
        pollfd fds[4] = {{sessionEnd_.signalFd(), POLLIN, 0},
                         {reading ? wl_display_get_fd(display_) : -1, POLLIN, 0},
                         {services_.driveAnswerFdFor(*timeout), POLLIN, 0},
                         accessibilityPoll()};
        int ready = poll(fds, 4, *timeout);
        if (reading) {
            if (ready > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
                if (wl_display_read_events(display_) < 0) dead_ = true;
            } else {
                wl_display_cancel_read(display_);
            }
        }
        if (ready < 0 && errno != EINTR) return;
        if (ready > 0 && (fds[0].revents & POLLIN)) sessionEnd_.readSignals();
        if (ready > 0 && (fds[2].revents & POLLIN)) {
            services_.deliverDriveAnswers(appEvents_);
            return;
        }
        if (ready > 0 && handleAccessibility(fds[3].revents)) return;
    }
}

void WaylandPlatform::paintDamaged() {
    for (WaylandWindow* window : std::vector<WaylandWindow*>(windows_)) {
        window->updateKeyboard();
        window->paintDamage();
    }
    flush();
}

}  // namespace vatro::platform::wayland
