// The platform object: the hidden application window that owns every form, the screen, the
// search for the program's own windows, fonts and text metrics.
#include <cstdio>

#include "platform/win32/accessibility.h"
#include "platform/win32/utf.h"
#include "platform/win32/win32_internal.h"
#include "platform/win32/win32_platform.h"

#include <stdexcept>

namespace vatro::platform::win32 {
namespace {

constexpr wchar_t kApplicationClass[] = L"VatroApplication";

LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* platform = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (platform) return platform->applicationMessage(message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

struct OwnWindowSearch {
    DWORD process;
    std::wstring title;
    bool found = false;
};

BOOL CALLBACK HideIfOwnWindow(HWND hwnd, LPARAM arg) {
    auto& s = *reinterpret_cast<OwnWindowSearch*>(arg);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    if (process != s.process) return TRUE;
    int length = GetWindowTextLengthW(hwnd);
    if (length != static_cast<int>(s.title.size())) return TRUE;
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    if (text != s.title) return TRUE;
    ShowWindow(hwnd, SW_HIDE);
    s.found = true;
    return FALSE;
}

}  // namespace

AccessibilityExport* Win32Platform::exportAccessibility(AccessibleRoot& root) {
    if (!accessibility_) accessibility_ = std::make_unique<Win32Accessibility>(*this);
    accessibility_->start(root);
    return accessibility_.get();
}

Win32Platform::Win32Platform() : instance_(GetModuleHandleW(nullptr)) {
    // An empty card reader or floppy drive answers a space query with an error, not with the
    // system's "no disk" box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    if (!RegisterWindowClass(instance_, kApplicationClass, ApplicationProc))
        throw std::runtime_error("Vatro: cannot register the window class");

    // A real top-level window, never shown: it hears the session's end, setting changes and
    // the program's activation, and owning the forms keeps them off the taskbar.
    appWindow_ = CreateWindowExW(0, kApplicationClass, L"", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                                 nullptr, nullptr, instance_, nullptr);
    if (!appWindow_) throw std::runtime_error("Vatro: cannot create the application window");
    SetWindowLongPtrW(appWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

    measureDc_ = CreateCompatibleDC(nullptr);
    // The system's density, which every window has until Windows says it stands on a
    // monitor of another (the manifest declares the program per-monitor aware).
    if (HDC screen = GetDC(nullptr)) {
        dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        if (dpi_ <= 0) dpi_ = 96;
    }
    services_ = std::make_unique<Win32Services>(appWindow_);
}

Win32Platform::~Win32Platform() {
    // The services first: once they are closed no drive worker posts to the window.
    services_.reset();
    for (auto& [key, font] : fonts_) DeleteObject(font);
    if (measureDc_) DeleteDC(measureDc_);
    if (appWindow_) {
        SetWindowLongPtrW(appWindow_, GWLP_USERDATA, 0);
        DestroyWindow(appWindow_);
    }
    UnregisterClassW(kApplicationClass, instance_);
}

std::unique_ptr<Window> Win32Platform::createWindow(const WindowOptions& options, WindowEvents& events) {
    return std::make_unique<Win32Window>(*this, options, events);
}

Size Win32Platform::screenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM arg) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return TRUE;
    auto& list = *reinterpret_cast<std::vector<Rect>*>(arg);
    const RECT& r = info.rcMonitor;
    Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    // The primary monitor first, as the interface promises.
    if (info.dwFlags & MONITORINFOF_PRIMARY) list.insert(list.begin(), rect);
    else list.push_back(rect);
    return TRUE;
}

}  // namespace

Rect Win32Platform::workArea() {
    // The primary monitor less the taskbar and the desktop's toolbars.
    RECT r{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return {0, 0, screenSize().width, screenSize().height};
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::vector<Rect> Win32Platform::monitors() {
    // Windows' own coordinates already put the primary monitor's corner at 0, 0.
    std::vector<Rect> list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    if (list.empty()) list.push_back({0, 0, screenSize().width, screenSize().height});
    return list;
}

void Win32Platform::setApplicationTitle(const std::string& title) { SetWindowTextW(appWindow_, Widen(title).c_str()); }

bool Win32Platform::hideOwnWindow(std::string_view title) {
    OwnWindowSearch search{GetCurrentProcessId(), Widen(title)};
    EnumWindows(HideIfOwnWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HFONT Win32Platform::font(const FontSpec& spec) {
    auto key = std::make_tuple(spec.face, spec.height, spec.bold, spec.dpi);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    // A negative height is the character height, as the framework's font heights are.
    HFONT font = CreateFontW(-MulDiv(spec.height, spec.dpi, 96), 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, Widen(spec.face).c_str());
    if (!font) font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    fonts_[key] = font;
    return font;
}

std::vector<INT> Win32Platform::characterSteps(const std::wstring& text, const FontSpec& spec) {
    std::vector<INT> steps;
    if (spec.dpi == 96 || text.empty()) return steps;
    SelectObject(measureDc_, font(spec.designed()));
    std::vector<INT> ends(text.size());
    SIZE size{};
    if (!GetTextExtentExPointW(measureDc_, text.c_str(), static_cast<int>(text.size()), 0, nullptr, ends.data(), &size))
        return steps;
    int before = 0;
    for (INT end : ends) {
        const int scaled = MulDiv(end, spec.dpi, 96);
        steps.push_back(scaled - before);
        before = scaled;
    }
    return steps;
}

int Win32Platform::textWidth(std::string_view utf8, const FontSpec& font) {
    std::wstring text = Widen(utf8);
    if (std::vector<INT> steps = characterSteps(text, font); !steps.empty()) {
        int width = 0;
        for (INT step : steps) width += step;
        return width;
    }
    SelectObject(measureDc_, this->font(font));
    SIZE size{};
    GetTextExtentPoint32W(measureDc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

int Win32Platform::lineHeight(const FontSpec& font) {
    SelectObject(measureDc_, this->font(font));
    TEXTMETRICW metrics{};
    GetTextMetricsW(measureDc_, &metrics);
    return metrics.tmHeight;
}

void Win32Platform::windowDestroyed(Win32Window* window) {
    std::erase(windows_, window);
    if (grab_ == window) grab_ = nullptr;
}

void Win32Platform::windowShown(Win32Window* window) {
    if (window->grabs()) grab_ = window;
}

void Win32Platform::windowHidden(Win32Window* window, bool wasActive) {
    if (grab_ == window) grab_ = nullptr;
    // A modal dialog hides while the other windows are still disabled, so Windows would give
    // the activation to another program; it comes back once a window of ours takes input.
    if (wasActive) reactivatePending_ = true;
}

void Win32Platform::reactivate() {
    if (!reactivatePending_) return;
    reactivatePending_ = false;
    HWND foreground = GetForegroundWindow();
    for (Win32Window* w : windows_)
        if (w->hwnd() == foreground) return;
    // The newest enabled window that is shown, as a stack of dialogs would give it back.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        Win32Window* w = *it;
        if (w->visible() && !w->popup() && IsWindowEnabled(w->hwnd())) {
            SetForegroundWindow(w->hwnd());
            return;
        }
    }
}

bool Win32Platform::anyTopmostShown() const {
    for (Win32Window* w : windows_)
        if (w->visible() && w->topmost() && !w->popup()) return true;
    return false;
}

void Win32Platform::appActivation(bool active) {
    if (active == appActive_) return;
    appActive_ = active;
    if (!active) {
        // A press in another program is a press outside the open menu or list.
        if (grab_) grab_->events().closeRequested();
        return;
    }
    if (appEvents_) appEvents_->activated();
}

LRESULT Win32Platform::applicationMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATEAPP:
            appActivation(wParam != FALSE);
            return 0;
        case WM_SETTINGCHANGE: {
            // A taskbar moved or resized: the corners are those of the work area.
            if (wParam == SPI_SETWORKAREA && appEvents_) appEvents_->screenChanged();
            auto* area = reinterpret_cast<const wchar_t*>(lParam);
            if (!area || std::wstring_view(area) == L"intl") {
                if (services_->readRegionalSettingsAgain() && appEvents_) appEvents_->regionalSettingsChanged();
            }
            return 0;
        }
        case kDriveAnswerMessage:
            services_->deliverDriveAnswers(appEvents_);
            return 0;
        case WM_DISPLAYCHANGE:
            if (appEvents_) appEvents_->screenChanged();
            break;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // Windows ends the process once this returns: the settings are written before.
            if (wParam && !sessionEnded_ && appEvents_) {
                sessionEnded_ = true;
                appEvents_->sessionEndsNow();
            }
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xfff0) == SC_RESTORE && appEvents_) appEvents_->restored();
            break;
        case WM_CLOSE:
            // Only the system could ask this window to close; the program ends through its bar.
            return 0;
        default:
            break;
    }
    return DefWindowProcW(appWindow_, message, wParam, lParam);
}

}  // namespace vatro::platform::win32

namespace vatro::platform {
std::unique_ptr<Platform> CreateWin32Platform() { return std::make_unique<win32::Win32Platform>(); }

void ConnectStandardStreams() {
    // Redirected streams (a pipe, a file) are inherited and used as they are.
    auto usable = [](DWORD which) {
        HANDLE handle = GetStdHandle(which);
        return handle != nullptr && handle != INVALID_HANDLE_VALUE;
    };
    if (usable(STD_OUTPUT_HANDLE) || usable(STD_ERROR_HANDLE)) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}
}  // namespace vatro::platform
