// Private to the Win32 backend: the platform object, its windows and their canvases.
// Only files of this folder include it, so <windows.h> stays out of the framework.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/drive_space_worker.h"
#include "platform/pixel_canvas.h"
#include "platform/platform.h"

namespace vatro::platform::win32 {

class Win32Platform;
class Win32Accessibility;

// Registers a class of the program's windows, with its icon and the arrow cursor, once a
// process; false when the system refuses it.
bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC procedure);

// One DIB section per window: fills, lines and pictures write its pixels directly, text goes
// through GDI, and WM_PAINT copies the damaged part to the screen.
class Win32Canvas final : public PixelCanvas {
public:
    Win32Canvas(Win32Platform& platform, Size size);
    ~Win32Canvas() override;
    Win32Canvas(const Win32Canvas&) = delete;
    Win32Canvas& operator=(const Win32Canvas&) = delete;

    void text(Point at, std::string_view utf8, const FontSpec& font, Rgb color) override;

    HDC dc() const { return dc_; }
    Size size() const { return size_; }

private:
    struct Section {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        std::uint32_t* bits = nullptr;
    };
    static Section CreateSection(Size size);
    Win32Canvas(Win32Platform& platform, Size size, Section section);
    void beforePixels() override;   // GDI may still be drawing: wait before touching the bits

    Win32Platform& platform_;
    Size size_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    bool gdiUsed_ = false;
};

class Win32Window final : public Window {
public:
    Win32Window(Win32Platform& platform, const WindowOptions& options, WindowEvents& events);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    void setPosition(Point outerTopLeft) override;
    Point position() const override { return position_; }
    void setClientSize(Size size) override;
    Size clientSize() const override { return options_.clientSize; }
    FrameExtents frame() const override { return frame_; }
    void setTitle(const std::string& title) override;
    void setTopmost(bool topmost) override;
    // Windows marks no window as modal: a dialog is modal by the program's other windows
    // being disabled (setInputEnabled), which is what the system and its readers go by.
    void setModality(Modality) override {}
    void bringToFront() override;
    void show() override;
    void hide() override;
    bool visible() const override { return visible_; }
    void invalidate(const Rect& client) override;
    void beginMove(Point client) override;
    void setInputEnabled(bool enabled) override;

    HWND hwnd() const { return hwnd_; }
    bool popup() const { return options_.kind == WindowKind::Popup; }
    bool framed() const { return options_.kind == WindowKind::ToolWindow || options_.kind == WindowKind::Dialog; }
    bool topmost() const { return topmost_; }
    bool grabs() const { return options_.grabPointer; }
    WindowEvents& events() { return events_; }
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void place(UINT flags);
    // The frame at this density, as Windows draws it there.
    void measureFrame(int dpi);
    void densityChanged(int dpi, const Rect& suggestedOuter);
    void paint();
    void mouse(UINT message, Point client);
    bool pressElsewhereClosesPopup();
    // Named handlers of handle(), by what the message is about; each answers as Windows
    // would for what it leaves alone.
    LRESULT pointerMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT keyMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT systemMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT systemLoopMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void positionChanged(const WINDOWPOS& pos);

    Win32Platform& platform_;
    WindowEvents& events_;
    WindowOptions options_;
    HWND hwnd_ = nullptr;
    DWORD style_ = 0;
    DWORD exStyle_ = 0;
    FrameExtents frame_;
    Point position_;
    bool visible_ = false;
    bool topmost_ = false;
    bool tracking_ = false;  // TrackMouseEvent asked for the leave notice
    int dpi_ = 96;           // of the monitor the window stands on
    int buttonsDown_ = 0;
    std::unique_ptr<Win32Canvas> canvas_;
};

// The clock and the locale, drives, power, files and sound, as Windows gives them. A drive's
// late answer is posted to the application window, whose loop hands it on.
class Win32Services final : public Clock, public Drives, public Power, public Files, public Sound {
public:
    explicit Win32Services(HWND answerWindow);
    Win32Services(const Win32Services&) = delete;
    Win32Services& operator=(const Win32Services&) = delete;

    LocalTime localTime() override;
    Regional regional() override { return regional_; }
    // On WM_SETTINGCHANGE: true when the user's regional settings are others now.
    bool readRegionalSettingsAgain();

    std::vector<Drive> drives() override;
    std::string currentDirectory() override;
    char driveOfDirectory(const std::string& directory) override;
    std::optional<DriveSpace> requestDriveSpace(int drive, AnswerWait wait) override;
    void deliverDriveAnswers(AppEvents* events);

    void requestPower(PowerRequest request) override;

    std::string executableDirectory() override;
    std::string userSettingsDirectory() override;
    std::unique_ptr<InstanceLock> lockSettingsFile(const std::string& path) override;
    std::optional<std::string> readFile(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    bool replaceFile(const std::string& path, std::string_view content) override;
    bool directoryWritable(const std::string& directory) override;

    void beep() override;

private:
    Regional regional_;
    std::unique_ptr<DriveSpaceWorker> driveWorker_;
};

class Win32Platform final : public Platform {
public:
    Win32Platform();
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    Services services() override { return {*services_, *services_, *services_, *services_, *services_}; }
    std::unique_ptr<Window> createWindow(const WindowOptions& options, WindowEvents& events) override;
    Size screenSize() override;
    std::vector<Rect> monitors() override;
    Rect workArea() override;
    int dpi() override { return dpi_; }
    void setAppEvents(AppEvents* events) override { appEvents_ = events; }
    void setApplicationTitle(const std::string& title) override;
    bool hideOwnWindow(std::string_view title) override;

    std::int64_t monotonicMs() override;
    void waitForEvents(std::int64_t deadlineMs) override;
    // From Windows 8 on, whose precise system time the clock's timers can keep to; nullopt
    // before it, where they keep their own phase.
    std::optional<std::int64_t> wallClockOffsetMs() override;

    void reportUnattended(const std::string& text) override;

    int textWidth(std::string_view utf8, const FontSpec& font) override;
    int lineHeight(const FontSpec& font) override;

    // Shared with windows and canvases.
    HINSTANCE instance() const { return instance_; }
    HWND applicationWindow() const { return appWindow_; }
    HFONT font(const FontSpec& spec);
    // Away from 96 DPI, the step from each character to the next: the 96-DPI advances,
    // scaled, so a text grows exactly as its box does. Empty at 96 DPI.
    std::vector<INT> characterSteps(const std::wstring& text, const FontSpec& spec);
    AppEvents* appEvents() const { return appEvents_; }
    void windowCreated(Win32Window* window) { windows_.push_back(window); }
    const std::vector<Win32Window*>& windows() const { return windows_; }
    AccessibilityExport* exportAccessibility(AccessibleRoot& root) override;
    // Screen readers' requests for a window's object; null before the program offered its tree.
    Win32Accessibility* accessibility() const { return accessibility_.get(); }
    void windowDestroyed(Win32Window* window);
    void windowShown(Win32Window* window);
    void windowHidden(Win32Window* window, bool wasActive);
    Win32Window* grab() const { return grab_; }
    bool anyTopmostShown() const;
    void appActivation(bool active);
    LRESULT applicationMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void reactivate();

    HINSTANCE instance_ = nullptr;
    HWND appWindow_ = nullptr;
    HDC measureDc_ = nullptr;
    AppEvents* appEvents_ = nullptr;
    int dpi_ = 96;
    std::vector<Win32Window*> windows_;
    std::map<std::tuple<std::string, int, bool, int>, HFONT> fonts_;
    Win32Window* grab_ = nullptr;
    bool appActive_ = false;
    bool reactivatePending_ = false;
    bool sessionEnded_ = false;
    // Closed first: no worker thread posts to the window after it is gone.
    std::unique_ptr<Win32Services> services_;
    std::unique_ptr<Win32Accessibility> accessibility_;
};

// A drive's space from GetDiskFreeSpaceExW; safe on any thread.
DriveSpace QueryDriveSpace(int drive);

// Posted to the application window by a worker thread when a late space answer is ready.
constexpr UINT kDriveAnswerMessage = WM_APP + 1;

// What the process's shutdown request comes down to; the test build links a probe instead.
BOOL CallExitWindows(UINT flags, DWORD reason);

// The user's regional settings from GetLocaleInfoW, in the framework's pattern language.
Regional ReadRegionalSettings();

}  // namespace vatro::platform::win32
