// Private to the X11 backend: the platform object, its windows and their canvases.
// Only files of this folder include it, so Xlib's types stay out of the framework.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/Xft/Xft.h>
#include <X11/extensions/Xrender.h>
#include <X11/Xlib-xcb.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/linux/batch_notices.h"
#include "platform/linux/desktop_platform.h"
#include "platform/linux/event_loop.h"
#include "platform/linux/event_times.h"
#include "platform/linux/font_preparation.h"
#include "platform/platform.h"

namespace vatro::platform::x11 {

enum class AtomId {
    WmProtocols,
    WmDeleteWindow,
    WmClientLeader,
    WmState,
    Utf8String,
    NetWmName,
    NetWmIconName,
    NetWmPid,
    NetWmState,
    NetWmStateAbove,
    NetWmStateSkipTaskbar,
    NetWmStateSkipPager,
    NetWmStateHidden,
    NetWmWindowType,
    NetWmWindowTypeNormal,
    NetWmWindowTypeUtility,
    NetWmWindowTypeDialog,
    NetWmWindowTypePopupMenu,
    NetWmWindowTypeTooltip,
    NetFrameExtents,
    NetRequestFrameExtents,
    NetWmMoveresize,
    NetSupported,
    NetSupportingWmCheck,
    MotifWmHints,
    WmTakeFocus,
    NetWmStateModal,
    NetActiveWindow,
    NetWorkarea,
    NetCurrentDesktop,
    NetWmUserTime,
    NetWmStateShaded,
    NetWmWindowTypeToolbar,
    NetWmStateFullscreen,
    NetWmStateMaximizedHorz,
    NetWmStateMaximizedVert,
    Count
};

class X11Platform;

// One off-screen pixmap per window; everything is drawn there and copied to the window.
class X11Canvas final : public Canvas {
public:
    // owner: the window the canvas paints, whose pictures the server keeps while it shows.
    X11Canvas(X11Platform& platform, Size size, ::Window owner);
    ~X11Canvas() override;
    X11Canvas(const X11Canvas&) = delete;
    X11Canvas& operator=(const X11Canvas&) = delete;

    void setClip(const Rect& clip) override;
    Rect clip() const override { return clip_; }
    void fill(const Rect& area, Rgb color) override;
    void line(Point from, Point to, Rgb color) override;
    void text(Point at, std::string_view utf8, const FontSpec& font, Rgb color) override;
    void image(const Rect& dest, const Image& picture) override;

    Pixmap pixmap() const { return pixmap_; }
    Size size() const { return size_; }

private:
    X11Platform& platform_;
    Size size_;
    ::Window owner_;
    Rect clip_;
    bool clipSent_ = false;
    Pixmap pixmap_ = 0;
    GC gc_ = nullptr;
    XftDraw* draw_ = nullptr;
};

class X11Window final : public Window {
public:
    X11Window(X11Platform& platform, const WindowOptions& options, WindowEvents& events);
    ~X11Window() override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    void setPosition(Point outerTopLeft) override;
    Point position() const override { return position_; }
    void centreOnScreen(Size screen) override;
    void setClientSize(Size size) override;
    Size clientSize() const override { return options_.clientSize; }
    FrameExtents frame() const override;
    void setTitle(const std::string& title) override;
    void setTopmost(bool topmost) override;
    void setModality(Modality modality) override;
    void bringToFront() override;
    void show() override;
    void hide() override;
    bool visible() const override { return visible_; }
    void invalidate(const Rect& client) override;
    void beginMove(Point client) override;
    void setInputEnabled(bool enabled) override { inputEnabled_ = enabled; }

private:
    friend class X11Platform;

    void create();
    void createXWindow();
    void writeWmHints();
    // The delete and focus protocols, the Motif hints' buttons, the transient hint of a dialog.
    void writeDecorations();
    void requestFrameExtents();
    void writeSizeHints();
    void writeNetWmState();
    void sendNetWmState(bool add, Atom state);
    void readFrameExtents() const;
    // Asks for the keyboard focus: of the window manager where there is one, else directly.
    void activate();
    // The bar takes no keyboard focus from the window manager by itself (it is no window one
    // types into), only when the user presses on it or the desktop activates it.
    bool takesFocusOnItsOwn() const { return options_.kind != WindowKind::Borderless && !popup(); }
    long windowType() const;
    // A minimised window without a taskbar entry could never be found again (a dialog
    // minimised before the bar is on screen, or the bar itself), so it has one while minimised.
    void offerToTaskbar(bool offer);
    void clientMovedTo(Point clientRoot);
    void paintDamage();
    void copyToWindow(const Rect& area);
    bool popup() const { return options_.kind == WindowKind::Popup; }
    bool framed() const { return options_.kind == WindowKind::ToolWindow || options_.kind == WindowKind::Dialog; }

    X11Platform& platform_;
    WindowEvents& events_;
    WindowOptions options_;
    ::Window xid_ = 0;
    ::Window parent_ = 0;
    Point position_;           // outer top-left, in the framework's coordinates
    Point clientRoot_;         // client top-left as the window system last reported it
    mutable FrameExtents extents_;
    mutable bool extentsKnown_ = false;
    mutable bool waitedForExtents_ = false;
    bool visible_ = false;
    bool topmost_ = false;
    Modality modality_ = Modality::Modeless;
    bool aboveTopmost_ = false;   // shown while a stay-on-top window of ours was
    bool mapped_ = false;
    bool iconic_ = false;
    bool shaded_ = false;          // rolled up to its title bar by the window manager
    bool centreOnMap_ = false;     // the manager centres the frame it has yet to tell
    bool inputEnabled_ = true;
    bool pointerInside_ = false;
    std::vector<Rect> damage_;
    std::unique_ptr<X11Canvas> canvas_;
};

// Its sound is the X bell where the sound theme has none.
class X11Platform final : public linux_desktop::DesktopPlatform,
                          public Sound,
                          private linux_desktop::DisplayConnection {
public:
    explicit X11Platform(Display* display);
    ~X11Platform() override;
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

    std::unique_ptr<Window> createWindow(const WindowOptions& options, WindowEvents& events) override;
    Size screenSize() override;
    std::vector<Rect> monitors() override;
    Rect workArea() override;
    int dpi() override { return dpi_; }
    void setAppEvents(AppEvents* events) override { appEvents_ = events; }
    void setApplicationTitle(const std::string& title) override;
    bool hideOwnWindow(std::string_view title) override;

    void waitForEvents(std::int64_t deadlineMs) override;

    Services services() override { return {services_, services_, services_, services_, *this}; }
    // Sound
    void beep() override;

    int textWidth(std::string_view utf8, const FontSpec& font) override;
    int lineHeight(const FontSpec& font) override;

    // Shared with windows and canvases.
    bool alive() const { return !dead_; }
    void connectionLost() { dead_ = true; }
    Display* display() const { return display_; }
    ::Window root() const { return root_; }
    ::Window leader() const { return leader_; }
    Visual* visual() const { return visual_; }
    Colormap colormap() const { return colormap_; }
    int depth() const { return depth_; }
    Atom atom(AtomId id) const { return atoms_[static_cast<int>(id)]; }
    unsigned long pixel(Rgb color) const;
    XftFont* font(const FontSpec& spec);
    // Fontconfig is ready for this thread: nothing of Xft (fonts, drawables) runs before.
    void waitForFonts() { fontPreparation_.wait(); }
    // The font thread is done, so the fonts wait for nothing: a window paints first then.
    bool fontsReady() const { return fontPreparation_.ready(); }
    // The picture uploaded at that size, kept for as long as some window that drew it keeps
    // its canvas.
    Picture imagePicture(const Image& picture, Size dest, ::Window user);
    // The window no longer shows: the pictures only it drew leave the server.
    void releaseImagesOf(::Window user);
    // Where each character of a text starts, from the pen's start, and the text's width.
    struct PlacedChar {
        FcChar32 character;
        int x;
    };
    std::vector<PlacedChar> placeText(std::string_view utf8, const FontSpec& spec, int& width);
    Point origin() const { return origin_; }
    bool wmSupports(Atom feature);
    // The running window manager's own name (_NET_WM_NAME of its check window), empty
    // without one.
    std::string windowManagerName();
    bool windowManagerRunning();
    // None until the first window is painted.
    Cursor arrowCursor() const { return arrow_; }
    // A window of ours was just asked to map. The first time, the request goes out at once,
    // and the fonts' start follows it on its thread; the first paint waits for them.
    void showRequested();
    // A window of ours has painted; the first time, the cursor is loaded, which no window
    // needs before it shows something.
    void painted();
    // The program is about to take the keyboard focus: the window outside it that has the
    // focus now is remembered, so a dialog closing can give it back.
    void noteFocusTaken();
    // A window of ours that had the keyboard focus is going: the focus goes back to the
    // window outside the program that had it before, not to the bar.
    void returnFocus(X11Window& leaving);
    // The window manager handing the focus on to the bar as a consequence of input up to this
    // server time (the bar's first map, the click that closed a dialog) is declined.
    void declineFocusUpTo(Time time) { declineFocusUpTo_ = time; }
    void windowCreated(X11Window* window) { windows_[window->xid_] = window; }
    void windowDestroyed(X11Window* window);
    void windowHidden(X11Window* window);
    // Some window of the program other than a popup is on screen and stays on top.
    bool topmostWindowShown() const;
    void grabFor(X11Window* popup);
    void startMove(X11Window& window, Point client);
    bool waitForProperty(::Window window, Atom property, int timeoutMs);
    GC copyGc() const { return copyGc_; }
    // Sends what was asked of the server since the last flush; true when something went.
    bool flush();
    // The server time of the last input event, for requests the window manager weighs
    // against focus stealing; CurrentTime before the first.
    Time lastInputTime() const { return static_cast<Time>(times_.last()); }
    std::vector<long> cardinals(::Window window, Atom property, Atom type);
    void setTitleProperties(::Window window, const std::string& title);
    // WM_CLASS, WM_CLIENT_MACHINE, _NET_WM_PID and the client leader.
    void setIdentity(::Window window);

private:
    // The serial of the next request at the last flush: nothing was asked since while it
    // still is.
    unsigned long flushedRequest_ = 0;
    struct ImageKey {
        std::uint64_t contentHash;
        int width, height, destWidth, destHeight;
        auto tie() const { return std::tie(contentHash, width, height, destWidth, destHeight); }
        bool operator<(const ImageKey& o) const { return tie() < o.tie(); }
    };
    struct CachedImage {
        Pixmap pixmap;
        Picture picture;
        std::vector<::Window> users;
    };
    struct Move {
        ::Window window = 0;
        Point startRoot;
        Point startPosition;
    };

    // The event loop's hooks: damage is painted, then what Xlib has already queued is
    // dispatched; the socket is read only when poll finds it readable.
    bool connected() const override { return alive(); }
    bool dispatchQueued() override;
    std::optional<int> prepareWait() override;
    void finishWait(short revents) override;
    int ownWorkFd() const override { return fontPreparation_.readyFd(); }
    void ownWorkDone() override { fontPreparation_.wait(); }

    void dispatch(XEvent& event);
    // A change of the screen or of the desktop's work area; true when the event was one of
    // the root window's, which no window of ours handles.
    bool screenEvent(XEvent& event);
    void exposed(X11Window& window, const XExposeEvent& event);
    void keyPressed(X11Window& window, XKeyEvent& event);
    // The server's keyboard map changed; the event names no window of ours.
    void keyMapChanged(XMappingEvent& event);
    // The window manager's protocols: the close box, and the focus it offers.
    void clientMessage(X11Window& window, const XClientMessageEvent& event);
    void reparented(X11Window& window, const XReparentEvent& event);
    void windowMapped(X11Window& window);
    void focusIn(const XFocusChangeEvent& event);
    void focusOut(const XFocusChangeEvent& event);
    void propertyChanged(X11Window& window, const XPropertyEvent& event);
    // The manager minimised, restored, rolled up or offered to resize the window.
    void windowStateChanged(X11Window& window);
    void pointerEvent(X11Window& window, XEvent& event);
    void buttonPressed(X11Window& window, const XButtonEvent& event);
    // Motion, with the motion queued right behind it taken in one step.
    void pointerMoved(X11Window& window, XEvent& event);
    void deliverRelease(XEvent& event);
    // Moving a window by its surface (move.cpp). Our own move follows the pointer; true when
    // the motion was the move's.
    bool followMove(X11Window& window, Point root);
    // The left button's release ends either move; true when the window manager's move had
    // it, so the release reaches no window (ours still reaches the press's window).
    bool releaseEndsMove(const XButtonEvent& release);
    // The manager's move ended with a release it kept: the pointer came back, or moved, with
    // the button up. True when it had.
    bool wmMoveReleasedUnseen(X11Window& window, unsigned state, Point client);
    void finishWmMove(X11Window& window, Point client);
    // Has Xlib read what the server sent, or notes the connection lost when it has ended.
    void readConnection();
    // What the server sent, read into Xlib's queue; a connection that ends meanwhile is lost
    // without Xlib's return through its error path.
    void readSocket();
    // A ConfigureNotify of the frame a manager put one of our windows in; true when it was one.
    bool frameMoved(::Window frame);
    void paintDamaged();
    // The start's first batch of questions: every atom, and where RandR's events begin (none
    // without RandR); sent, then its answers taken once the work that needs none is done.
    void askForAtoms();
    void takeAtoms();
    // The second (screen.cpp): RandR's version and monitors, the window manager's check and
    // the work area, whose answers are taken where first needed.
    void askForPlacement();
    void askMonitors();
    // The answer to a question about the root window asked at the start and not yet taken,
    // as cardinals() gives it; nothing when there is none.
    std::optional<std::vector<long>> askedRootProperty(Atom property, Atom type);
    // A change of the property makes its asked answer worthless.
    void forgetAsked(Atom property);
    // RandR 1.5, which tells the monitors.
    bool randrOffersMonitors();
    // A screen change's new size, kept in Xlib's screen as libXrandr would keep it.
    void rootResized(const XEvent& event);
    void updateScreen();
    void updateWorkArea();
    // The window that has the keyboard: the managed window around the focus, ours or not.
    ::Window focusHolder();
    void keepAboveWhenCovered(X11Window& window);
    bool ownWindow(::Window xid) const;
    X11Window* find(::Window xid) const;
    std::int64_t eventTime(Time time) { return times_.unwrap(static_cast<std::uint32_t>(time)); }

    Display* display_;
    int screen_ = 0;
    ::Window root_ = 0;
    ::Window leader_ = 0;
    GC copyGc_ = nullptr;
    Visual* visual_ = nullptr;
    Colormap colormap_ = 0;
    int depth_ = 0;
    int redShift_ = 0, greenShift_ = 0, blueShift_ = 0;
    unsigned long redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
    Atom atoms_[static_cast<int>(AtomId::Count)] = {};
    xcb_intern_atom_cookie_t atomCookies_[static_cast<int>(AtomId::Count)] = {};
    std::string applicationTitle_;
    std::string hostName_;
    int randrEvent_ = -1;
    // The display's own connection, for the questions sent together.
    xcb_connection_t* xcb_ = nullptr;
    struct AskedProperty {
        unsigned sequence;
        Atom type;
    };
    std::map<Atom, AskedProperty> askedRoot_;
    std::optional<unsigned> askedRandrVersion_;
    std::optional<unsigned> askedMonitors_;
    bool randrMonitors_ = false;
    bool screenKnown_ = false;
    Size screenSize_;
    int dpi_ = 96;
    Point origin_;
    std::vector<Rect> monitors_;   // in window coordinates, the primary first
    bool workAreaKnown_ = false;
    Rect workArea_;
    Cursor arrow_ = 0;
    ::Window focusBefore_ = 0;     // outside the program, had the focus before we took it
    Time declineFocusUpTo_ = 0;
    std::int64_t declineFocusUntilMs_ = 0;
    static constexpr std::int64_t kFocusHandOnMs = 1000;

    std::map<::Window, X11Window*> windows_;
    bool firstMapDone_ = false;
    bool cursorLoaded_ = false;
    linux_desktop::FontPreparation fontPreparation_;
    std::map<std::tuple<std::string, int, bool, int>, XftFont*> fonts_;
    std::map<ImageKey, CachedImage> images_;

    AppEvents* appEvents_ = nullptr;
    bool dead_ = false;

    // Pointer state across windows: the press that each button's release belongs to.
    ::Window pressOwner_[2] = {0, 0};
    Point lastPressRoot_;
    ::Window grab_ = 0;
    Move move_;
    ::Window wmMove_ = 0;
    linux_desktop::BatchNotices notices_;
    linux_desktop::EventTimes times_;
};

}  // namespace vatro::platform::x11
