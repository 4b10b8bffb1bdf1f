// The one interface to the operating system. Headers here carry no system types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/accessible.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/geometry.h"
#include "platform/power.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace vatro::platform {

// Application-wide happenings, delivered from the event loop.
class AppEvents {
public:
    virtual ~AppEvents() = default;
    virtual void activated() = 0;
    virtual void restored() = 0;
    virtual void regionalSettingsChanged() = 0;
    // The system ends the session (logout, shutdown, a terminating signal, the display
    // lost); the program agrees: every modal loop closes, and the exit path runs as soon as
    // the loop is back at its top. Nobody can answer a window any more, so an error on the
    // way goes to Platform::reportUnattended.
    virtual void sessionEnding() = 0;
    // The same for a system that ends the process once the call returns: the exit path has
    // run to its end when it returns. Called from the loop's own dispatch.
    virtual void sessionEndsNow() = 0;
    // The answer of a space query that did not come within Platform::requestDriveSpace.
    virtual void driveSpaceAnswered(int drive, const DriveSpace& space) = 0;
    // The screen's size, the monitors or the primary monitor changed (screenSize and
    // monitors answer anew).
    virtual void screenChanged() = 0;
    // For a backend whose window system runs a loop of its own (a drag by the title bar, a
    // system menu): handle the timers that are due, since waitForEvents is not returning.
    virtual void runDueTimers() {}
};

// What the system offers beside its windows, one interface per concern. Each lives as long
// as the platform that hands it out.
struct Services {
    Clock& clock;
    Drives& drives;
    Power& power;
    Files& files;
    Sound& sound;
};

// CreateNativePlatform() is the desktop program's backend, chosen in platform/native/: by
// target, and on Linux between the desktops at start.
class Platform : public TextMetrics {
public:
    virtual ~Platform() = default;

    // The clock and the regional settings, drives, power requests, files, sound.
    virtual Services services() = 0;

    // Window system.
    virtual std::unique_ptr<Window> createWindow(const WindowOptions& options, WindowEvents& events) = 0;
    virtual Size screenSize() = 0;
    // Every monitor, in window coordinates: the primary monitor's top-left corner is 0, 0.
    virtual std::vector<Rect> monitors() { return {Rect{0, 0, screenSize().width, screenSize().height}}; }
    // The part of the primary monitor the desktop leaves to windows (its panels and taskbars
    // left out), in window coordinates; the whole primary monitor where the desktop says
    // nothing. A change of it arrives as AppEvents::screenChanged.
    virtual Rect workArea() { return monitors().front(); }
    // Dots per inch of the display: on X11 the Xft.dpi resource (96 without one), read at
    // start; on Windows the monitor's DPI at start; on Wayland the output scale times 96,
    // which may change as the program runs (announced as a change of the screen). The
    // framework scales its 96-DPI layouts by it.
    virtual int dpi() = 0;
    virtual void setAppEvents(AppEvents* events) = 0;
    // The application's own top-level window, which carries the taskbar button.
    virtual void setApplicationTitle(const std::string& title) = 0;
    // Hides the window with exactly this title among this program's own top-level windows;
    // false when there is none.
    virtual bool hideOwnWindow(std::string_view title) = 0;

    // The loop. Monotonic milliseconds drive the timers; waitForEvents handles what is
    // pending (calling WindowEvents and AppEvents) and returns after at least one event or
    // when the monotonic clock reaches deadlineMs (-1: no deadline).
    virtual std::int64_t monotonicMs() = 0;
    virtual void waitForEvents(std::int64_t deadlineMs) = 0;
    // The wall clock minus the monotonic clock in milliseconds, as they read now; nullopt
    // where timers keep to the monotonic clock alone (the headless backend's virtual time).
    // Timers of whole seconds then fire just after the wall clock's second boundaries.
    virtual std::optional<std::int64_t> wallClockOffsetMs() { return std::nullopt; }

    // Memory the program only reads (pictures compiled in) will not be read for a while: the
    // system may drop its resident pages, and reads them in again when next asked.
    virtual void releasePages(const void* data, std::size_t size) {
        (void)data;
        (void)size;
    }

    // Offers the program's accessible tree to the system's screen readers, once, at start;
    // null where there is nobody to offer it to (no accessibility bus), and nothing of it
    // runs after that. The export tells the root's nodes apart by id and never keeps one
    // that find() no longer answers.
    virtual AccessibilityExport* exportAccessibility(AccessibleRoot& root) {
        (void)root;
        return nullptr;
    }

    // An error nobody can see on screen, as the program ends unattended: by default to
    // standard error; a backend adds the system's log where there is one.
    virtual void reportUnattended(const std::string& text);
};

std::unique_ptr<Platform> CreateNativePlatform();

// Before the program prints to a terminal (its help, its version, a refusal): a program of
// Windows' window subsystem has no standard streams of its own and takes its parent's
// console when it was started from one. Elsewhere the streams are there already.
void ConnectStandardStreams();

}  // namespace vatro::platform
