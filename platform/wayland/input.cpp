// Input: the seat's pointer (presses, releases, motion, leave, the cursor image), relative
// motion for dragging the bar, the keyboard through xkbcommon, and activation.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/linux/key_map.h"
#include "platform/rounding.h"
#include "platform/wayland/wayland_internal.h"

namespace vatro::platform::wayland {
namespace {

// The cast holds because seatCapabilities registers each listener table below with the platform
// itself as its data.
WaylandPlatform* PlatformOf(void* data) { return static_cast<WaylandPlatform*>(data); }

// Surface coordinates to the device pixels the windows work in.
Point PointOf(wl_fixed_t x, wl_fixed_t y, int scale) {
    return {static_cast<int>(std::floor(wl_fixed_to_double(x) * scale)),
            static_cast<int>(std::floor(wl_fixed_to_double(y) * scale))};
}

}  // namespace

// The tables are static because libwayland keeps a pointer to a listener table and makes no copy,
// so each must outlive the object it is added to.
struct InputListeners {
    static const wl_pointer_listener kPointer;
    static const wl_keyboard_listener kKeyboard;
    static const zwp_relative_pointer_v1_listener kRelative;
};

// The entries are matched to events by position alone. Events the program ignores still need an
// empty function, since libwayland aborts when an event arrives whose entry is null.
const wl_pointer_listener InputListeners::kPointer = {
    [](void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
        PlatformOf(data)->pointerEnter(serial, surface, PointOf(x, y, PlatformOf(data)->scale()));
    },
    [](void* data, wl_pointer*, std::uint32_t, wl_surface* surface) { PlatformOf(data)->pointerLeave(surface); },
    [](void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y) {
        PlatformOf(data)->pointerMotion(time, PointOf(x, y, PlatformOf(data)->scale()));
    },
    [](void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time, std::uint32_t button, std::uint32_t state) {
        PlatformOf(data)->pointerButton(serial, time, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    },
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
    [](void*, wl_pointer*) {},
    [](void*, wl_pointer*, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
    [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
    nullptr,  // high-resolution scrolling: a later version than the one bound
};

const wl_keyboard_listener InputListeners::kKeyboard = {
    [](void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1)
            PlatformOf(data)->keyboardKeymap(fd, size);
        // The descriptor belongs to the client once received, so it is closed for every format,
        // including one that is not read. keyboardKeymap leaves the closing to this line.
        close(fd);
    },
    [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) { PlatformOf(data)->keyboardEnter(surface); },
    [](void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) { PlatformOf(data)->keyboardLeave(surface); },
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
        PlatformOf(data)->keyboardKey(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    },
    [](void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
       std::uint32_t group) { PlatformOf(data)->keyboardModifiers(depressed, latched, locked, group); },
    [](void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
        PlatformOf(data)->keyboardRepeatInfo(rate, delay);
    },
};

const zwp_relative_pointer_v1_listener InputListeners::kRelative = {
    [](void* data, zwp_relative_pointer_v1*, std::uint32_t, std::uint32_t, wl_fixed_t dx, wl_fixed_t dy, wl_fixed_t,
       wl_fixed_t) { PlatformOf(data)->relativeMotion(wl_fixed_to_double(dx), wl_fixed_to_double(dy)); },
};

// Each event carries the seat's whole set of capabilities, not a change to it, so the set is
// compared with the objects already held. A repeated event therefore creates nothing twice.
void WaylandPlatform::seatCapabilities(std::uint32_t caps) {
    bool hasPointer = caps & WL_SEAT_CAPABILITY_POINTER;
    bool hasKeyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    if (hasPointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &InputListeners::kPointer, this);
        if (relativeManager_) {
            relativePointer_ = zwp_relative_pointer_manager_v1_get_relative_pointer(relativeManager_, pointer_);
            zwp_relative_pointer_v1_add_listener(relativePointer_, &InputListeners::kRelative, this);
        }
    } else if (!hasPointer && pointer_) {
        // The relative pointer was made from the pointer, so it goes first. Clearing it also
        // switches pointerMotion back to its own way of following a drag.
        if (relativePointer_) zwp_relative_pointer_v1_destroy(relativePointer_);
        relativePointer_ = nullptr;
        wl_pointer_destroy(pointer_);
        pointer_ = nullptr;
    }
    if (hasKeyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &InputListeners::kKeyboard, this);
    } else if (!hasKeyboard && keyboard_) {
        wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
    }
}

void WaylandPlatform::pointerEnter(std::uint32_t serial, wl_surface* surface, Point at) {
    // The serial is stored before setCursor, which sends it along: the compositor accepts a cursor
    // only with the serial of the latest enter, and the image has to be set anew on each enter.
    enterSerial_ = serial;
    setCursor();
    pointerFocus_ = find(surface);
    pointerAt_ = at;
    // Focus and place are already updated here, because finishWmMove makes the release's client
    // point from pointerAt_.
    if (wmMove_ && wmMove_ == pointerFocus_) finishWmMove();
    if (pointerFocus_ && !move_.window && !outsideGrab(pointerFocus_))
        pointerFocus_->events().mouseMove(pointerFocus_->toClient(at));
}

void WaylandPlatform::pointerLeave(wl_surface* surface) {
    WaylandWindow* window = find(surface);
    if (pointerFocus_ == window) pointerFocus_ = nullptr;
    // While the bar is dragged its surface moves under the pointer, so a leave then says nothing
    // about the user and is kept from the window.
    if (window && !move_.window) window->events().mouseLeave();
}

void WaylandPlatform::pointerMotion(std::uint32_t, Point at) {
    pointerAt_ = at;
    if (!pointerFocus_) return;
    if (move_.window) {
        // Without relative motion the surface-local point is taken against the place last asked for.
        if (!relativePointer_ && move_.window == pointerFocus_) {
            // Adding the window's position makes the point independent of the window's own
            // movement. With the window at 100 and the press at 10, startPointer is 110; motion to
            // 15 gives 115, a travel of 5, and the window goes to 105. The pointer is then at 10
            // on the surface, again 115 in all, so moveTo finds nothing to do.
            Point now{at.x + move_.window->position().x, at.y + move_.window->position().y};
            moveTo({now.x - move_.startPointer.x, now.y - move_.startPointer.y});
        }
        return;
    }
    if (wmMove_ == pointerFocus_) finishWmMove();
    if (!outsideGrab(pointerFocus_)) pointerFocus_->events().mouseMove(pointerFocus_->toClient(at));
}

void WaylandPlatform::relativeMotion(double dx, double dy) {
    if (!move_.window) return;
    // The sums stay fractional and only their total is rounded, so slow motion is not lost. At
    // scale 1, three steps of 0.4 give travels of 0, 1 and 1, where rounding each step would give
    // none.
    move_.dx += dx * scale_;
    move_.dy += dy * scale_;
    moveTo({static_cast<int>(RoundToNearest(move_.dx)), static_cast<int>(RoundToNearest(move_.dy))});
}

// The travel is the whole distance since the press, not a step, so rounding in one call does not
// carry into the next. A move must be under way, as move_.window is used unchecked.
void WaylandPlatform::moveTo(Point travel) {
    Point to{move_.startPosition.x + travel.x, move_.startPosition.y + travel.y};
    WaylandWindow* window = move_.window;
    if (to == window->position()) return;
    window->setPosition(to);
    // Where the compositor can show it: a layer surface stands on whole logical pixels.
    window->events().moved(window->position());
}

WaylandWindow* WaylandPlatform::grabbingPopup() const {
    for (WaylandWindow* window : windows_)
        if (window->isPopup() && window->grabs() && window->mapped()) return window;
    return nullptr;
}

bool WaylandPlatform::outsideGrab(const WaylandWindow* window) const {
    // The compositor's popup grab still gives the program's own other surfaces their input
    // (like an owner-events grab); the framework wants none of it while a menu is open.
    WaylandWindow* popup = grabbingPopup();
    // Walking up the parents lets a submenu opened from the grabbing popup count as inside, while
    // the window that owns the menu counts as outside. With no such popup the loop finds no match
    // and the result is false.
    for (const WaylandWindow* w = window; w; w = w->parent())
        if (w == popup) return false;
    return popup != nullptr;
}

void WaylandPlatform::pointerButton(std::uint32_t serial, std::uint32_t time, std::uint32_t button, bool pressed) {
    // The number is also the index into pressOwner_: 0 for left, 1 for right. Other buttons are
    // dropped here.
    int b = button == BTN_LEFT ? 0 : button == BTN_RIGHT ? 1 : -1;
    if (b < 0) return;
    MouseButton which = b == 0 ? MouseButton::Left : MouseButton::Right;
    if (pressed) {
        // Kept even when no window has the pointer; startMove hands it to the compositor, which
        // wants the serial of the press that began the move.
        lastPressSerial_ = serial;
        if (!pointerFocus_) return;
        if (outsideGrab(pointerFocus_)) {
            // A press outside the open menu closes it and goes nowhere else; so does its release.
            pressOwner_[b] = nullptr;
            // outsideGrab returns true only when a grabbing popup exists, so the pointer is not
            // null here.
            grabbingPopup()->events().closeRequested();
            return;
        }
        if (wmMove_ == pointerFocus_) finishWmMove();
        pressOwner_[b] = nullptr;
        // A press the frame takes leaves no owner, so its release sends no mouseUp to the window.
        if (pointerFocus_->frameButton(pointerAt_, true)) return;
        // Set before mouseDown, because a handler that hides the window or starts a move clears
        // it; setting it afterwards would bring back a stale owner.
        pressOwner_[b] = pointerFocus_;
        pointerFocus_->events().mouseDown(pointerFocus_->toClient(pointerAt_), which, times_.unwrap(time));
        return;
    }
    if (b == 0 && move_.window) {
        WaylandWindow* window = move_.window;
        // The move ends before the window hears of the release, so its handler already runs with
        // no drag in progress.
        move_ = {};
        pressOwner_[0] = nullptr;
        window->events().mouseUp(pointerFocus_ == window ? window->toClient(pointerAt_) : Point{}, MouseButton::Left);
        return;
    }
    // A release belongs to the window that saw the press, even when a popup opened between.
    WaylandWindow* target = pressOwner_[b];
    pressOwner_[b] = nullptr;
    // The frame is told of the release even when a window owns the press, and that owner still
    // gets its mouseUp.
    if (pointerFocus_ && pointerFocus_->frameButton(pointerAt_, false) && !target) return;
    // With the pointer elsewhere the release is reported at (-1, -1), outside the client area.
    if (target) target->events().mouseUp(target == pointerFocus_ ? target->toClient(pointerAt_) : Point{-1, -1}, which);
}

void WaylandPlatform::startMove(WaylandWindow& window, Point client) {
    if (window.isLayer()) {
        // A layer surface is placed by its margins, which the bar sets itself as the pointer
        // travels: the press's place plus the travel since the press.
        move_ = {&window, window.position(), {client.x + window.position().x, client.y + window.position().y}, 0, 0};
        return;
    }
    // The compositor moves a toplevel itself and keeps the release; it is delivered when the
    // pointer comes back.
    if (auto* toplevel = window.toplevel()) {
        xdg_toplevel_move(toplevel, seat_, lastPressSerial_);
        // The compositor keeps this release, so the press gives up its owner and finishWmMove
        // supplies the mouseUp later. A window with neither a layer nor a toplevel role is left
        // alone.
        pressOwner_[0] = nullptr;
        wmMove_ = &window;
    }
}

void WaylandPlatform::finishWmMove() {
    WaylandWindow* window = wmMove_;
    wmMove_ = nullptr;
    if (window) window->events().mouseUp(window->toClient(pointerAt_), MouseButton::Left);
}

void WaylandPlatform::keyboardKeymap(int fd, std::uint32_t size) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text == MAP_FAILED) return;
    xkb_keymap* keymap = xkb_keymap_new_from_string(xkb_, static_cast<const char*>(text), XKB_KEYMAP_FORMAT_TEXT_V1,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    // A keymap that does not compile leaves the previous one and its state in use.
    if (!keymap) return;
    if (keyState_) xkb_state_unref(keyState_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    keyState_ = xkb_state_new(keymap_);
}

void WaylandPlatform::keyboardEnter(wl_surface* surface) {
    keyboardFocus_ = find(surface);
    if (keyboardFocus_) notices_.focusEntered();
}

void WaylandPlatform::keyboardLeave(wl_surface* surface) {
    heldKey_.reset();
    if (find(surface) == keyboardFocus_) keyboardFocus_ = nullptr;
    // Sent even when the surface is no longer found, as after its window was destroyed, whereas
    // focusEntered needs a known window.
    notices_.focusLeft();
}

void WaylandPlatform::keyboardKey(std::uint32_t key, bool pressed) {
    if (!pressed) {
        if (heldKey_ == key) heldKey_.reset();
        return;
    }
    // Any new press ends the earlier key's repeat, even a press that maps to no key of the
    // program.
    heldKey_.reset();
    if (!keyState_ || !keyboardFocus_) return;
    auto k = keyOf(key);
    if (!k) return;
    // Evdev codes are eight below the keymap's key codes.
    if (repeatRate_ > 0 && xkb_keymap_key_repeats(keymap_, key + 8)) {
        heldKey_ = key;
        heldKeyDue_ = monotonicMs() + repeatDelayMs_;
    }
    keyboardFocus_->events().key(*k);
}

void WaylandPlatform::keyboardRepeatInfo(std::int32_t rate, std::int32_t delayMs) {
    repeatRate_ = std::max(0, rate);
    repeatDelayMs_ = std::max(0, delayMs);
    if (repeatRate_ == 0) heldKey_.reset();
}

// Wayland leaves key repeat to the client. This sends at most one repeat per call and returns
// whether one was due.
bool WaylandPlatform::repeatHeldKey() {
    if (!heldKey_ || !keyboardFocus_ || !keyState_ || monotonicMs() < heldKeyDue_) return false;
    // The rate cannot be zero here: a key is held only while the rate is positive, and
    // keyboardRepeatInfo drops it when the rate becomes 0. At 25 a second the interval is 40 ms: a
    // repeat due at 1600 and sent at 1605 sets the next for 1640, but one sent at 1900 sets it for
    // 1940.
    heldKeyDue_ += std::max(1, 1000 / repeatRate_);
    // Behind a long stall the key repeats once, not once for every interval missed.
    if (heldKeyDue_ <= monotonicMs()) heldKeyDue_ = monotonicMs() + std::max(1, 1000 / repeatRate_);
    if (auto k = keyOf(*heldKey_)) keyboardFocus_->events().key(*k);
    return true;
}

// Needs keyState_, which both callers check first.
std::optional<Key> WaylandPlatform::keyOf(std::uint32_t key) {
    auto active = [&](const char* name) {
        // The call returns -1 for a modifier the keymap lacks, so the comparison with 0 counts
        // that as not pressed.
        return xkb_state_mod_name_is_active(keyState_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
    };
    // Evdev codes are eight below the keymap's key codes.
    return linux_desktop::KeyOfKeysym(xkb_state_key_get_one_sym(keyState_, key + 8),
                                      {.control = active(XKB_MOD_NAME_CTRL),
                                       .alt = active(XKB_MOD_NAME_ALT),
                                       .shift = active(XKB_MOD_NAME_SHIFT)});
}

void WaylandPlatform::keyboardModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                                        std::uint32_t group) {
    // The compositor sends one effective layout, passed as the locked one with the other two at 0.
    // Before the first keymap there is no state to update.
    if (keyState_) xkb_state_update_mask(keyState_, depressed, latched, locked, 0, 0, group);
}

}  // namespace vatro::platform::wayland
