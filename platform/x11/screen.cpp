// The screen: the primary RandR monitor, whose corners are the bar's, the desktop's work area
// cut to it, and their changes. What the first placement needs is asked at the start in one
// batch over the display's XCB connection, and each answer is taken where it is first needed,
// so the server answers while the forms are built; RandR's requests are our own
// (randr_requests.h), and its events reach the loop through a conversion of our own.
#include <X11/Xatom.h>
#include <xcb/randr.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/x11/randr_requests.h"
#include "platform/x11/x11_internal.h"

// Last, since it defines min and max as macros; for the extension events' converters.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace vatro::platform::x11 {
namespace {

// Xlib drops the events of an extension it has no converter for. RandR's are kept as the
// server sent them, after the event's common part: the loop needs only their kind and, of a
// screen change, the root's new size.
constexpr std::size_t kWireOffset = sizeof(XAnyEvent);
static_assert(kWireOffset + sizeof(xEvent) <= sizeof(XEvent));
static_assert(sizeof(xcb_randr_screen_change_notify_event_t) == sizeof(xEvent));

Bool KeepRandrEvent(Display* display, XEvent* event, xEvent* wire) {
    event->xany.type = wire->u.u.type & 0x7f;
    event->xany.serial = LastKnownRequestProcessed(display);
    event->xany.send_event = (wire->u.u.type & 0x80) != 0;
    event->xany.display = display;
    event->xany.window = None;
    std::memcpy(reinterpret_cast<char*>(event) + kWireOffset, wire, sizeof(xEvent));
    return True;
}

constexpr uint16_t kRandrNotices = XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE;

}  // namespace

void X11Platform::askForPlacement() {
    if (randrEvent_ >= 0) {
        // Converters first, so that no notice of the selection below is lost.
        XESetWireToEvent(display_, randrEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY, KeepRandrEvent);
        XESetWireToEvent(display_, randrEvent_ + XCB_RANDR_NOTIFY, KeepRandrEvent);
        SelectRandrInput(xcb_, static_cast<xcb_window_t>(root_), kRandrNotices);
        // The monitors are asked for with the version, before it is known whether the server
        // has them (1.5): one older answers the second question with an error, which is taken
        // as the answer that there are none.
        askedRandrVersion_ = AskRandrVersion(xcb_, 1, 5);
        askMonitors();
    }
    const std::pair<AtomId, Atom> properties[] = {{AtomId::NetSupportingWmCheck, XA_WINDOW},
                                                  {AtomId::NetWorkarea, XA_CARDINAL},
                                                  {AtomId::NetCurrentDesktop, XA_CARDINAL}};
    for (const auto& [property, type] : properties)
        askedRoot_[atom(property)] = {xcb_get_property(xcb_, 0, static_cast<xcb_window_t>(root_), atom(property),
                                                       static_cast<xcb_atom_t>(type), 0, 1024)
                                          .sequence,
                                      type};
    xcb_flush(xcb_);
}

void X11Platform::askMonitors() {
    askedMonitors_ = AskRandrMonitors(xcb_, static_cast<xcb_window_t>(root_));
}

std::optional<std::vector<long>> X11Platform::askedRootProperty(Atom property, Atom type) {
    auto it = askedRoot_.find(property);
    if (it == askedRoot_.end() || it->second.type != type) return std::nullopt;
    const unsigned sequence = it->second.sequence;
    askedRoot_.erase(it);
    std::vector<long> values;
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(xcb_, {sequence}, &error);
    if (reply && reply->type == type && reply->format == 32) {
        // Signed as Xlib hands them out, so "every desktop" (0xFFFFFFFF) reads as -1 here too.
        const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        for (std::uint32_t i = 0; i < reply->value_len; ++i)
            values.push_back(static_cast<long>(static_cast<std::int32_t>(items[i])));
    }
    std::free(reply);
    std::free(error);
    return values;
}

void X11Platform::forgetAsked(Atom property) {
    auto it = askedRoot_.find(property);
    if (it == askedRoot_.end()) return;
    xcb_discard_reply(xcb_, it->second.sequence);
    askedRoot_.erase(it);
}

bool X11Platform::randrOffersMonitors() {
    if (askedRandrVersion_) {
        const auto version = TakeRandrVersion(xcb_, *std::exchange(askedRandrVersion_, std::nullopt));
        randrMonitors_ = version && (version->major > 1 || (version->major == 1 && version->minor >= 5));
    }
    return randrMonitors_;
}

void X11Platform::updateScreen() {
    // The work area is cut to the primary monitor, so it follows the screen.
    workAreaKnown_ = false;
    screenSize_ = {DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
    origin_ = {};
    monitors_.clear();
    if (randrEvent_ >= 0 && randrOffersMonitors()) {
        if (!askedMonitors_) askMonitors();
        const auto [found, primary] = TakeRandrMonitors(xcb_, *std::exchange(askedMonitors_, std::nullopt));
        if (!found.empty()) {
            const Rect& chosen = found[primary];
            screenSize_ = {chosen.width, chosen.height};
            origin_ = {chosen.x, chosen.y};
            monitors_.push_back({0, 0, chosen.width, chosen.height});
            for (std::size_t i = 0; i < found.size(); ++i)
                if (i != primary) monitors_.push_back(found[i].translated(-origin_.x, -origin_.y));
        }
    } else if (askedMonitors_) {
        xcb_discard_reply(xcb_, *std::exchange(askedMonitors_, std::nullopt));
    }
    if (monitors_.empty()) monitors_.push_back({0, 0, screenSize_.width, screenSize_.height});
    screenKnown_ = true;
}

void X11Platform::updateWorkArea() {
    if (!screenKnown_) updateScreen();
    const Rect primary{origin_.x, origin_.y, screenSize_.width, screenSize_.height};
    // One rectangle per desktop, over the whole root window: the current desktop's, cut to
    // the primary monitor, whose corners are the bar's. Without a window manager they count
    // for nothing (one that has ended may leave them behind), so it is asked for first.
    Rect area = primary;
    const bool managed = windowManagerRunning();
    if (!managed) {
        forgetAsked(atom(AtomId::NetWorkarea));
        forgetAsked(atom(AtomId::NetCurrentDesktop));
    }
    auto values = managed ? cardinals(root_, atom(AtomId::NetWorkarea), XA_CARDINAL) : std::vector<long>{};
    auto desktop = managed ? cardinals(root_, atom(AtomId::NetCurrentDesktop), XA_CARDINAL) : std::vector<long>{};
    std::size_t index = desktop.empty() || desktop[0] < 0 ? 0 : static_cast<std::size_t>(desktop[0]);
    if (values.size() < 4 * (index + 1)) index = 0;
    if (managed && values.size() >= 4 * (index + 1)) {
        const long* v = &values[4 * index];
        Rect free = Rect{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])}
                        .intersected(primary);
        if (!free.empty()) area = free;
    }
    workArea_ = area.translated(-origin_.x, -origin_.y);
    workAreaKnown_ = true;
}

Rect X11Platform::workArea() {
    if (alive() && !screenKnown_) updateScreen();
    if (alive() && !workAreaKnown_) updateWorkArea();
    return workAreaKnown_ ? workArea_ : Rect{0, 0, screenSize_.width, screenSize_.height};
}

std::vector<Rect> X11Platform::monitors() {
    if (alive() && !screenKnown_) updateScreen();
    return monitors_;
}

Size X11Platform::screenSize() {
    // Cached until RandR announces a change, so asking on every tick costs no round trip.
    if (alive() && !screenKnown_) updateScreen();
    return screenSize_;
}

void X11Platform::rootResized(const XEvent& event) {
    // Xlib's own idea of the screen, which the fallback above and Xft's resolution read, as
    // libXrandr would keep it: a quarter turn swaps the sides.
    xcb_randr_screen_change_notify_event_t change;
    std::memcpy(&change, reinterpret_cast<const char*>(&event) + kWireOffset, sizeof change);
    if (change.root != root_) return;
    Screen* screen = ScreenOfDisplay(display_, screen_);
    const bool turned = change.rotation & (XCB_RANDR_ROTATION_ROTATE_90 | XCB_RANDR_ROTATION_ROTATE_270);
    screen->width = turned ? change.height : change.width;
    screen->height = turned ? change.width : change.height;
    screen->mwidth = turned ? change.mheight : change.mwidth;
    screen->mheight = turned ? change.mwidth : change.mheight;
}

bool X11Platform::screenEvent(XEvent& event) {
    if (randrEvent_ >= 0 &&
        (event.type == randrEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY || event.type == randrEvent_ + XCB_RANDR_NOTIFY)) {
        if (event.type == randrEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY) rootResized(event);
        // An answer asked for before the change may describe the screen before it.
        if (askedMonitors_) xcb_discard_reply(xcb_, *std::exchange(askedMonitors_, std::nullopt));
        screenKnown_ = false;
        // One change of the screen arrives as several notices; the program hears of it once.
        notices_.screenChanged();
        return true;
    }
    if (event.type != PropertyNotify || event.xproperty.window != root_) return false;
    forgetAsked(event.xproperty.atom);
    if (event.xproperty.atom == atom(AtomId::NetWorkarea) || event.xproperty.atom == atom(AtomId::NetCurrentDesktop) ||
        event.xproperty.atom == atom(AtomId::NetSupportingWmCheck)) {
        workAreaKnown_ = false;
        notices_.screenChanged();
    }
    return true;
}

}  // namespace vatro::platform::x11
