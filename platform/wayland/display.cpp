// The connection: the registry's globals, the first output and its logical size, the signal
// fd, and the factory that says whether this compositor can hold the bar at all.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/wayland/wayland_internal.h"
#include "platform/wayland/wayland_libraries.h"
#include "platform/wayland/wayland_platform.h"

namespace vatro::platform::wayland {

// Listener tables need plain functions; these forward to the platform's members.
struct Listeners {
    static void global(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version) {
        static_cast<WaylandPlatform*>(data)->bindGlobal(name, interface, version);
    }
    static void globalRemove(void* data, wl_registry*, std::uint32_t name) {
        static_cast<WaylandPlatform*>(data)->removeGlobal(name);
    }
};

namespace {

const wl_registry_listener kRegistryListener = {Listeners::global, Listeners::globalRemove};

const xdg_wm_base_listener kWmBaseListener = {
    [](void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); },
};

const wl_output_listener kOutputListener = {
    [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
       const char*, std::int32_t) {},
    [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
        if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<Output*>(data)->mode = {width, height};
    },
    [](void* data, wl_output*) {
        auto* output = static_cast<Output*>(data);
        output->owner->outputChanged(*output);
    },
    [](void* data, wl_output*, std::int32_t factor) { static_cast<Output*>(data)->scale = std::max(1, factor); },
    nullptr,  // name and description: later versions than the one bound
    nullptr,
};

const zxdg_output_v1_listener kXdgOutputListener = {
    [](void*, zxdg_output_v1*, std::int32_t, std::int32_t) {},
    [](void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
        static_cast<Output*>(data)->logical = {width, height};
    },
    [](void* data, zxdg_output_v1*) {
        auto* output = static_cast<Output*>(data);
        output->owner->outputChanged(*output);
    },
    [](void*, zxdg_output_v1*, const char*) {},
    [](void*, zxdg_output_v1*, const char*) {},
};

// A connection lost and left as it is, still reachable.
wl_display* volatile abandonedDisplay = nullptr;
wl_cursor_theme* volatile abandonedCursors = nullptr;

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
        std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

WaylandPlatform::WaylandPlatform(wl_display* display)
    : display_(display), fontPreparation_(LoadWaylandFontLibraries) {
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    // The globals first, then what the bound objects announce (output modes and sizes).
    wl_display_roundtrip(display_);
    if (!usable()) return;
    wl_display_roundtrip(display_);
    scale_ = pendingScale_ = std::clamp(outputs_.front()->scale, 1, 4);

    sessionEnd_.start();

    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
}

void WaylandPlatform::showRequested() {
    if (firstMapDone_) return;
    firstMapDone_ = true;
    flush();
    // The fonts only now, so that nothing of them delays the first commit. All of the bar's
    // text is in the bold face of the framework's font, as are a dialog's buttons: that face is
    // opened on the font thread too (and its 96-DPI one, whose advances lay text out), so the
    // paint after the compositor's answer finds it ready.
    FontSpec bar;
    bar.bold = true;
    bar.dpi = dpi();
    fontPreparation_.start([this, bar] {
        fonts_.prepare(bar);
        if (bar.dpi != 96) fonts_.prepare(bar.designed());
    });
    services_.startDriveThreads();
}

void WaylandPlatform::painted() {
    if (std::exchange(cursorLoaded_, true) || cursorTheme_) return;
    // The theme's files are read once the first window has painted, its buffer sent first:
    // no window needs the pointer's image before it shows something.
    flush();
    loadCursor();
}

WaylandPlatform::~WaylandPlatform() {
    if (keyState_) xkb_state_unref(keyState_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (xkb_) xkb_context_unref(xkb_);
    if (!alive()) {
        // The compositor has gone: nothing more goes over its connection, not even the
        // destructors' requests. The process is ending; what the connection holds stays
        // reachable here and the system frees it.
        abandonedDisplay = display_;
        abandonedCursors = cursorTheme_;
        return;
    }
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    if (relativePointer_) zwp_relative_pointer_v1_destroy(relativePointer_);
    if (relativeManager_) zwp_relative_pointer_manager_v1_destroy(relativeManager_);
    if (pointer_) wl_pointer_destroy(pointer_);
    if (keyboard_) wl_keyboard_destroy(keyboard_);
    if (seat_) wl_seat_destroy(seat_);
    for (auto& output : outputs_) {
        if (output->xdgOutput) zxdg_output_v1_destroy(output->xdgOutput);
        wl_output_destroy(output->output);
    }
    if (xdgOutputs_) zxdg_output_manager_v1_destroy(xdgOutputs_);
    if (decorations_) zxdg_decoration_manager_v1_destroy(decorations_);
    if (activation_) xdg_activation_v1_destroy(activation_);
    if (layerShell_) zwlr_layer_shell_v1_destroy(layerShell_);
    if (wmBase_) xdg_wm_base_destroy(wmBase_);
    if (shm_) wl_shm_destroy(shm_);
    if (compositor_) wl_compositor_destroy(compositor_);
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

bool WaylandPlatform::usable() const {
    return compositor_ && shm_ && wmBase_ && layerShell_ && !outputs_.empty();
}

void WaylandPlatform::bindGlobal(std::uint32_t name, const char* interface, std::uint32_t version) {
    std::string_view which = interface;
    if (which == wl_compositor_interface.name) {
        compositor_ = Bind<wl_compositor>(registry_, name, &wl_compositor_interface, version, 4);
    } else if (which == wl_shm_interface.name) {
        shm_ = Bind<wl_shm>(registry_, name, &wl_shm_interface, version, 1);
    } else if (which == xdg_wm_base_interface.name) {
        wmBase_ = Bind<xdg_wm_base>(registry_, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(wmBase_, &kWmBaseListener, this);
    } else if (which == zwlr_layer_shell_v1_interface.name) {
        layerShellVersion_ = std::min(version, 4u);
        layerShell_ = Bind<zwlr_layer_shell_v1>(registry_, name, &zwlr_layer_shell_v1_interface, version, 4);
    } else if (which == zxdg_decoration_manager_v1_interface.name) {
        decorations_ = Bind<zxdg_decoration_manager_v1>(registry_, name, &zxdg_decoration_manager_v1_interface,
                                                        version, 1);
    } else if (which == xdg_activation_v1_interface.name) {
        activation_ = Bind<xdg_activation_v1>(registry_, name, &xdg_activation_v1_interface, version, 1);
    } else if (which == zwp_relative_pointer_manager_v1_interface.name) {
        relativeManager_ = Bind<zwp_relative_pointer_manager_v1>(registry_, name,
                                                                 &zwp_relative_pointer_manager_v1_interface, version, 1);
    } else if (which == wl_seat_interface.name && !seat_) {
        seat_ = Bind<wl_seat>(registry_, name, &wl_seat_interface, version, 5);
        seatName_ = name;
        static const wl_seat_listener kSeatListener = {
            [](void* data, wl_seat*, std::uint32_t caps) { static_cast<WaylandPlatform*>(data)->seatCapabilities(caps); },
            [](void*, wl_seat*, const char*) {},
        };
        wl_seat_add_listener(seat_, &kSeatListener, this);
    } else if (which == wl_output_interface.name) {
        auto output = std::make_unique<Output>();
        output->owner = this;
        output->name = name;
        output->output = Bind<wl_output>(registry_, name, &wl_output_interface, version, 2);
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        if (xdgOutputs_) {
            output->xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, output->output);
            zxdg_output_v1_add_listener(output->xdgOutput, &kXdgOutputListener, output.get());
        }
        outputs_.push_back(std::move(output));
    } else if (which == zxdg_output_manager_v1_interface.name) {
        xdgOutputs_ = Bind<zxdg_output_manager_v1>(registry_, name, &zxdg_output_manager_v1_interface, version, 2);
        for (auto& output : outputs_) {
            if (output->xdgOutput) continue;
            output->xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs_, output->output);
            zxdg_output_v1_add_listener(output->xdgOutput, &kXdgOutputListener, output.get());
        }
    }
}

void WaylandPlatform::removeGlobal(std::uint32_t name) {
    // Only an output can sensibly go away under a running desktop.
    for (auto it = outputs_.begin(); it != outputs_.end(); ++it) {
        if ((*it)->name != name) continue;
        if ((*it)->xdgOutput) zxdg_output_v1_destroy((*it)->xdgOutput);
        wl_output_destroy((*it)->output);
        outputs_.erase(it);
        if (!outputs_.empty()) outputChanged(*outputs_.front());
        return;
    }
}

void WaylandPlatform::outputChanged(const Output& output) {
    if (outputs_.empty() || &output != outputs_.front().get()) return;
    // The bar lost its surface with its output; it comes back on the output there is now.
    for (WaylandWindow* window : windows_)
        if (window->isLayer()) window->restoreRole();
    // A new scale is a new density: the program hears of it as of a changed screen, once
    // the batch that told it (the output's size in the new logical pixels too) is read.
    pendingScale_ = std::clamp(output.scale, 1, 4);
    if (pendingScale_ != scale_) notices_.screenChanged();
    Size now = screenAt(pendingScale_);
    if (now == announcedScreen_ || now.width <= 0 || now.height <= 0) return;
    // The first size is the one the program starts with, not a change.
    if (announcedScreen_.width > 0) notices_.screenChanged();
    announcedScreen_ = now;
}

void WaylandPlatform::applyScale() {
    if (pendingScale_ == scale_) return;
    scale_ = pendingScale_;
    loadCursor();
    for (WaylandWindow* window : windows_) window->scaleChanged();
}

void WaylandPlatform::loadCursor() {
    // The theme's images at the output's density, so the compositor need not enlarge them.
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
    cursorTheme_ = nullptr;
    cursorImage_ = nullptr;
    const char* sizeText = std::getenv("XCURSOR_SIZE");
    int cursorSize = sizeText ? std::atoi(sizeText) : 0;
    if (cursorSize <= 0 || cursorSize > 256) cursorSize = 24;
    cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), cursorSize * scale_, shm_);
    if (!cursorTheme_) return;
    wl_cursor* cursor = wl_cursor_theme_get_cursor(cursorTheme_, "left_ptr");
    if (!cursor) cursor = wl_cursor_theme_get_cursor(cursorTheme_, "default");
    if (!cursor || cursor->image_count == 0) return;
    cursorImage_ = cursor->images[0];
    // A theme without images of that size gives its nearest; one not divisible by the
    // scale is shown at scale 1 rather than refused.
    int bufferScale = cursorImage_->width % scale_ == 0 && cursorImage_->height % scale_ == 0 ? scale_ : 1;
    if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(compositor_);
    wl_surface_set_buffer_scale(cursorSurface_, bufferScale);
    wl_surface_attach(cursorSurface_, wl_cursor_image_get_buffer(cursorImage_), 0, 0);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, static_cast<std::int32_t>(cursorImage_->width),
                             static_cast<std::int32_t>(cursorImage_->height));
    wl_surface_commit(cursorSurface_);
    cursorScale_ = bufferScale;
    // The pointer on one of our surfaces shows the new image at once.
    if (pointer_ && pointerFocus_ && enterSerial_) setCursor();
}

void WaylandPlatform::setCursor() {
    if (!cursorSurface_ || !cursorImage_ || !pointer_) return;
    wl_pointer_set_cursor(pointer_, enterSerial_, cursorSurface_,
                          static_cast<std::int32_t>(cursorImage_->hotspot_x) / cursorScale_,
                          static_cast<std::int32_t>(cursorImage_->hotspot_y) / cursorScale_);
}

Size WaylandPlatform::screenSize() { return screenAt(scale_); }

Size WaylandPlatform::screenAt(int scale) const {
    if (outputs_.empty()) return {};
    const Output& first = *outputs_.front();
    if (first.logical.width > 0 && first.logical.height > 0)
        return {first.logical.width * scale, first.logical.height * scale};
    return {first.mode.width / first.scale * scale, first.mode.height / first.scale * scale};
}

std::unique_ptr<Window> WaylandPlatform::createWindow(const WindowOptions& options, WindowEvents& events) {
    return std::make_unique<WaylandWindow>(*this, options, events);
}

bool WaylandPlatform::hideOwnWindow(std::string_view title) {
    // The application's own window is never shown, so finding it is all that hiding it takes.
    if (title == applicationTitle_) return true;
    for (WaylandWindow* window : windows_) {
        if (window->title() == title) {
            window->hide();
            return true;
        }
    }
    return false;
}

WaylandWindow* WaylandPlatform::find(wl_surface* surface) const {
    if (!surface) return nullptr;
    for (WaylandWindow* window : windows_)
        if (window->surface() == surface) return window;
    return nullptr;
}

WaylandWindow* WaylandPlatform::popupParent(const WaylandWindow* popup) const {
    if (pointerFocus_ && pointerFocus_ != popup && pointerFocus_->mapped()) return pointerFocus_;
    if (keyboardFocus_ && keyboardFocus_ != popup && keyboardFocus_->mapped()) return keyboardFocus_;
    for (WaylandWindow* window : windows_)
        if (window->isLayer() && window->mapped()) return window;
    for (WaylandWindow* window : windows_)
        if (window != popup && !window->isPopup() && window->mapped()) return window;
    return nullptr;
}

bool WaylandPlatform::hasMenu(const WaylandWindow& parent) const {
    for (const WaylandWindow* window : windows_)
        if (window->isPopup() && window->grabs() && window->visible() && window->parent() == &parent) return true;
    return false;
}

void WaylandPlatform::windowDestroyed(WaylandWindow* window) {
    windowHidden(window);
    std::erase(windows_, window);
}

void WaylandPlatform::windowHidden(WaylandWindow* window) {
    // Popups go before their parent: the protocol wants the topmost one destroyed first.
    for (WaylandWindow* other : std::vector<WaylandWindow*>(windows_))
        if (other->parent() == window && other->visible()) other->popupDone();
    if (pointerFocus_ == window) pointerFocus_ = nullptr;
    if (keyboardFocus_ == window) keyboardFocus_ = nullptr;
    for (auto& owner : pressOwner_)
        if (owner == window) owner = nullptr;
    if (move_.window == window) move_ = {};
    if (wmMove_ == window) wmMove_ = nullptr;
}

void WaylandPlatform::flush() {
    if (alive() && wl_display_flush(display_) < 0 && errno != EAGAIN) dead_ = true;
}

}  // namespace vatro::platform::wayland

namespace vatro::platform {

std::unique_ptr<Platform> CreateWaylandPlatform(WaylandAbsence* why) {
    WaylandAbsence ignored;
    if (!why) why = &ignored;
    // Only where the environment names a Wayland display, as DISPLAY names an X one.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    *why = WaylandAbsence::NotNamed;
    if (!name || !*name) return nullptr;
    wayland::LoadWaylandLibraries();
    *why = WaylandAbsence::Unreachable;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        wayland::UnloadWaylandLibraries();
        return nullptr;
    }
    auto platform = std::make_unique<wayland::WaylandPlatform>(display);
    *why = WaylandAbsence::NoLayerShell;
    if (!platform->usable()) {
        // The program runs on X11 then, which needs nothing of these.
        platform.reset();
        wayland::UnloadWaylandLibraries();
        return nullptr;
    }
    return platform;
}

}  // namespace vatro::platform
