// The Wayland connection's share of the Linux event loop: the queue dispatched, painting
// batched before each wait, and the socket read between a prepared read and its end.
#include <errno.h>
#include <poll.h>

#include "platform/wayland/wayland_internal.h"

namespace vatro::platform::wayland {

void WaylandPlatform::waitForEvents(std::int64_t deadlineMs) {
    linux_desktop::WaitForEvents(deadlineMs, *this, loopSources(), appEvents_);
}

bool WaylandPlatform::dispatchQueued() {
    const int count = wl_display_dispatch_pending(display_);
    if (count < 0) {
        dead_ = true;
    } else {
        // Focus that moves between our own surfaces leaves and enters in one batch.
        if (notices_.focusLeftPending()) notices_.settleFocus(keyboardFocus_ != nullptr);
        notices_.tell(appEvents_, [this] { applyScale(); });
        if (count > 0) return true;
    }
    paintDamaged();
    return false;
}

std::optional<int> WaylandPlatform::prepareWait() {
    // Events that arrived meanwhile are dispatched first.
    if (wl_display_prepare_read(display_) != 0) return std::nullopt;
    reading_ = true;
    flush();
    return wl_display_get_fd(display_);
}

void WaylandPlatform::finishWait(short revents) {
    if (!reading_) return;
    reading_ = false;
    if (revents & (POLLIN | POLLHUP | POLLERR)) {
        if (wl_display_read_events(display_) < 0) dead_ = true;
    } else {
        wl_display_cancel_read(display_);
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
