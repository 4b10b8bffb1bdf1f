// What the X11 and Wayland platforms answer alike, from the shared Linux services: the
// clock, the regional settings read at start, drives, power, files, the session's end. A
// backend adds its windows, screen and text, and lends the one event loop its connection.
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

    LocalTime localTime() override { return services_.localTime(); }
    Regional regional() override { return regional_; }

    std::vector<Drive> drives() override { return services_.drives(); }
    char currentDrive() override { return services_.currentDrive(); }
    std::optional<DriveSpace> requestDriveSpace(int drive, AnswerWait wait) override {
        return services_.requestDriveSpace(drive, wait);
    }

    void requestPower(PowerRequest request) override { services_.requestPower(request); }
    std::string executableDirectory() override { return services_.executableDirectory(); }
    std::string userSettingsDirectory() override { return services_.userSettingsDirectory(); }
    std::unique_ptr<InstanceLock> lockSettingsFile(const std::string& path) override {
        return services_.lockSettingsFile(path);
    }
    void reportUnattended(const std::string& text) override { services_.reportUnattended(text); }

    std::optional<std::string> readFile(const std::string& path) override { return services_.readFile(path); }
    bool fileExists(const std::string& path) override { return services_.fileExists(path); }
    bool replaceFile(const std::string& path, std::string_view content) override {
        return services_.replaceFile(path, content);
    }
    bool directoryWritable(const std::string& directory) override { return services_.directoryWritable(directory); }

    // Screen readers reach the program over AT-SPI where the session has an accessibility bus.
    AccessibilityExport* exportAccessibility(AccessibleRoot& root) override {
        return accessibility_.start(root) ? &accessibility_ : nullptr;
    }

protected:
    // What the event loop polls beside the display's connection.
    LoopSources loopSources() { return {sessionEnd_, services_, accessibility_}; }

    Regional regional_;
    Services services_;
    SessionEnd sessionEnd_;
    AtspiBus accessibility_;
};

}  // namespace vatro::platform::linux_desktop
