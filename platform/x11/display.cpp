// The X connection: opening the display, atoms, the start's questions to the server, the
// never-mapped group leader that stands for the application, the bell, error handlers.
#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/cursorfont.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/x11/randr_requests.h"
#include "platform/x11/x11_internal.h"
#include "platform/x11/x11_libraries.h"
#include "platform/x11/x11_platform.h"
#include "platform/x11/xft_dpi.h"

namespace vatro::platform::x11 {
namespace {

// UTF-8 to Latin-1; what Latin-1 cannot hold, and malformed bytes, become '?'.
std::string Latin1Text(std::string_view utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if ((c & 0xe0) == 0xc0 && i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xc0) == 0x80) {
            unsigned code = ((c & 0x1fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3fu);
            out += code <= 0xff ? static_cast<char>(code) : '?';
            i += 2;
        } else {
            out += '?';
            ++i;
            while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xc0) == 0x80) ++i;
        }
    }
    return out;
}

const char* const kAtomNames[static_cast<int>(AtomId::Count)] = {
    "WM_PROTOCOLS",
    "WM_DELETE_WINDOW",
    "WM_CLIENT_LEADER",
    "WM_STATE",
    "UTF8_STRING",
    "_NET_WM_NAME",
    "_NET_WM_ICON_NAME",
    "_NET_WM_PID",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_NORMAL",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_FRAME_EXTENTS",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_WM_MOVERESIZE",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_MOTIF_WM_HINTS",
    "WM_TAKE_FOCUS",
    "_NET_WM_STATE_MODAL",
    "_NET_ACTIVE_WINDOW",
    "_NET_WORKAREA",
    "_NET_CURRENT_DESKTOP",
    "_NET_WM_USER_TIME",
    "_NET_WM_STATE_SHADED",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_MAXIMIZED_VERT",
};

// Xlib's handlers are global; there is one platform per process.
X11Platform* current = nullptr;

// A connection lost and left as it is, still reachable.
Display* volatile abandonedDisplay = nullptr;

// Protocol errors are races with the window manager (a window gone, focus refused); the
// default handler would end the program for them.
int IgnoreProtocolError(Display*, XErrorEvent*) { return 0; }

// The connection is gone (the X server ended, the user logged out). Xlib must not exit:
// the program still has to end normally and save its settings.
//
// A connection that ends while Xlib reads the socket for the loop runs that error path with
// the display's lock held, and once the handler returns, Xlib releases the lock twice on its
// way out. So while the loop's read is under way the handler jumps back to it instead: the
// frames it leaves are Xlib's and xcb's own C frames, with nothing to unwind, and the
// connection and its lock are never used again.
std::jmp_buf* readingJump = nullptr;

int ConnectionError(Display*) {
    if (current) current->connectionLost();
    if (readingJump) std::longjmp(*readingJump, 1);
    return 0;
}
void ConnectionErrorExit(Display*, void*) {
    if (current) current->connectionLost();
    if (readingJump) std::longjmp(*readingJump, 1);
}

int MaskShift(unsigned long mask) { return mask ? std::countr_zero(mask) : 0; }

}  // namespace

void X11Platform::readSocket() {
    std::jmp_buf jump;
    if (setjmp(jump) == 0) {
        readingJump = &jump;
        XEventsQueued(display_, QueuedAfterReading);
    }
    readingJump = nullptr;
}

X11Platform::X11Platform(Display* display) : display_(display), fontPreparation_(LoadX11FontLibraries) {
    current = this;
    XSetErrorHandler(IgnoreProtocolError);
    XSetIOErrorHandler(ConnectionError);
    XSetIOErrorExitHandler(display_, ConnectionErrorExit, nullptr);

    screen_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screen_);
    visual_ = DefaultVisual(display_, screen_);
    colormap_ = DefaultColormap(display_, screen_);
    depth_ = DefaultDepth(display_, screen_);
    if (visual_->c_class != TrueColor) throw std::runtime_error("vatro: the display has no true-colour visual");
    redMask_ = visual_->red_mask;
    greenMask_ = visual_->green_mask;
    blueMask_ = visual_->blue_mask;
    redShift_ = MaskShift(redMask_);
    greenShift_ = MaskShift(greenMask_);
    blueShift_ = MaskShift(blueMask_);

    // The start asks the server in two batches over the display's XCB connection, each sent
    // whole before any answer is awaited: the atoms and whether RandR is there, of whose
    // answers the second batch is made (screen.cpp); then what the first placement needs.
    xcb_ = XGetXCBConnection(display_);
    askForAtoms();
    // What follows up to the atoms' first use needs no answer, so the server answers meanwhile.
    // Without exposure events every copy to a window would answer with a NoExpose and wake us.
    XGCValues values{};
    values.graphics_exposures = False;
    copyGc_ = XCreateGC(display_, root_, GCGraphicsExposures, &values);
    // The work area is a property of the root window, changed when a panel comes or goes.
    XSelectInput(display_, root_, PropertyChangeMask);

    // The leader is never mapped: it carries the application's title and groups the
    // program's windows, so a window manager sees one application.
    XSetWindowAttributes attributes{};
    leader_ = XCreateWindow(display_, root_, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) hostName_ = host;

    sessionEnd_.start();

    // Xft reads the same resource for its own sizes; ours are pixel sizes scaled by it.
    // It sizes the windows, so it is read before the first map, fonts or not.
    if (const char* value = XGetDefault(display_, "Xft", "dpi"))
        if (auto dpi = ParseXftDpi(value)) dpi_ = *dpi;

    takeAtoms();
    setIdentity(leader_);
    // Sent now, with the requests above, and answered while the forms are built.
    askForPlacement();
}

void X11Platform::askForAtoms() {
    xcb_prefetch_extension_data(xcb_, XcbRandrExtension());
    for (int i = 0; i < static_cast<int>(AtomId::Count); ++i)
        atomCookies_[i] = xcb_intern_atom(xcb_, 0, static_cast<uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
    // Out now: libxcb would send the batch only at the first wait for its answers.
    xcb_flush(xcb_);
}

void X11Platform::takeAtoms() {
    for (int i = 0; i < static_cast<int>(AtomId::Count); ++i) {
        xcb_generic_error_t* error = nullptr;
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(xcb_, atomCookies_[i], &error);
        atoms_[i] = reply ? reply->atom : None;
        std::free(reply);
        std::free(error);
    }
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(xcb_, XcbRandrExtension());
    if (randr && randr->present) randrEvent_ = randr->first_event;
}

void X11Platform::showRequested() {
    if (firstMapDone_) return;
    firstMapDone_ = true;
    flush();
    // Only now, so that nothing of it delays the map. Xft itself needs the connection, which
    // only the main thread uses: its fonts are opened at the first paint, once the thread is
    // done.
    fontPreparation_.start();
    services_.startDriveThreads();
}

void X11Platform::painted() {
    if (std::exchange(cursorLoaded_, true)) return;
    // Every window of ours shows the arrow, not the root's cross, also without a manager.
    // Loading it reads the cursor theme and asks the server four times: done once the first
    // window is painted (the first question sends the paint on its way), for the windows
    // made so far and from then on at their creation.
    arrow_ = XCreateFontCursor(display_, XC_left_ptr);
    for (const auto& [xid, window] : windows_) XDefineCursor(display_, xid, arrow_);
}

X11Platform::~X11Platform() {
    current = nullptr;
    if (!alive()) {
        // Xlib's normal path out (freeing through the connection, XCloseDisplay) runs over
        // the state its I/O error left behind, locks included. The process is ending: the
        // connection and the client side of what it held (graphics contexts, fonts) stay as
        // the error left them, and the system frees them.
        abandonedDisplay = display_;
        return;
    }
    for (auto& [key, image] : images_) {
        XRenderFreePicture(display_, image.picture);
        XFreePixmap(display_, image.pixmap);
    }
    for (auto& [key, font] : fonts_) XftFontClose(display_, font);
    if (arrow_) XFreeCursor(display_, arrow_);
    XFreeGC(display_, copyGc_);
    XCloseDisplay(display_);
}

std::unique_ptr<Window> X11Platform::createWindow(const WindowOptions& options, WindowEvents& events) {
    return std::make_unique<X11Window>(*this, options, events);
}

X11Window* X11Platform::find(::Window xid) const {
    auto it = windows_.find(xid);
    return it == windows_.end() ? nullptr : it->second;
}

bool X11Platform::ownWindow(::Window xid) const { return xid == leader_ || find(xid) != nullptr; }

void X11Platform::windowDestroyed(X11Window* window) {
    windowHidden(window);
    windows_.erase(window->xid_);
    for (auto& owner : pressOwner_)
        if (owner == window->xid_) owner = 0;
    if (wmMove_ == window->xid_) wmMove_ = 0;
}

bool X11Platform::topmostWindowShown() const {
    for (const auto& [xid, window] : windows_)
        if (window->visible_ && window->topmost_ && !window->popup()) return true;
    return false;
}

void X11Platform::windowHidden(X11Window* window) {
    if (grab_ == window->xid_) {
        grab_ = 0;
        if (alive()) {
            XUngrabPointer(display_, CurrentTime);
            XUngrabKeyboard(display_, CurrentTime);
        }
    }
    if (move_.window == window->xid_) {
        move_ = {};
        if (alive()) XUngrabPointer(display_, CurrentTime);
    }
}

void X11Platform::grabFor(X11Window* popup) {
    // The pointer grab without owner events sends every press to the popup, so one outside
    // it can close it instead of reaching the window beneath.
    grab_ = popup->xid_;
    XGrabPointer(display_, popup->xid_, False,
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(display_, popup->xid_, False, GrabModeAsync, GrabModeAsync, CurrentTime);
}

std::vector<long> X11Platform::cardinals(::Window window, Atom property, Atom type) {
    std::vector<long> values;
    if (!alive()) return values;
    if (window == root_)
        if (auto asked = askedRootProperty(property, type)) return *asked;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, property, 0, 1024, False, type, &actualType, &format, &count,
                           &remaining, &data) == Success &&
        data) {
        if (actualType == type && format == 32) {
            auto* longs = reinterpret_cast<long*>(data);
            values.assign(longs, longs + count);
        }
        XFree(data);
    }
    return values;
}

bool X11Platform::windowManagerRunning() {
    // Asked only when it matters: a window manager may start after us, or end.
    auto check = cardinals(root_, atom(AtomId::NetSupportingWmCheck), XA_WINDOW);
    if (check.empty()) return false;
    auto own = cardinals(static_cast<::Window>(check[0]), atom(AtomId::NetSupportingWmCheck), XA_WINDOW);
    return !own.empty() && own[0] == check[0];
}

bool X11Platform::wmSupports(Atom feature) {
    if (!windowManagerRunning()) return false;
    for (long atom : cardinals(root_, atom(AtomId::NetSupported), XA_ATOM))
        if (static_cast<Atom>(atom) == feature) return true;
    return false;
}

std::string X11Platform::windowManagerName() {
    if (!alive() || !windowManagerRunning()) return {};
    auto check = cardinals(root_, atom(AtomId::NetSupportingWmCheck), XA_WINDOW);
    std::string name;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, static_cast<::Window>(check[0]), atom(AtomId::NetWmName), 0, 256, False,
                           atom(AtomId::Utf8String), &type, &format, &count, &remaining, &data) == Success &&
        data) {
        if (format == 8) name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return name;
}

::Window X11Platform::focusHolder() {
    ::Window focus = None;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    if (focus == None || focus == PointerRoot) return None;
    // The focus may lie on a child of a program's window (xterm's text area) or on the frame a
    // manager put around one: the managed window is the one with WM_STATE on the way up, or
    // below a frame.
    for (::Window w = focus; w && w != root_;) {
        if (ownWindow(w)) return w;
        for (const auto& [xid, window] : windows_)
            if (window->parent_ == w) return xid;
        if (!cardinals(w, atom(AtomId::WmState), atom(AtomId::WmState)).empty()) return w;
        ::Window rootReturn = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, w, &rootReturn, &parent, &children, &count)) break;
        if (children) XFree(children);
        w = parent;
    }
    return focus == root_ ? None : focus;
}

void X11Platform::noteFocusTaken() {
    ::Window holder = focusHolder();
    if (holder != None && !ownWindow(holder)) focusBefore_ = holder;
}

void X11Platform::returnFocus(X11Window& leaving) {
    // Only when the program has the keyboard: the user may have gone elsewhere meanwhile.
    ::Window holder = focusHolder();
    if (holder == None || !ownWindow(holder)) return;
    for (const auto& [xid, window] : windows_)
        if (window != &leaving && window->visible_ && window->framed()) return;
    // The manager would hand the focus on to the bar, the main window of the dialog going,
    // as it sees the dialog go: a moment after the input that closed it.
    declineFocusUpTo(lastInputTime());
    declineFocusUntilMs_ = monotonicMs() + kFocusHandOnMs;
    ::Window target = focusBefore_;
    focusBefore_ = 0;
    XWindowAttributes attributes{};
    if (!target || !XGetWindowAttributes(display_, target, &attributes) || attributes.map_state != IsViewable) return;
    if (wmSupports(atom(AtomId::NetActiveWindow))) {
        // Sent as a pager would: the user's own choice of window, made before our dialog.
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = target;
        message.xclient.message_type = atom(AtomId::NetActiveWindow);
        message.xclient.format = 32;
        message.xclient.data.l[0] = 2;
        message.xclient.data.l[1] = static_cast<long>(lastInputTime());
        XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    } else {
        XSetInputFocus(display_, target, RevertToPointerRoot, CurrentTime);
    }
}

void X11Platform::setTitleProperties(::Window window, const std::string& title) {
    // The ICCCM names are written as Latin-1 STRINGs by hand: Xlib's own conversion would
    // load its whole locale machinery (a few hundred kilobytes) for a handful of titles.
    // Window managers read the exact text from the EWMH names.
    std::string latin1 = Latin1Text(title);
    for (Atom name : {static_cast<Atom>(XA_WM_NAME), static_cast<Atom>(XA_WM_ICON_NAME)})
        XChangeProperty(display_, window, name, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
    for (AtomId name : {AtomId::NetWmName, AtomId::NetWmIconName})
        XChangeProperty(display_, window, atom(name), atom(AtomId::Utf8String), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
}

void X11Platform::setIdentity(::Window window) {
    XClassHint classHint{const_cast<char*>("vatro"), const_cast<char*>("Vatro")};
    XSetClassHint(display_, window, &classHint);
    // The machine's name makes the process id below meaningful to a window manager.
    if (!hostName_.empty())
        XChangeProperty(display_, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(hostName_.data()), static_cast<int>(hostName_.size()));
    long pid = getpid();
    XChangeProperty(display_, window, atom(AtomId::NetWmPid), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    long leader = static_cast<long>(leader_);
    XChangeProperty(display_, window, atom(AtomId::WmClientLeader), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&leader), 1);
}

void X11Platform::setApplicationTitle(const std::string& title) {
    applicationTitle_ = title;
    if (alive()) setTitleProperties(leader_, title);
}

bool X11Platform::hideOwnWindow(std::string_view title) {
    // The leader is never shown, so finding it is all that hiding it takes.
    if (title == applicationTitle_) return true;
    for (auto& [xid, window] : windows_) {
        if (window->options_.title == title) {
            window->hide();
            return true;
        }
    }
    return false;
}

bool X11Platform::flush() {
    // Xlib's flush reads the socket as well, so one with nothing to send still costs the
    // reads that find nothing, on every wake; the serial tells whether a request waits.
    const unsigned long next = XNextRequest(display_);
    if (next == flushedRequest_) return false;
    XFlush(display_);
    flushedRequest_ = XNextRequest(display_);
    return true;
}

void X11Platform::beep() {
    // Most desktops no longer sound the X bell (no bell module in the sound server, or the
    // window manager swallows it), so the sound theme's bell comes first.
    if (services_.playEventSound("bell") || !alive()) return;
    XBell(display_, 0);
    flush();
}

unsigned long X11Platform::pixel(Rgb color) const {
    auto scale = [](unsigned long value, unsigned long mask, int shift) {
        unsigned long max = mask >> shift;
        return ((value * max + 127) / 255) << shift;
    };
    return scale(static_cast<unsigned long>(RedOf(color)), redMask_, redShift_) |
           scale(static_cast<unsigned long>(GreenOf(color)), greenMask_, greenShift_) |
           scale(static_cast<unsigned long>(BlueOf(color)), blueMask_, blueShift_);
}

}  // namespace vatro::platform::x11

namespace vatro::platform {

std::unique_ptr<Platform> CreateX11Platform() {
    x11::LoadX11Libraries();
    const char* name = XDisplayName(nullptr);
    // Xlib's keyboard extension would cost the opening two waits for the server, before the
    // map, for nothing: the keys the bar takes are the navigation keys' first keysyms, which
    // the core keyboard map gives alike, and it takes no typed text. That map's changes are
    // followed by the loop (MappingNotify).
    XkbIgnoreExtension(True);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error(std::string("vatro: cannot open display ") + (name && *name ? name : "(DISPLAY is not set)"));
    return std::make_unique<x11::X11Platform>(display);
}

}  // namespace vatro::platform
