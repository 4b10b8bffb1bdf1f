// The program's own bounded wait on an sd-bus connection. sd-bus's blocking calls (a call, a
// flush, a flushing close, the unique name) first wait out the connection's handshake with no
// limit but sd-bus's own of a minute and more, so a bus that takes the connection and never
// answers (its daemon stopped) would hold the caller, and with it the bar, for that long.
#pragma once

#include <poll.h>

#include <algorithm>
#include <chrono>

#include "platform/linux/sd_bus.h"

namespace vatro::platform::linux_desktop {

// As long as the program waits for a bus at any one time: a daemon that must first start
// answers within this, a hung one costs no more.
inline constexpr std::chrono::milliseconds kBusWait{2000};

// Runs the connection (api: sd-bus's process, getFd and getEvents) until done() holds, for at
// most kBusWait; false when it did not come to that.
template <typename Api, typename Done>
bool RunBusUntil(const Api& api, sd_bus* bus, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kBusWait;
    while (!done()) {
        const int r = api.process(bus, nullptr);
        if (r < 0) return false;
        if (r > 0) continue;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wait{api.getFd(bus), static_cast<short>(std::max(api.getEvents(bus), 0)), 0};
        if (wait.fd < 0 || poll(&wait, 1, static_cast<int>(left.count())) < 0) return false;
    }
    return true;
}

// Whether the connection has finished its handshake and has nothing left to write: what a
// flush would wait for.
template <typename Api>
bool Flushed(const Api& api, sd_bus* bus) {
    return api.isReady(bus) > 0 && (api.getEvents(bus) & POLLOUT) == 0;
}

}  // namespace vatro::platform::linux_desktop
