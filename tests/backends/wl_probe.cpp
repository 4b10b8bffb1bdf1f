// The backend tests' own Wayland client. It reads commands, one a line, and answers each
// with "ok" (or "error ...") once the compositor has handled it:
//   move X Y            the pointer to output pixel (X, Y)
//   rel DX DY           the pointer by (DX, DY)
//   press B / release B B is left or right
//   toplevels           every toplevel as a task list sees it: "app_id<TAB>title" lines, then ok
//   window W H          a toplevel of another program: W x H, blue, app_id vatro-test-other
//   key K               a key pressed and released on a virtual keyboard (US layout), to the
//                       surface that has the keyboard: Escape Tab Shift+Tab Enter Space Up
//                       Down Left Right
//   keydown K / keyup K that key pressed and held, and let go
//   type TEXT           the rest of the line typed on that keyboard, one key a character
//                       (characters of the US layout's first level: lower-case letters,
//                       digits, blanks)
// Usage: vatro-wl-probe OUTPUT-WIDTH OUTPUT-HEIGHT
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace {

// The two strings arrive in separate events and in no fixed order here, so either may still be
// empty while the other is filled in.
struct Toplevel {
    std::string appId, title;
};

// State shared by main and the listeners. A pointer to the one instance in main is handed to the
// listeners as their data argument, so it must outlive the connection's last dispatch. A global
// stays null when the compositor does not announce it.
struct Probe {
    wl_display* display = nullptr;
    wl_seat* seat = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_virtual_pointer_manager_v1* pointers = nullptr;
    zwlr_foreign_toplevel_manager_v1* toplevels = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
    // Kept by the listeners: managerListener adds an entry, handleListener fills it in and erases
    // it on close. It changes only while events are dispatched.
    std::map<zwlr_foreign_toplevel_handle_v1*, Toplevel> listed;
    // Set by surfaceListener during dispatch; the window command waits on it before it attaches a
    // buffer.
    bool windowConfigured = false;
};

// Milliseconds of the monotonic clock for the time argument of input events: 5 s and 250000000 ns
// give 5250. The cast keeps the low 32 bits, so the value wraps after about 49.7 days; only
// differences between stamps mean anything.
std::uint32_t now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

// The callbacks are matched by position to the protocol's events: title, app_id, output enter,
// output leave, state, done, closed. Their order must not change. Title and app_id are stored as
// they arrive, without waiting for done.
const zwlr_foreign_toplevel_handle_v1_listener handleListener = {
    [](void* data, zwlr_foreign_toplevel_handle_v1* h, const char* title) {
        static_cast<Probe*>(data)->listed[h].title = title;
    },
    [](void* data, zwlr_foreign_toplevel_handle_v1* h, const char* appId) {
        static_cast<Probe*>(data)->listed[h].appId = appId;
    },
    [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    [](void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {},
    [](void*, zwlr_foreign_toplevel_handle_v1*, wl_array*) {},
    [](void*, zwlr_foreign_toplevel_handle_v1*) {},
    [](void* data, zwlr_foreign_toplevel_handle_v1* h) {
        // The entry goes before the proxy is destroyed, so the map holds no key to a dead handle.
        static_cast<Probe*>(data)->listed.erase(h);
        zwlr_foreign_toplevel_handle_v1_destroy(h);
    },
};

// The compositor announces each toplevel here. The handle's listener is attached within this
// callback because its title and app_id events follow, and events of a proxy without a listener
// are dropped.
const zwlr_foreign_toplevel_manager_v1_listener managerListener = {
    [](void* data, zwlr_foreign_toplevel_manager_v1*, zwlr_foreign_toplevel_handle_v1* h) {
        static_cast<Probe*>(data)->listed[h] = {};
        zwlr_foreign_toplevel_handle_v1_add_listener(h, &handleListener, data);
    },
    [](void*, zwlr_foreign_toplevel_manager_v1*) {},
};

// A compositor pings to learn whether a client still responds; the pong must carry back the same
// serial.
const xdg_wm_base_listener wmBaseListener = {
    [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const xdg_surface_listener surfaceListener = {
    [](void* data, xdg_surface* surface, std::uint32_t serial) {
        // The configure must be acknowledged before a buffer is committed to the surface; the flag
        // then lets the window command go on.
        xdg_surface_ack_configure(surface, serial);
        static_cast<Probe*>(data)->windowConfigured = true;
    },
};

// Size proposals and close requests are ignored: the window keeps the size the command gave it.
// The two null entries belong to events of later xdg-shell versions, which cannot arrive because
// the global is bound at version 1.
const xdg_toplevel_listener toplevelListener = {
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    [](void*, xdg_toplevel*) {},
    nullptr,
    nullptr,
};

// Runs once for each announced global and binds those the probe uses, matched by interface name.
// Of several seats the first is kept, so pointer and keyboard act on the same one.
void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto* p = static_cast<Probe*>(data);
    std::string which = interface;
    if (which == wl_seat_interface.name && !p->seat)
        p->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (which == wl_compositor_interface.name)
        p->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (which == wl_shm_interface.name)
        p->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (which == xdg_wm_base_interface.name) {
        p->wmBase = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(p->wmBase, &wmBaseListener, p);
    } else if (which == zwlr_virtual_pointer_manager_v1_interface.name)
        p->pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    else if (which == zwp_virtual_keyboard_manager_v1_interface.name)
        p->keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
            wl_registry_bind(registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
    else if (which == zwlr_foreign_toplevel_manager_v1_interface.name) {
        p->toplevels = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_foreign_toplevel_manager_v1_interface, 1));
        // Attached at once after binding, since the manager answers a bind by announcing the
        // toplevels that already exist.
        zwlr_foreign_toplevel_manager_v1_add_listener(p->toplevels, &managerListener, p);
    }
}

const wl_registry_listener registryListener = {global, [](void*, wl_registry*, std::uint32_t) {}};

// Makes a buffer filled with one colour in anonymous shared memory, or returns null when the
// memory cannot be had. A 100 x 50 buffer has a stride of 400 bytes and a size of 20000, which is
// 5000 pixels.
wl_buffer* blueBuffer(wl_shm* shm, int width, int height) {
    int stride = width * 4;
    std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    int fd = memfd_create("vatro-probe", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return nullptr;
    auto* pixels = static_cast<std::uint32_t*>(mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
    if (pixels == MAP_FAILED) return nullptr;
    // In XRGB8888 the lowest byte is blue and the top byte is ignored.
    for (std::size_t i = 0; i < size / 4; ++i) pixels[i] = 0xff0000ffu;
    // The mapping was only needed for drawing; the pixels stay in the shared memory behind fd.
    munmap(pixels, size);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int>(size));
    wl_buffer* buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, so the pool object can go right after the buffer
    // is created.
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// A virtual keyboard with the US layout of the system's keyboard data.
zwp_virtual_keyboard_v1* makeKeyboard(Probe& p, xkb_keymap** keymapOut) {
    // Null tells keyboardReady that there is no keyboard; keymapOut is then left untouched.
    if (!p.keyboards) return nullptr;
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{"evdev", "pc105", "us", "", ""};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The keymap holds its own reference to the context. The keymap itself passes to the caller
    // through keymapOut, and main releases it at the end.
    xkb_context_unref(context);
    if (!keymap) return nullptr;
    char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
    // The size sent to the compositor counts the terminating null character of the keymap text.
    std::size_t size = std::strlen(text) + 1;
    int fd = memfd_create("vatro-probe-keymap", MFD_CLOEXEC);
    if (fd < 0 || write(fd, text, size) != static_cast<ssize_t>(size)) return nullptr;
    std::free(text);
    zwp_virtual_keyboard_v1* keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(p.keyboards, p.seat);
    zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, static_cast<std::uint32_t>(size));
    close(fd);
    *keymapOut = keymap;
    // The compositor makes a keyboard the seat's own, and sends clients its keymap, at its
    // first event; a client that gets the keymap and keys in one batch drops the keys. So
    // the first event is an empty one, given time to reach the focused client.
    zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
    // The roundtrip makes sure the compositor has handled the empty event; the pause after it is
    // for the focused client, whose progress a roundtrip cannot show.
    wl_display_roundtrip(p.display);
    usleep(100000);
    return keyboard;
}

// The key that types `c` on the keymap's first level, or 0.
std::uint32_t keyTyping(xkb_keymap* keymap, char c) {
    // The cast keeps bytes above 127 from turning negative. Each byte is taken as a code point of
    // its own, so a multi-byte UTF-8 character is not recognised as one character.
    xkb_keysym_t wanted = xkb_utf32_to_keysym(static_cast<unsigned char>(c));
    // Tries each keycode in ascending order, looking at the first layout and its unshifted level
    // only. For 'a' the US keymap gives keycode 38, returned as 30, which is KEY_A. An upper-case
    // 'A' is on the second level and yields 0.
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
        const xkb_keysym_t* syms = nullptr;
        if (xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &syms) == 1 && syms[0] == wanted)
            return code - 8;  // evdev codes are eight below the keymap's
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT-WIDTH OUTPUT-HEIGHT\n", argv[0]);
        return 2;
    }
    // The output size serves as the extent of absolute pointer moves, so it must match the real
    // output for move to hit the pixel asked for.
    auto width = static_cast<std::uint32_t>(std::atoi(argv[1]));
    auto height = static_cast<std::uint32_t>(std::atoi(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "vatro-wl-probe: no Wayland display\n");
        return 1;
    }
    Probe p;
    p.display = display;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &p);
    // The first roundtrip delivers the globals, and the global callback binds them. The second
    // delivers what those new objects send in reply, such as the toplevels already open.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    // The pointer and the seat are needed from the start. A missing keyboard or toplevel manager
    // is reported only by the commands that use it.
    if (!p.pointers || !p.seat) {
        std::fprintf(stderr, "vatro-wl-probe: the compositor offers no virtual pointer\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(p.pointers, p.seat);
    xkb_keymap* keymap = nullptr;
    zwp_virtual_keyboard_v1* keyboard = nullptr;
    // The names that key, keydown and keyup accept, with their evdev codes. The type command does
    // not use this table; it searches the keymap.
    const std::map<std::string, std::uint32_t> keys = {
        {"Escape", KEY_ESC}, {"Tab", KEY_TAB}, {"Enter", KEY_ENTER}, {"Space", KEY_SPACE}, {"Up", KEY_UP},
        {"Down", KEY_DOWN},  {"Left", KEY_LEFT}, {"Right", KEY_RIGHT}};
    // Creates the keyboard at the first command that needs it and reuses it afterwards, so a run
    // without key commands adds none to the seat. On failure it has already written the error
    // answer, so callers just continue, and the next key command tries again.
    auto keyboardReady = [&] {
        if (!keyboard) keyboard = makeKeyboard(p, &keymap);
        if (!keyboard) std::cout << "error the compositor offers no virtual keyboard" << std::endl;
        return keyboard != nullptr;
    };

    std::string line;
    // Each command ends in one "ok" or "error" line. Branches that fail write their error and
    // continue, which skips the "ok" at the bottom. std::endl flushes the answer, so a reader at
    // the other end of a pipe gets it at once.
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command == "move") {
            std::uint32_t x = 0, y = 0;
            in >> x >> y;
            // With an extent of 1920 x 1080, the position 960, 540 is the middle of the output.
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x, y, width, height);
            // The frame closes a group of pointer events that belong together; the motion and
            // button commands each send one.
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "rel") {
            double dx = 0, dy = 0;
            in >> dx >> dy;
            // Wayland's fixed-point numbers have 8 fractional bits, so 1.5 is sent as 384 and
            // fractions of a pixel survive.
            zwlr_virtual_pointer_v1_motion(pointer, now(), wl_fixed_from_double(dx), wl_fixed_from_double(dy));
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "press" || command == "release") {
            std::string which;
            in >> which;
            // Anything other than "right" counts as the left button.
            std::uint32_t button = which == "right" ? BTN_RIGHT : BTN_LEFT;
            zwlr_virtual_pointer_v1_button(pointer, now(), button,
                                           command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                              : WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(pointer);
        } else if (command == "key") {
            std::string name;
            in >> name;
            // "Shift+Tab" loses its first 6 characters and is looked up as "Tab"; the prefix works
            // with every name in the table.
            bool shift = name.rfind("Shift+", 0) == 0;
            auto found = keys.find(shift ? name.substr(6) : name);
            if (found == keys.end()) {
                std::cout << "error unknown key " << name << std::endl;
                continue;
            }
            if (!keyboardReady()) continue;
            // The keymap numbers its modifiers and the mask has one bit for each: index 0 gives
            // mask 1.
            std::uint32_t shiftMask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
            if (shift) {
                zwp_virtual_keyboard_v1_key(keyboard, now(), KEY_LEFTSHIFT, WL_KEYBOARD_KEY_STATE_PRESSED);
                // Modifier state travels in its own request, apart from the Shift key's press, and
                // must come before the key it is to affect. Afterwards Shift is released and the
                // mask cleared, so later keys are plain again.
                zwp_virtual_keyboard_v1_modifiers(keyboard, shiftMask, 0, 0, 0);
            }
            zwp_virtual_keyboard_v1_key(keyboard, now(), found->second, WL_KEYBOARD_KEY_STATE_PRESSED);
            zwp_virtual_keyboard_v1_key(keyboard, now(), found->second, WL_KEYBOARD_KEY_STATE_RELEASED);
            if (shift) {
                zwp_virtual_keyboard_v1_key(keyboard, now(), KEY_LEFTSHIFT, WL_KEYBOARD_KEY_STATE_RELEASED);
                zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
            }
        } else if (command == "keydown" || command == "keyup") {
            std::string name;
            in >> name;
            // The name is looked up whole, so a "Shift+" prefix is an unknown key here.
            auto found = keys.find(name);
            if (found == keys.end()) {
                std::cout << "error unknown key " << name << std::endl;
                continue;
            }
            if (!keyboardReady()) continue;
            zwp_virtual_keyboard_v1_key(keyboard, now(), found->second,
                                        command == "keydown" ? WL_KEYBOARD_KEY_STATE_PRESSED
                                                             : WL_KEYBOARD_KEY_STATE_RELEASED);
        } else if (command == "type") {
            std::string text;
            // Blanks between the command and the text are skipped, so the typed text cannot begin
            // with one; blanks inside it and at its end are kept.
            std::getline(in >> std::ws, text);
            if (!keyboardReady()) continue;
            // A continue inside the character loop would only go on to the next character, so the
            // failure is carried out of it in this flag.
            bool typed = true;
            for (char c : text) {
                std::uint32_t key = keyTyping(keymap, c);
                // Stops at the first character without a key; the keys for those before it have
                // already been requested.
                if (!key) {
                    std::cout << "error no key types " << c << std::endl;
                    typed = false;
                    break;
                }
                zwp_virtual_keyboard_v1_key(keyboard, now(), key, WL_KEYBOARD_KEY_STATE_PRESSED);
                zwp_virtual_keyboard_v1_key(keyboard, now(), key, WL_KEYBOARD_KEY_STATE_RELEASED);
            }
            if (!typed) continue;
        } else if (command == "toplevels") {
            if (!p.toplevels) {
                std::cout << "error the compositor lists no toplevels" << std::endl;
                continue;
            }
            // Brings the list up to date before it is printed, since events are read only during a
            // dispatch.
            wl_display_roundtrip(display);
            // The order is that of the handles' addresses in the map, not the order in which the
            // windows opened.
            for (auto& [handle, t] : p.listed) std::cout << t.appId << '\t' << t.title << '\n';
        } else if (command == "window") {
            int w = 0, h = 0;
            in >> w >> h;
            wl_surface* surface = wl_compositor_create_surface(p.compositor);
            xdg_surface* xs = xdg_wm_base_get_xdg_surface(p.wmBase, surface);
            xdg_surface_add_listener(xs, &surfaceListener, &p);
            xdg_toplevel* top = xdg_surface_get_toplevel(xs);
            xdg_toplevel_add_listener(top, &toplevelListener, &p);
            xdg_toplevel_set_app_id(top, "vatro-test-other");
            xdg_toplevel_set_title(top, "another program");
            // This commit has no buffer yet: it asks the compositor for the first configure, which
            // xdg-shell requires before content may be attached.
            wl_surface_commit(surface);
            // The work happens in the condition: dispatch blocks until events arrive and runs
            // surfaceListener. A negative result means the connection failed and ends the wait
            // too.
            while (!p.windowConfigured && wl_display_dispatch(display) >= 0) {
            }
            wl_surface_attach(surface, blueBuffer(p.shm, w, h), 0, 0);
            wl_surface_commit(surface);
        } else {
            std::cout << "error unknown command " << command << std::endl;
            continue;
        }
        // The compositor handles requests in order, so once this roundtrip returns it has handled
        // those the command sent. That is what the "ok" stands for.
        if (wl_display_roundtrip(display) < 0) {
            std::cout << "error the compositor is gone" << std::endl;
            return 1;
        }
        std::cout << "ok" << std::endl;
    }
    // Still null when no command created the keyboard.
    if (keymap) xkb_keymap_unref(keymap);
    wl_display_disconnect(display);
    return 0;
}
