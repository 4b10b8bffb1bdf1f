// The headless backend: no display at all. A virtual screen, clock, drives and settings
// storage, scripted input through the same entry points a real backend uses, and windows
// that keep their pixels. The scenario runner drives it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/headless/headless_accessibility.h"
#include "platform/platform.h"

namespace vatro::platform::headless {

class HeadlessWindow;

// What the user does to a window: a press (which a disabled window answers by bringing the
// modal one forward), a key, or any other input (a release, the pointer's movement).
enum class InputKind { Press, Key, Other };

// Which windows the window system gives the keyboard to: any the user works in, as X11 and
// Windows do, or only one that asks for it now, as a Wayland layer shell does for the bar.
enum class KeyboardPolicy { Always, OnRequest };

struct VirtualDrive {
    enum class State { Readable, Unreadable } state = State::Readable;
    std::int64_t freeBytes = 0;
    std::int64_t totalBytes = 0;
};

// The virtual machine is one object: its windows and every service.
class HeadlessPlatform : public platform::Platform,
                         public platform::Clock,
                         public platform::Drives,
                         public platform::Power,
                         public platform::Files,
                         public platform::Sound {
public:
    HeadlessPlatform();
    ~HeadlessPlatform() override;

    // The machine.
    void setScreen(platform::Size size) { screen_ = size; }
    // Monitors beside the primary one, in window coordinates.
    void addMonitor(const platform::Rect& monitor) { extraMonitors_.push_back(monitor); }
    void removeExtraMonitors() { extraMonitors_.clear(); }
    // The part of the primary screen left to windows, in window coordinates; nullopt: the
    // whole screen, as a desktop without panels has it.
    void setWorkArea(std::optional<platform::Rect> area) { workArea_ = area; }
    void setKeyboardPolicy(KeyboardPolicy policy) { keyboard_ = policy; }
    // The system tells the program that the screen changed, as RandR would.
    void announceScreenChange();
    void setDpi(int dpi) { dpi_ = dpi; }
    void setLocalTime(const platform::LocalTime& time);
    void setRegional(const platform::Regional& regional) { regional_ = regional; }
    void setDrive(char letter, std::optional<VirtualDrive> drive);   // nullopt: absent
    // How long the drive takes to answer a space query; nullopt: it never answers. Zero,
    // the default, answers at once, within the request. A query still outstanding then
    // answers after the new delay, as a stalled mount that comes back.
    void setDriveDelay(char letter, std::optional<std::int64_t> delayMs);
    void setCurrentDrive(char letter);
    // What drive lists show for the drive; "l:" unless set.
    void setDriveLabel(char letter, std::string label);
    void setExecutablePath(const std::string& path) { exePath_ = path; }
    void setFile(const std::string& path, std::optional<std::string> content);
    std::optional<std::string> file(const std::string& path) const;
    void setRefuseWrites(bool refuse) { refuseWrites_ = refuse; }
    // A folder (ending with its separator) in which no new file can be made, as a system
    // folder is to a user; a file in it can be read but not replaced.
    void setDirectoryWritable(const std::string& directory, bool writable);

    // What the program did that the system saw: "beep", "power reboot", ...
    void record(std::vector<std::string> event) { events_.push_back(std::move(event)); }
    std::deque<std::vector<std::string>>& events() { return events_; }
    // The screen reader the scenario may switch on.
    HeadlessAccessibility& accessibility() { return accessibility_; }
    platform::AccessibilityExport* exportAccessibility(platform::AccessibleRoot& root) override {
        accessibility_.setRoot(root);
        return &accessibility_;
    }

    // Time moves only when the script says so: waitForEvents advances the clock towards
    // this target, stopping at every deadline of the program on the way.
    void advanceBy(std::int64_t ms) { waitTarget_ = now_ + ms; }
    // Called whenever the program waits with nothing to do; it posts input or advances time.
    std::function<void()> OnIdle;
    void post(std::function<void()> event) { queue_.push_back(std::move(event)); }

    // Windows, in stacking order from the bottom.
    std::vector<HeadlessWindow*> windowsBottomUp() const;
    HeadlessWindow* windowFor(const platform::WindowEvents& events) const;
    // The shown popup that holds the pointer (a menu or drop-down list), or none: a press
    // anywhere else closes it and reaches nothing else, as the real backends' grabs do.
    HeadlessWindow* pointerGrab() const;
    void paintAll();
    bool applicationWindowVisible() const { return appWindowVisible_; }
    void showApplicationWindow() { appWindowVisible_ = true; }
    platform::AppEvents* appEvents() const { return appEvents_; }
    // Surface drags: the window that answered a press with beginMove moves with the pointer.
    HeadlessWindow* movingWindow() const { return moving_; }
    // The window with the keyboard focus: the last one shown or brought to the front.
    HeadlessWindow* activeWindow() const { return active_; }
    void setActiveWindow(HeadlessWindow* window) { active_ = window; }
    void setMovingWindow(HeadlessWindow* window) { moving_ = window; }
    // The user's input to a window, as the window system routes it: nothing reaches a window
    // disabled behind a modal one, and a press on it brings the modal window forward with
    // the keyboard, so the program is never stuck behind a dialog the user cannot see. Under
    // KeyboardPolicy::OnRequest a key reaches only a window that wants keys now, or any while
    // a popup holds the pointer (an open menu holds the keyboard too); the rest go to the
    // user's other windows. False when the input is not delivered.
    bool takesInput(const platform::WindowEvents& events, InputKind kind);
    // A loop of the window system's own (a drag by the title bar, a system menu) runs for
    // this long: the program's loop waits meanwhile, and the window system calls it only to
    // run its due timers, every kForeignLoopTickMs, and to hand it a drive's late answer.
    void runForeignLoop(std::int64_t ms);
    static constexpr std::int64_t kForeignLoopTickMs = 20;
    // The whole virtual screen with every visible window, as 0xRRGGBB rows.
    std::vector<std::uint32_t> screenPixels() const;

    // platform::TextMetrics
    int textWidth(std::string_view utf8, const platform::FontSpec& font) override;
    int lineHeight(const platform::FontSpec& font) override;
    // platform::Files
    std::optional<std::string> readFile(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    bool replaceFile(const std::string& path, std::string_view content) override;
    bool directoryWritable(const std::string& directory) override { return readOnlyDirectories_.count(directory) == 0; }
    // platform::Platform
    platform::Services services() override { return {*this, *this, *this, *this, *this}; }
    std::unique_ptr<platform::Window> createWindow(const platform::WindowOptions& options,
                                                   platform::WindowEvents& events) override;
    platform::Size screenSize() override { return screen_; }
    std::vector<platform::Rect> monitors() override;
    platform::Rect workArea() override;
    int dpi() override { return dpi_; }
    void setAppEvents(platform::AppEvents* events) override { appEvents_ = events; }
    void setApplicationTitle(const std::string& title) override { appTitle_ = title; }
    bool hideOwnWindow(std::string_view title) override;
    std::int64_t monotonicMs() override { return now_; }
    void waitForEvents(std::int64_t deadlineMs) override;
    // platform::Clock, Sound, Drives, Power, Files
    platform::LocalTime localTime() override;
    platform::Regional regional() override { return regional_; }
    void beep() override { record({"beep"}); }
    std::vector<platform::Drive> drives() override;
    // The virtual machine's current directory is the root of its current drive.
    std::string currentDirectory() override { return std::string(1, cwd_) + ":\\"; }
    char driveOfDirectory(const std::string& directory) override;
    // A drive without a delay answers within the request however it is asked: the virtual
    // machine has no loop to save wakes of.
    std::optional<platform::DriveSpace> requestDriveSpace(int drive, platform::AnswerWait wait) override;
    void requestPower(platform::PowerRequest request) override;
    std::string executableDirectory() override;
    std::string userSettingsDirectory() override { return "/home/user/.config/vatro/"; }
    void reportUnattended(const std::string& text) override { record({"error-log", text}); }

    // Used by the windows.
    void registerWindow(HeadlessWindow* window);
    void unregisterWindow(HeadlessWindow* window);
    std::uint64_t nextStackOrder() { return ++stackCounter_; }

private:
    platform::Size screen_{1024, 768};
    std::vector<platform::Rect> extraMonitors_;
    std::optional<platform::Rect> workArea_;
    int dpi_ = 96;
    KeyboardPolicy keyboard_ = KeyboardPolicy::Always;
    std::int64_t now_ = 0;
    std::int64_t waitTarget_ = 0;
    std::int64_t clockBaseMs_ = 0;     // local time, in ms since 1970, at monotonic 0
    platform::Regional regional_;
    std::map<char, VirtualDrive> drives_;
    std::map<char, std::string> driveLabels_;
    std::map<char, std::optional<std::int64_t>> driveDelays_;
    // Queries waiting for their answer, by drive number: what the drive held when asked,
    // and when the answer comes (-1: never).
    struct Query {
        platform::DriveSpace space;
        std::int64_t due = -1;
    };
    std::map<int, Query> outstandingQueries_;
    char cwd_ = 'c';
    std::string exePath_ = "/opt/vatro/vatro";
    std::map<std::string, std::string> files_;
    bool refuseWrites_ = false;
    std::set<std::string> readOnlyDirectories_;
    std::deque<std::vector<std::string>> events_;
    HeadlessAccessibility accessibility_;
    std::deque<std::function<void()>> queue_;
    std::vector<HeadlessWindow*> windows_;
    std::uint64_t stackCounter_ = 0;
    platform::AppEvents* appEvents_ = nullptr;
    std::string appTitle_;
    bool appWindowVisible_ = true;
    HeadlessWindow* moving_ = nullptr;
    HeadlessWindow* active_ = nullptr;

    char letterOf(int drive) const;
    platform::DriveSpace driveSpace(int drive) const;
    std::int64_t nextAnswerDue() const;
    bool deliverDueAnswer();
};

// Days from 1970-01-01 of a civil date, and back.
std::int64_t DaysFromCivil(int year, int month, int day);
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

}  // namespace vatro::platform::headless
