// Top-level windows: what the framework asks of a backend and what it hears back.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/accessible.h"
#include "platform/canvas.h"
#include "platform/geometry.h"

namespace vatro::platform {

enum class WindowKind {
    Borderless,   // no frame at all: the bar
    ToolWindow,   // narrow title bar, fixed size
    Dialog,       // single-line frame, normal title bar, fixed size
    Popup,        // menus, drop-down lists, hints: no frame, above everything, no focus
};

struct WindowOptions {
    WindowKind kind = WindowKind::Dialog;
    std::string title;
    Size clientSize;
    bool closeBox = true;       // the title bar offers a close button
    bool minimizeBox = false;
    bool maximizeBox = false;
    // Popup menus and drop-down lists: while shown, a press anywhere outside the popup
    // closes it (closeRequested) and is not delivered elsewhere.
    bool grabPointer = false;
};

// Space the frame adds around the client area; outer = client grown by these.
struct FrameExtents {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Whether a window is shown modally: the window system marks a modal dialog as such.
enum class Modality { Modeless, Modal };

enum class MouseButton { Left, Right };

// The keys the framework acts on; a backend maps its own key codes to these and drops the
// rest. Every backend maps all of them:
//   Up, Down, Left, Right   the arrow keys (the keypad's too)
//   Enter                   Return and the keypad's Enter
//   Escape, Space           those keys (Space also from the keypad where it has one)
//   Tab                     Tab without Shift
//   ShiftTab                Tab with Shift held (X11 also reports it as ISO_Left_Tab)
//   ContextMenu             the Menu key, and Shift+F10
//   DropDown                F4, Alt+Down and Alt+Up: open (or close) a drop-down list
// Other keys pressed with Control or Alt held are not these keys and are dropped.
enum class Key { Up, Down, Left, Right, Enter, Escape, Space, Tab, ShiftTab, ContextMenu, DropDown };

// Implemented by the framework for each of its windows; a backend calls these from its
// event loop only, never from another thread. Timestamps are the platform's monotonic
// milliseconds, so the framework can tell double clicks apart.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void paint(Canvas& canvas, const Rect& damaged) = 0;
    virtual void mouseDown(Point client, MouseButton button, std::int64_t timeMs) = 0;
    virtual void mouseUp(Point client, MouseButton button) = 0;
    virtual void mouseMove(Point client) = 0;
    virtual void mouseLeave() = 0;
    virtual void key(Key key) = 0;
    // The close box, or for a popup a press outside it.
    virtual void closeRequested() = 0;
    // The window system moved the window (a drag by its title bar or surface).
    virtual void moved(Point outerTopLeft) = 0;
    // The window now stands on a display of another density (a monitor of another DPI);
    // the system suggests this outer rectangle for it there. The framework lays the window
    // out anew for `dpi` and puts it there.
    virtual void dpiChanged(int dpi, const Rect& suggestedOuter) {
        (void)dpi;
        (void)suggestedOuter;
    }
    // Whether something on the window takes keys now (a windowed control that can have the
    // focus, a default or cancel button on show). A window system that gives the keyboard only to a
    // window that asks for it (a Wayland layer surface) is asked only while this holds.
    virtual bool wantsKeys() { return true; }
    // What a screen reader finds in the window (its form, menu or list); null for nothing. A
    // system that asks each window for its accessible object (Windows) starts from here.
    virtual Accessible* accessible() { return nullptr; }
};

class Window {
public:
    virtual ~Window() = default;

    virtual void setPosition(Point outerTopLeft) = 0;
    virtual Point position() const = 0;
    // Centres the whole window, its frame included, on a screen of this size, neither edge
    // before 0. A backend whose window system tells the frame's size only once the window is
    // on screen has the window system centre it as it maps the window.
    virtual void centreOnScreen(Size screen) { centreWithFrame(screen, frame()); }
    virtual void setClientSize(Size size) = 0;
    virtual Size clientSize() const = 0;
    virtual FrameExtents frame() const = 0;

    virtual void setTitle(const std::string& title) = 0;
    virtual void setTopmost(bool topmost) = 0;
    // Given before show(). Dialogs belong to the program as a whole (its group leader on
    // X11), and a modal one is marked so, so a window manager keeps it above the program's
    // other windows.
    virtual void setModality(Modality modality) = 0;
    // In front of the program's other windows with the keyboard focus, restored first when
    // the window manager minimised or hid it. Shown windows take the focus by themselves.
    virtual void bringToFront() = 0;
    // Shown windows stand in front of other windows of the program when first shown.
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;

    // The client area needs painting; the backend calls paint() later, once per batch.
    virtual void invalidate(const Rect& client) = 0;
    // A left press at this client point on the window's own surface: let the user drag
    // the whole window, as a press on a title bar would. Called from mouseDown, while the
    // button is held; the release then belongs to the move and never reaches mouseUp. The
    // one way the program moves a window by its surface: Windows runs its own move loop, an
    // X11 window manager its move (or the backend follows the pointer itself), a Wayland
    // compositor its move (or the backend sets a layer surface's margins).
    virtual void beginMove(Point client) = 0;
    // A window that takes no input while another is modal; backends whose window system can
    // disable a window natively do so.
    virtual void setInputEnabled(bool enabled) { (void)enabled; }

protected:
    // Centres the window as centreOnScreen does, counting `f` as its frame.
    void centreWithFrame(Size screen, FrameExtents f) {
        const Size c = clientSize();
        setPosition({std::max(0, (screen.width - (c.width + f.left + f.right)) / 2),
                     std::max(0, (screen.height - (c.height + f.top + f.bottom)) / 2)});
    }
};

}  // namespace vatro::platform
