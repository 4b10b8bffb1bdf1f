// Top-level windows of the four kinds, owned by the application window: styles and frames,
// position, showing, stay-on-top, painting from the canvas, and the input they receive.
#include <windowsx.h>

#include "platform/win32/accessibility.h"
#include "platform/win32/utf.h"
#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"VatroForm";
constexpr wchar_t kShadowClass[] = L"VatroPopup";
constexpr UINT_PTR kModalLoopTimer = 1;
// While Windows runs a loop of its own, the framework's timers are run this often.
constexpr UINT kModalLoopTickMs = 20;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (window && window->hwnd()) return window->handle(message, wParam, lParam);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// Windows 10's functions of per-monitor density, looked up once: on older systems every
// window has the system's density, and Vatro.exe still imports only what every system has.
struct DensityApi {
    UINT(WINAPI* dpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* adjustForDpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
};

const DensityApi& LoadedDensityApi() {
    static const DensityApi api = [] {
        DensityApi a;
        if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
            a.dpiForWindow = reinterpret_cast<decltype(a.dpiForWindow)>(
                reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
            a.adjustForDpi = reinterpret_cast<decltype(a.adjustForDpi)>(
                reinterpret_cast<void*>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
        }
        return a;
    }();
    return api;
}

Point ClientPoint(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

std::optional<Key> KeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_UP: return Key::Up;
        case VK_DOWN: return Key::Down;
        case VK_LEFT: return Key::Left;
        case VK_RIGHT: return Key::Right;
        case VK_RETURN: return Key::Enter;
        case VK_ESCAPE: return Key::Escape;
        case VK_SPACE: return Key::Space;
        case VK_TAB: return GetKeyState(VK_SHIFT) < 0 ? Key::ShiftTab : Key::Tab;
        case VK_F4: return Key::DropDown;
        default: return std::nullopt;
    }
}

// The keys of ours that come as system keys: the arrows with Alt held. (The Menu key and
// Shift+F10 reach the window as WM_CONTEXTMENU.)
std::optional<Key> SystemKeyOf(WPARAM virtualKey) {
    if ((virtualKey == VK_DOWN || virtualKey == VK_UP) && GetKeyState(VK_MENU) < 0) return Key::DropDown;
    return std::nullopt;
}

}  // namespace

Win32Window::Win32Window(Win32Platform& platform, const WindowOptions& options, WindowEvents& events)
    : platform_(platform), events_(events), options_(options) {
    switch (options.kind) {
        case WindowKind::Borderless:
            style_ = WS_POPUP;
            break;
        case WindowKind::ToolWindow:
        case WindowKind::Dialog:
            // A single-line frame with a title bar; the minimise and maximise boxes come only
            // with the system menu, as Windows draws them.
            style_ = WS_POPUP | WS_CAPTION;
            if (options.closeBox) {
                style_ |= WS_SYSMENU;
                if (options.minimizeBox) style_ |= WS_MINIMIZEBOX;
                if (options.maximizeBox) style_ |= WS_MAXIMIZEBOX;
            }
            if (options.kind == WindowKind::ToolWindow) exStyle_ = WS_EX_TOOLWINDOW;
            else exStyle_ = WS_EX_DLGMODALFRAME;
            break;
        case WindowKind::Popup:
            style_ = WS_POPUP;
            exStyle_ = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
            topmost_ = true;
            break;
    }
    const wchar_t* cls = popup() ? kShadowClass : kWindowClass;
    RegisterWindowClass(platform.instance(), cls, WindowProc);

    RECT outer{0, 0, options.clientSize.width, options.clientSize.height};
    AdjustWindowRectEx(&outer, style_, FALSE, exStyle_);
    frame_ = {-outer.left, -outer.top, outer.right - options.clientSize.width, outer.bottom - options.clientSize.height};
    hwnd_ = CreateWindowExW(exStyle_, cls, Widen(options.title).c_str(), style_, 0, 0, outer.right - outer.left,
                            outer.bottom - outer.top, platform.applicationWindow(), nullptr, platform.instance(), this);
    platform_.windowCreated(this);
    dpi_ = platform.dpi();
    measureFrame(dpi_);
}

void Win32Window::measureFrame(int dpi) {
    if (LoadedDensityApi().adjustForDpi && dpi != platform_.dpi()) {
        RECT outer{0, 0, 100, 100};
        LoadedDensityApi().adjustForDpi(&outer, style_, FALSE, exStyle_, static_cast<UINT>(dpi));
        frame_ = {-outer.left, -outer.top, outer.right - 100, outer.bottom - 100};
        return;
    }
    // The frame Windows really drew, which a theme may make wider than the classic one.
    RECT window{}, client{};
    GetWindowRect(hwnd_, &window);
    GetClientRect(hwnd_, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    frame_ = {origin.x - window.left, origin.y - window.top, window.right - origin.x - client.right,
              window.bottom - origin.y - client.bottom};
}

void Win32Window::densityChanged(int dpi, const Rect& suggestedOuter) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    measureFrame(dpi);
    canvas_.reset();
    events_.dpiChanged(dpi, suggestedOuter);
}

Win32Window::~Win32Window() {
    platform_.windowDestroyed(this);
    HWND hwnd = hwnd_;
    hwnd_ = nullptr;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    DestroyWindow(hwnd);
}

void Win32Window::place(UINT flags) {
    SetWindowPos(hwnd_, nullptr, position_.x, position_.y, options_.clientSize.width + frame_.left + frame_.right,
                 options_.clientSize.height + frame_.top + frame_.bottom, flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::setPosition(Point outerTopLeft) {
    position_ = outerTopLeft;
    place(SWP_NOSIZE);
}

void Win32Window::setClientSize(Size size) {
    if (size == options_.clientSize) return;
    options_.clientSize = size;
    canvas_.reset();
    place(SWP_NOMOVE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void Win32Window::setTitle(const std::string& title) {
    options_.title = title;
    SetWindowTextW(hwnd_, Widen(title).c_str());
}

void Win32Window::setTopmost(bool topmost) {
    topmost_ = topmost || popup();
    SetWindowPos(hwnd_, topmost_ ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Window::show() {
    if (visible_) return;
    visible_ = true;
    platform_.windowShown(this);
    place(0);
    // A window first shown on a monitor of another density than the system's is laid out
    // for that one; later moves come as WM_DPICHANGED.
    if (LoadedDensityApi().dpiForWindow && !popup()) {
        Rect outer{position_.x, position_.y, options_.clientSize.width + frame_.left + frame_.right,
                   options_.clientSize.height + frame_.top + frame_.bottom};
        densityChanged(static_cast<int>(LoadedDensityApi().dpiForWindow(hwnd_)), outer);
    }
    if (popup()) {
        SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return;
    }
    // A dialog stands above a stay-on-top bar while it is shown.
    if (!topmost_ && framed() && platform_.anyTopmostShown())
        SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

void Win32Window::bringToFront() {
    if (!visible_) return;
    if (IsIconic(hwnd_)) ShowWindow(hwnd_, SW_RESTORE);
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (!popup()) SetForegroundWindow(hwnd_);
}

void Win32Window::hide() {
    if (!visible_) return;
    visible_ = false;
    bool wasActive = GetActiveWindow() == hwnd_;
    if (GetCapture() == hwnd_) ReleaseCapture();
    buttonsDown_ = 0;
    ShowWindow(hwnd_, SW_HIDE);
    if (!topmost_ && framed())
        SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    platform_.windowHidden(this, wasActive);
}

void Win32Window::invalidate(const Rect& client) {
    RECT r{client.x, client.y, client.right(), client.bottom()};
    InvalidateRect(hwnd_, &r, FALSE);
}

void Win32Window::beginMove(Point) {
    // Windows' own move loop, as a press on a title bar starts it; it returns at the release.
    ReleaseCapture();
    buttonsDown_ = 0;
    SendMessageW(hwnd_, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void Win32Window::setInputEnabled(bool enabled) {
    if (popup()) return;
    EnableWindow(hwnd_, enabled ? TRUE : FALSE);
}

void Win32Window::paint() {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd_, &ps);
    if (!canvas_ || canvas_->size() != options_.clientSize) canvas_ = std::make_unique<Win32Canvas>(platform_, options_.clientSize);
    Rect damaged{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top};
    damaged = damaged.intersected({0, 0, options_.clientSize.width, options_.clientSize.height});
    if (!damaged.empty()) {
        canvas_->setClip(damaged);
        events_.paint(*canvas_, damaged);
        GdiFlush();
        BitBlt(dc, damaged.x, damaged.y, damaged.width, damaged.height, canvas_->dc(), damaged.x, damaged.y, SRCCOPY);
    }
    EndPaint(hwnd_, &ps);
}

bool Win32Window::pressElsewhereClosesPopup() {
    Win32Window* grab = platform_.grab();
    if (!grab || grab == this) return false;
    grab->events().closeRequested();
    return true;
}

void Win32Window::mouse(UINT message, Point client) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK: {
            if (pressElsewhereClosesPopup()) return;
            bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
            if (grabs() && !Rect{0, 0, options_.clientSize.width, options_.clientSize.height}.contains(client)) {
                events_.closeRequested();
                return;
            }
            // The release belongs to the window that saw the press, even when a popup opens
            // between.
            if (buttonsDown_++ == 0) SetCapture(hwnd_);
            events_.mouseDown(client, left ? MouseButton::Left : MouseButton::Right, platform_.monotonicMs());
            return;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            if (buttonsDown_ > 0 && --buttonsDown_ == 0 && GetCapture() == hwnd_) ReleaseCapture();
            events_.mouseUp(client, message == WM_LBUTTONUP ? MouseButton::Left : MouseButton::Right);
            return;
        case WM_MOUSEMOVE:
            if (!tracking_) {
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
                tracking_ = TrackMouseEvent(&track) != FALSE;
            }
            events_.mouseMove(client);
            return;
        default:
            return;
    }
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MOUSEMOVE:
            mouse(message, ClientPoint(lParam));
            return 0;
        case WM_MOUSELEAVE:
        case WM_CAPTURECHANGED:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            return pointerMessage(message, wParam, lParam);
        case WM_CONTEXTMENU:
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return keyMessage(message, wParam, lParam);
        case WM_GETOBJECT:
        case WM_CLOSE:
        case WM_MOUSEACTIVATE:
        case WM_ACTIVATEAPP:
        case WM_WINDOWPOSCHANGED:
        case WM_DPICHANGED:
            return systemMessage(message, wParam, lParam);
        case WM_ENTERSIZEMOVE:
        case WM_ENTERMENULOOP:
        case WM_EXITSIZEMOVE:
        case WM_EXITMENULOOP:
        case WM_TIMER:
            return systemLoopMessage(message, wParam, lParam);
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

LRESULT Win32Window::pointerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSELEAVE:
            tracking_ = false;
            events_.mouseLeave();
            return 0;
        case WM_CAPTURECHANGED:
            buttonsDown_ = 0;
            return 0;
        default:
            // A press on a title bar, while a popup holds the pointer, only closes the popup.
            if (pressElsewhereClosesPopup()) return 0;
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

LRESULT Win32Window::keyMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    std::optional<Key> key;
    switch (message) {
        case WM_CONTEXTMENU:
            // Shift+F10 and the Menu key come as a context menu at -1, -1; the framework opens
            // the window's own menu for them.
            if (GET_X_LPARAM(lParam) == -1 && GET_Y_LPARAM(lParam) == -1) key = Key::ContextMenu;
            // Only a title bar's system menu, never one on the bar's surface.
            else if (options_.kind == WindowKind::Borderless) return 0;
            break;
        case WM_KEYDOWN:
            // With Alt a key comes as WM_SYSKEYDOWN; with Control it is not one of ours.
            if (GetKeyState(VK_CONTROL) >= 0) key = KeyOf(wParam);
            break;
        default:
            // Alt+F4 and the rest of the system keys go on to Windows.
            if (GetKeyState(VK_CONTROL) >= 0) key = SystemKeyOf(wParam);
            break;
    }
    if (!key) return DefWindowProcW(hwnd_, message, wParam, lParam);
    events_.key(*key);
    return 0;
}

LRESULT Win32Window::systemMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETOBJECT:
            if (Win32Accessibility* a11y = platform_.accessibility())
                if (Accessible* node = events_.accessible())
                    if (LRESULT object = a11y->object(hwnd_, *node, wParam, lParam)) return object;
            break;
        case WM_CLOSE:
            // The close box, Alt+F4 or the system menu. The framework decides (a dialog without
            // a close box answers as its cancel button does, the bar ignores them); no window
            // is ever destroyed by them.
            if (!popup()) events_.closeRequested();
            return 0;
        case WM_MOUSEACTIVATE:
            if (popup()) return MA_NOACTIVATE;
            break;
        case WM_ACTIVATEAPP:
            platform_.appActivation(wParam != FALSE);
            return 0;
        case WM_WINDOWPOSCHANGED:
            positionChanged(*reinterpret_cast<const WINDOWPOS*>(lParam));
            return 0;
        case WM_DPICHANGED: {
            const RECT* r = reinterpret_cast<const RECT*>(lParam);
            densityChanged(HIWORD(wParam), {r->left, r->top, r->right - r->left, r->bottom - r->top});
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Win32Window::positionChanged(const WINDOWPOS& pos) {
    if ((pos.flags & SWP_NOMOVE) || Point{pos.x, pos.y} == position_) return;
    position_ = {pos.x, pos.y};
    events_.moved(position_);
}

// Windows' own loops of a drag by the title bar or the surface, and of a menu, do not return
// to the program's loop: its timers are run from a timer of the window's own meanwhile.
LRESULT Win32Window::systemLoopMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ENTERSIZEMOVE:
        case WM_ENTERMENULOOP:
            SetTimer(hwnd_, kModalLoopTimer, kModalLoopTickMs, nullptr);
            break;
        case WM_EXITSIZEMOVE:
        case WM_EXITMENULOOP:
            KillTimer(hwnd_, kModalLoopTimer);
            break;
        default:
            if (wParam != kModalLoopTimer) break;
            if (platform_.appEvents()) platform_.appEvents()->runDueTimers();
            return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace vatro::platform::win32
