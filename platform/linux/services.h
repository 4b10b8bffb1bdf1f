// What the Linux desktop backends share: drives, the settings file's storage, the clock and
// the locale, power requests. Each backend owns one Services and forwards to it, so X11 and
// Wayland differ only in their windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

struct sd_bus;

namespace vatro::platform::linux_desktop {

class Services {
public:
    Services() = default;
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    std::vector<Drive> drives();
    char currentDrive();
    std::int64_t diskFreeBytes(int drive);
    std::int64_t diskTotalBytes(int drive);

    void requestPower(PowerRequest request);
    std::string executableDirectory();

    std::optional<std::string> readFile(const std::string& path);
    bool fileExists(const std::string& path);
    bool replaceFile(const std::string& path, std::string_view content);

    LocalTime localTime();

private:
    sd_bus* bus_ = nullptr;
};

// The user's regional settings, read once from the locale of the environment.
Regional readRegionalSettings();

}  // namespace vatro::platform::linux_desktop
