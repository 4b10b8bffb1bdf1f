// What the Linux desktop backends share: drives, the settings file's storage, the clock and
// the locale, power requests, event sounds. Each backend owns one Services and forwards to it, so X11 and
// Wayland differ only in their windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drive_space_worker.h"
#include "platform/platform.h"

struct sd_bus;
struct ca_context;

namespace vatro::platform::linux_desktop {

class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    std::vector<Drive> drives();
    char currentDrive();
    // Space queries run on worker threads; an answer that comes late makes driveAnswerFd()
    // readable. The backend's loop calls deliverDriveAnswers at every wake, and polls the
    // descriptor only when it would not wake soon anyway (driveAnswerFdFor).
    std::optional<DriveSpace> requestDriveSpace(int drive, AnswerWait wait);
    // The descriptor to poll for a wait of timeoutMs (-1: for ever): none when the loop
    // wakes within a second anyway (the clock's tick) and takes the answer then, so a
    // refresh costs the idle bar no wake of its own.
    int driveAnswerFdFor(int timeoutMs) const;
    // True when there were answers.
    bool deliverDriveAnswers(AppEvents* events);

    void requestPower(PowerRequest request);
    std::string executableDirectory();
    std::string userSettingsDirectory();
    std::unique_ptr<InstanceLock> lockSettingsFile(const std::string& path);

    std::optional<std::string> readFile(const std::string& path);
    bool fileExists(const std::string& path);
    bool replaceFile(const std::string& path, std::string_view content);
    bool directoryWritable(const std::string& directory);

    LocalTime localTime();
    // Standard error and the system log.
    void reportUnattended(const std::string& text);

    // Plays the sound theme's sound for an event ("bell"); false when it cannot be played
    // (no libcanberra, no theme, no audio device), so the caller can fall back.
    bool playEventSound(const char* eventId);

private:
    void closeBus();
    void closeSound();

    sd_bus* bus_ = nullptr;
    int answerFd_ = -1;
    std::unique_ptr<DriveSpaceWorker> driveWorker_;
    ca_context* sound_ = nullptr;
};

// The space of a drive by its number, blocking for as long as the filesystem takes.
DriveSpace QueryDriveSpace(int drive);

// The user's regional settings, read once from the locale of the environment.
Regional ReadRegionalSettings();

}  // namespace vatro::platform::linux_desktop
