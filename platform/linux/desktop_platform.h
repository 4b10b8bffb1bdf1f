// What the X11 and Wayland platforms answer alike: the shared Linux services, the monotonic
// and wall clocks, the session's end, the accessibility bus. A backend adds its windows,
// screen and text, and lends the one event loop its connection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/atspi_bus.h"
#include "platform/linux/event_loop.h"
#include "platform/linux/services.h"
#include "platform/linux/session_end.h"
#include "platform/platform.h"

namespace vatro::platform::linux_desktop {

class DesktopPlatform : public Platform {
public:
    std::int64_t monotonicMs() override;
    std::optional<std::int64_t> wallClockOffsetMs() override;
    void releasePages(const void* data, std::size_t size) override;

    // Every service is the shared Linux one (X11's sound adds the X bell).
    Services services() override { return {services_, services_, services_, services_, services_}; }
    void reportUnattended(const std::string& text) override { ReportUnattended(text); }

    // Screen readers reach the program over AT-SPI where the session has an accessibility bus.
    AccessibilityExport* exportAccessibility(AccessibleRoot& root) override {
        return accessibility_.start(root) ? &accessibility_ : nullptr;
    }

protected:
    // What the event loop polls beside the display's connection.
    LoopSources loopSources() { return {sessionEnd_, services_, accessibility_}; }

    DesktopServices services_;
    SessionEnd sessionEnd_;
    AtspiBus accessibility_;
};

}  // namespace vatro::platform::linux_desktop
