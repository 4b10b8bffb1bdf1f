// What the Linux desktop backends share: the clock and the locale, drives, power requests,
// the settings file's storage and lock, event sounds. One object serves every interface of
// these; X11 and Wayland hand it out as it is, so they differ only in their windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/drive_space_worker.h"
#include "platform/platform.h"

struct sd_bus;
struct ca_context;

namespace vatro::platform::linux_desktop {

class DesktopServices final : public Clock, public Drives, public Power, public Files, public Sound {
public:
    DesktopServices();
    ~DesktopServices() override;
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // Clock. The regional settings are read from the environment's locale at each question;
    // the framework asks once, at their first use, which comes after the bar's map (the
    // locale's files are nothing the map needs), and keeps the answer.
    LocalTime localTime() override;
    Regional regional() override;

    // Drives.
    std::vector<Drive> drives() override;
    std::string currentDirectory() override;
    char driveOfDirectory(const std::string& directory) override;
    // Space queries run on worker threads; an answer that comes late makes driveAnswerFd()
    // readable. The backend's loop calls deliverDriveAnswers at every wake, and polls the
    // descriptor only when it would not wake soon anyway (driveAnswerFdFor).
    std::optional<DriveSpace> requestDriveSpace(int drive, AnswerWait wait) override;
    // The descriptor to poll for a wait of timeoutMs (-1: for ever): none when the loop
    // wakes within a second anyway (the clock's tick) and takes the answer then, so a
    // refresh costs the idle bar no wake of its own; but always until the first answer has
    // come, which the start does not wait for and the bar's first frame should show.
    int driveAnswerFdFor(int timeoutMs) const;
    // True when there were answers.
    bool deliverDriveAnswers(AppEvents* events);
    // The drives' threads are held until the backend's first map has gone out, or until the
    // loop's first wait for a start that maps nothing; the queries asked before wait for it.
    void startDriveThreads() {
        if (!std::exchange(driveThreadsStarted_, true)) driveWorker_->startThreads();
    }

    // Power.
    void requestPower(PowerRequest request) override;

    // Files.
    std::string executableDirectory() override;
    std::string userSettingsDirectory() override;
    std::unique_ptr<InstanceLock> lockSettingsFile(const std::string& path) override;
    std::optional<std::string> readFile(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    bool replaceFile(const std::string& path, std::string_view content) override;
    bool directoryWritable(const std::string& directory) override;

    // Sound: the sound theme's bell.
    void beep() override { playEventSound("bell"); }
    // Plays the sound theme's sound for an event ("bell"); false when it cannot be played
    // (no libcanberra, no theme, no audio device), so the caller can fall back.
    bool playEventSound(const char* eventId);

private:
    void closeBus();
    void closeSound();

    sd_bus* bus_ = nullptr;
    int answerFd_ = -1;
    bool answered_ = false;
    bool driveThreadsStarted_ = false;
    std::unique_ptr<DriveSpaceWorker> driveWorker_;
    ca_context* sound_ = nullptr;
};

// The space of a drive by its number, blocking for as long as the filesystem takes.
DriveSpace QueryDriveSpace(int drive);

// The user's regional settings, read from the locale of the environment.
Regional ReadRegionalSettings();

// Standard error and the system log.
void ReportUnattended(const std::string& text);

}  // namespace vatro::platform::linux_desktop
