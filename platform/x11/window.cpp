// Top-level windows: the four kinds as ICCCM, EWMH and Motif hints, position in outer
// coordinates (frame extents), stay-on-top, no taskbar entry, show and hide, damage.
#include <X11/Xatom.h>
#include <unistd.h>

#include "platform/damage.h"
#include "platform/x11/x11_internal.h"

namespace vatro::platform::x11 {
namespace {

// The Motif hints that every window manager still reads for decorations and functions.
constexpr unsigned long kMwmHintsFunctions = 1, kMwmHintsDecorations = 2;
constexpr unsigned long kMwmFuncMove = 4, kMwmFuncMinimize = 8, kMwmFuncMaximize = 16, kMwmFuncClose = 32;
constexpr unsigned long kMwmDecorBorder = 2, kMwmDecorTitle = 8, kMwmDecorMenu = 16, kMwmDecorMinimize = 32,
                        kMwmDecorMaximize = 64;

constexpr long kNetWmStateRemove = 0, kNetWmStateAdd = 1;

}  // namespace

X11Window::X11Window(X11Platform& platform, const WindowOptions& options, WindowEvents& events)
    : platform_(platform), events_(events), options_(options) {
    // The window itself is cheap to keep unmapped; its pixmap waits for the first showing.
    if (platform_.alive()) create();
}

X11Window::~X11Window() {
    platform_.windowDestroyed(this);
    canvas_.reset();
    if (platform_.alive() && xid_) XDestroyWindow(platform_.display(), xid_);
}

void X11Window::create() {
    createXWindow();
    writeWmHints();
    long type = windowType();
    XChangeProperty(platform_.display(), xid_, platform_.atom(AtomId::NetWmWindowType), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    if (popup()) return;
    writeDecorations();
    writeNetWmState();
    requestFrameExtents();
}

void X11Window::createXWindow() {
    Size size{std::max(1, options_.clientSize.width), std::max(1, options_.clientSize.height)};
    XSetWindowAttributes attributes{};
    attributes.background_pixel = platform_.pixel(RgbOf(192, 192, 192));
    attributes.border_pixel = 0;
    attributes.colormap = platform_.colormap();
    attributes.override_redirect = popup();
    attributes.save_under = popup();
    // The bar, made before the arrow is loaded, is given it once it is on screen.
    attributes.cursor = platform_.arrowCursor();
    // Being covered matters to a stay-on-top window where no manager keeps it on top.
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | StructureNotifyMask |
                            FocusChangeMask | PropertyChangeMask | (popup() ? 0 : VisibilityChangeMask);
    const unsigned long mask = CWBackPixel | CWBorderPixel | CWColormap | CWOverrideRedirect | CWSaveUnder |
                               CWEventMask | (attributes.cursor ? CWCursor : 0);
    Point at{position_.x + platform_.origin().x, position_.y + platform_.origin().y};
    xid_ = XCreateWindow(platform_.display(), platform_.root(), at.x, at.y, static_cast<unsigned>(size.width),
                         static_cast<unsigned>(size.height), 0, platform_.depth(), InputOutput, platform_.visual(),
                         mask, &attributes);
    parent_ = platform_.root();
    clientRoot_ = at;
    platform_.windowCreated(this);
}

void X11Window::writeWmHints() {
    Display* dpy = platform_.display();
    XWMHints* wmHints = XAllocWMHints();
    wmHints->flags = InputHint | StateHint | WindowGroupHint;
    // The bar asks for no focus (a manager would give it the keyboard at start and after every
    // dialog); it still takes the focus when WM_TAKE_FOCUS says the user wants it there.
    wmHints->input = takesFocusOnItsOwn();
    wmHints->initial_state = NormalState;
    wmHints->window_group = platform_.leader();
    XSetWMHints(dpy, xid_, wmHints);
    XFree(wmHints);
    writeSizeHints();
    platform_.setTitleProperties(xid_, options_.title);
    platform_.setIdentity(xid_);
}

void X11Window::writeDecorations() {
    Display* dpy = platform_.display();
    // The delete protocol is always offered, since without it a window manager kills the
    // client on a close; a window without a close box answers it as its cancel button does.
    // Focus is taken when the manager offers it, so the program can follow it.
    // Written as the property it is: Xlib's own call would ask the server for the
    // protocols' atom, which it does not know we hold.
    long protocols[] = {static_cast<long>(platform_.atom(AtomId::WmDeleteWindow)),
                        static_cast<long>(platform_.atom(AtomId::WmTakeFocus))};
    XChangeProperty(dpy, xid_, platform_.atom(AtomId::WmProtocols), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(protocols), 2);

    // Exactly the title-bar buttons the form names: its close box comes with the system
    // menu, and a tool window without one has a bare title bar.
    unsigned long functions = kMwmFuncMove;
    if (options_.closeBox) functions |= kMwmFuncClose;
    if (options_.minimizeBox) functions |= kMwmFuncMinimize;
    if (options_.maximizeBox) functions |= kMwmFuncMaximize;
    unsigned long decorations = 0;
    if (framed()) {
        decorations = kMwmDecorBorder | kMwmDecorTitle;
        if (options_.closeBox) decorations |= kMwmDecorMenu;
        if (options_.minimizeBox) decorations |= kMwmDecorMinimize;
        if (options_.maximizeBox) decorations |= kMwmDecorMaximize;
        // Dialogs belong to the program as a whole, so a manager keeps them above every one of
        // its windows, a stay-on-top bar included. The form for that is a transient for the
        // root within the window group (the leader itself, never mapped, is no window a
        // manager knows), and not for the bar, which some managers minimise with its dialog.
        XSetTransientForHint(dpy, xid_, platform_.root());
    }
    long motif[5] = {static_cast<long>(kMwmHintsFunctions | kMwmHintsDecorations), static_cast<long>(functions),
                     static_cast<long>(decorations), 0, 0};
    XChangeProperty(dpy, xid_, platform_.atom(AtomId::MotifWmHints), platform_.atom(AtomId::MotifWmHints), 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(motif), 5);
}

void X11Window::requestFrameExtents() {
    // Asked now so that the answer is there by the time the framework centres the window.
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = xid_;
    request.xclient.message_type = platform_.atom(AtomId::NetRequestFrameExtents);
    request.xclient.format = 32;
    XSendEvent(platform_.display(), platform_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
}

long X11Window::windowType() const {
    switch (options_.kind) {
        case WindowKind::Borderless: return static_cast<long>(platform_.atom(AtomId::NetWmWindowTypeNormal));
        case WindowKind::ToolWindow:
        case WindowKind::Dialog:
            // Openbox gives every dialog and utility window minimise and maximise buttons:
            // Motif hints cannot take them away, fixed size hints only grey maximise out, and
            // of the window types only a toolbar's (or a menu's) frame has neither. There it
            // behaves as a utility window does (transient, stacked and focused alike), so a
            // dialog that names no minimise box is typed so, and its title has room.
            if (!options_.minimizeBox && !options_.maximizeBox && platform_.windowManagerName() == "Openbox")
                return static_cast<long>(platform_.atom(AtomId::NetWmWindowTypeToolbar));
            return static_cast<long>(platform_.atom(options_.kind == WindowKind::ToolWindow
                                                        ? AtomId::NetWmWindowTypeUtility
                                                        : AtomId::NetWmWindowTypeDialog));
        case WindowKind::Popup:
            return static_cast<long>(platform_.atom(options_.grabPointer ? AtomId::NetWmWindowTypePopupMenu
                                                                          : AtomId::NetWmWindowTypeTooltip));
    }
    return 0;
}

void X11Window::writeSizeHints() {
    // The program places its windows itself, and none of them can be resized.
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PPosition | USPosition | PMinSize | PMaxSize | PWinGravity;
    hints->x = position_.x + platform_.origin().x;
    hints->y = position_.y + platform_.origin().y;
    hints->min_width = hints->max_width = std::max(1, options_.clientSize.width);
    hints->min_height = hints->max_height = std::max(1, options_.clientSize.height);
    // Centre gravity has the manager put the frame's centre where the client's would be.
    hints->win_gravity = centreOnMap_ ? CenterGravity : NorthWestGravity;
    XSetWMNormalHints(platform_.display(), xid_, hints);
    XFree(hints);
}

void X11Window::writeNetWmState() {
    std::vector<long> states{static_cast<long>(platform_.atom(AtomId::NetWmStateSkipTaskbar)),
                             static_cast<long>(platform_.atom(AtomId::NetWmStateSkipPager))};
    if (topmost_ || aboveTopmost_) states.push_back(static_cast<long>(platform_.atom(AtomId::NetWmStateAbove)));
    if (modality_ == Modality::Modal) states.push_back(static_cast<long>(platform_.atom(AtomId::NetWmStateModal)));
    XChangeProperty(platform_.display(), xid_, platform_.atom(AtomId::NetWmState), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
}

void X11Window::sendNetWmState(bool add, Atom state) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = xid_;
    message.xclient.message_type = platform_.atom(AtomId::NetWmState);
    message.xclient.format = 32;
    message.xclient.data.l[0] = add ? kNetWmStateAdd : kNetWmStateRemove;
    message.xclient.data.l[1] = static_cast<long>(state);
    message.xclient.data.l[3] = 1;  // a normal application
    XSendEvent(platform_.display(), platform_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &message);
}

void X11Window::readFrameExtents() const {
    auto values = platform_.cardinals(xid_, platform_.atom(AtomId::NetFrameExtents), XA_CARDINAL);
    if (values.size() < 4) return;
    extents_ = {static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                static_cast<int>(values[3])};
    extentsKnown_ = true;
}

FrameExtents X11Window::frame() const {
    if (extentsKnown_ || popup() || !platform_.alive() || !xid_) return extents_;
    readFrameExtents();
    // Asked for before the manager answered the request sent at creation (a dialog shown
    // at once): its answer is worth a short wait, since centring depends on it.
    if (!extentsKnown_ && !waitedForExtents_) {
        waitedForExtents_ = true;
        if (platform_.wmSupports(platform_.atom(AtomId::NetRequestFrameExtents)) &&
            platform_.waitForProperty(xid_, platform_.atom(AtomId::NetFrameExtents), 200))
            readFrameExtents();
    }
    return extents_;
}

void X11Window::clientMovedTo(Point clientRoot) {
    clientRoot_ = clientRoot;
    Point outer{clientRoot.x - extents_.left - platform_.origin().x, clientRoot.y - extents_.top - platform_.origin().y};
    if (outer == position_) return;
    position_ = outer;
    events_.moved(outer);
}

void X11Window::setPosition(Point outerTopLeft) {
    position_ = outerTopLeft;
    if (!platform_.alive() || !xid_) return;
    // With north-west gravity the window manager puts the frame's corner where we ask.
    XMoveWindow(platform_.display(), xid_, outerTopLeft.x + platform_.origin().x,
                outerTopLeft.y + platform_.origin().y);
}

void X11Window::centreOnScreen(Size screen) {
    // Asked once: where the manager answers a request for the frame, that waits a moment.
    const FrameExtents f = frame();
    centreOnMap_ = framed() && !extentsKnown_ && !mapped_ && platform_.alive() && xid_ &&
                   platform_.windowManagerRunning();
    // The manager has not told its frame (KWin answers no request for it): the client is
    // centred and asks for centre gravity, so the manager centres the frame around it.
    centreWithFrame(screen, centreOnMap_ ? FrameExtents{} : f);
}

void X11Window::setClientSize(Size size) {
    if (size == options_.clientSize) return;
    options_.clientSize = size;
    canvas_.reset();
    damage_.clear();
    invalidate({0, 0, size.width, size.height});
    if (!platform_.alive() || !xid_) return;
    Size real{std::max(1, size.width), std::max(1, size.height)};
    writeSizeHints();
    XResizeWindow(platform_.display(), xid_, static_cast<unsigned>(real.width), static_cast<unsigned>(real.height));
}

void X11Window::setTitle(const std::string& title) {
    options_.title = title;
    if (platform_.alive() && xid_) platform_.setTitleProperties(xid_, title);
}

void X11Window::setTopmost(bool topmost) {
    if (topmost == topmost_) return;
    topmost_ = topmost;
    if (!platform_.alive() || !xid_ || popup()) return;
    // A mapped window belongs to the window manager, which takes the change as a request;
    // an unmapped one gets the property that the manager reads when it maps it.
    if (mapped_) {
        sendNetWmState(topmost, platform_.atom(AtomId::NetWmStateAbove));
        if (topmost) XRaiseWindow(platform_.display(), xid_);
    } else {
        writeNetWmState();
    }
}

void X11Window::setModality(Modality modality) {
    if (modality == modality_) return;
    modality_ = modality;
    if (!platform_.alive() || !xid_ || popup()) return;
    if (mapped_)
        sendNetWmState(modality == Modality::Modal, platform_.atom(AtomId::NetWmStateModal));
    else
        writeNetWmState();
}

void X11Window::activate() {
    Display* dpy = platform_.display();
    platform_.noteFocusTaken();
    if (platform_.wmSupports(platform_.atom(AtomId::NetActiveWindow))) {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = xid_;
        message.xclient.message_type = platform_.atom(AtomId::NetActiveWindow);
        message.xclient.format = 32;
        message.xclient.data.l[0] = 1;  // a normal application
        message.xclient.data.l[1] = static_cast<long>(platform_.lastInputTime());
        XSendEvent(dpy, platform_.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    } else if (mapped_) {
        // Without a window manager nobody else gives a window the keyboard.
        XSetInputFocus(dpy, xid_, RevertToPointerRoot, CurrentTime);
    }
}

void X11Window::offerToTaskbar(bool offer) {
    if (platform_.alive() && xid_ && !popup()) sendNetWmState(!offer, platform_.atom(AtomId::NetWmStateSkipTaskbar));
}

void X11Window::bringToFront() {
    if (!platform_.alive() || !xid_ || !visible_ || popup()) return;
    Display* dpy = platform_.display();
    // Rolled up by the manager (xfwm4 offers that on every title bar): rolled down again.
    if (shaded_) sendNetWmState(false, platform_.atom(AtomId::NetWmStateShaded));
    // Mapping a minimised window asks the manager to restore it; a window unmapped behind
    // our back was withdrawn, and a manager dropped its state with it.
    if (!mapped_ && !iconic_ && !shaded_) writeNetWmState();
    if ((!mapped_ && !shaded_) || iconic_) XMapRaised(dpy, xid_);
    else XRaiseWindow(dpy, xid_);
    activate();
    platform_.flush();
}

void X11Window::show() {
    if (!platform_.alive() || !xid_) {
        visible_ = true;
        return;
    }
    Display* dpy = platform_.display();
    if (visible_) {
        XRaiseWindow(dpy, xid_);
        return;
    }
    visible_ = true;
    if (!canvas_) invalidate({0, 0, options_.clientSize.width, options_.clientSize.height});
    // A dialog over a stay-on-top window of the program must not open behind it: a manager
    // that keeps group transients in their own layer is told to keep the dialog above too.
    aboveTopmost_ = framed() && platform_.topmostWindowShown();
    // A window manager drops the state of a withdrawn window, so it is given again.
    if (!popup()) {
        writeNetWmState();
        writeSizeHints();
    }
    if (!takesFocusOnItsOwn() && !popup()) {
        // Zero asks the manager not to focus the window as it maps it; the notice of this
        // change carries the server time before which no focus is taken (see the loop).
        long never = 0;
        XChangeProperty(dpy, xid_, platform_.atom(AtomId::NetWmUserTime), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&never), 1);
    }
    XMoveWindow(dpy, xid_, position_.x + platform_.origin().x, position_.y + platform_.origin().y);
    XMapRaised(dpy, xid_);
    if (popup() && options_.grabPointer) platform_.grabFor(this);
    platform_.showRequested();
}

void X11Window::hide() {
    if (!visible_) return;
    visible_ = false;
    iconic_ = false;
    pointerInside_ = false;
    if (!platform_.alive() || !xid_) return;
    platform_.windowHidden(this);
    if (framed()) platform_.returnFocus(*this);
    shaded_ = false;
    if (popup())
        XUnmapWindow(platform_.display(), xid_);
    else
        XWithdrawWindow(platform_.display(), xid_, DefaultScreen(platform_.display()));
    // A hidden dialog may not show again for the rest of the run: its pixmap and the
    // pictures only it drew (the About box's are the largest) leave the server, and the
    // next showing paints it afresh. Menus and hints come and go too often for that.
    if (framed()) {
        canvas_.reset();
        damage_.clear();
        platform_.releaseImagesOf(xid_);
    }
}

void X11Window::invalidate(const Rect& client) {
    Rect area = client.intersected({0, 0, options_.clientSize.width, options_.clientSize.height});
    if (area.empty()) return;
    AddDamage(damage_, area);
}

void X11Window::beginMove(Point client) {
    if (platform_.alive() && xid_ && visible_) platform_.startMove(*this, client);
}

void X11Window::paintDamage() {
    if (damage_.empty() || !visible_) return;
    // Until the fonts are ready the window stays as the server shows it, in its background;
    // the loop comes back when they are.
    if (!canvas_ && !platform_.fontsReady()) return;
    if (!canvas_) {
        canvas_ = std::make_unique<X11Canvas>(platform_, options_.clientSize, xid_);
        damage_.assign(1, Rect{0, 0, options_.clientSize.width, options_.clientSize.height});
    }
    std::vector<Rect> areas;
    areas.swap(damage_);
    for (const Rect& area : areas) {
        canvas_->setClip(area);
        events_.paint(*canvas_, area);
    }
    for (const Rect& area : areas) copyToWindow(area);
    platform_.painted();
}

void X11Window::copyToWindow(const Rect& area) {
    if (!canvas_) return;
    Rect r = area.intersected({0, 0, canvas_->size().width, canvas_->size().height});
    if (r.empty()) return;
    XCopyArea(platform_.display(), canvas_->pixmap(), xid_, platform_.copyGc(), r.x, r.y,
              static_cast<unsigned>(r.width), static_cast<unsigned>(r.height), r.x, r.y);
}

}  // namespace vatro::platform::x11
