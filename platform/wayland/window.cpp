// Windows: the bar as a layer surface anchored to the corner its position touches, dialogs as
// fixed-size xdg toplevels with the compositor's decorations, menus, lists and hints as xdg
// popups; painting into two shm buffers, committing only damage and only on frame callbacks.
#include <cstring>
#include <utility>

#include "platform/classic_frame.h"
#include "platform/damage.h"
#include "platform/wayland/wayland_internal.h"

namespace vatro::platform::wayland {

const zwlr_layer_surface_v1_listener WaylandWindow::kLayerListener = {
    [](void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial, std::uint32_t, std::uint32_t) {
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        static_cast<WaylandWindow*>(data)->configured(serial);
    },
    [](void* data, zwlr_layer_surface_v1*) {
        // The output went away. The surface is gone for good; a new one is made at the next show.
        auto* w = static_cast<WaylandWindow*>(data);
        w->destroyRole();
    },
};

const xdg_surface_listener WaylandWindow::kXdgSurfaceListener = {
    [](void* data, xdg_surface* surface, std::uint32_t serial) {
        xdg_surface_ack_configure(surface, serial);
        static_cast<WaylandWindow*>(data)->configured(serial);
    },
};

const xdg_toplevel_listener WaylandWindow::kToplevelListener = {
    [](void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {},
    [](void* data, xdg_toplevel*) {
        auto* w = static_cast<WaylandWindow*>(data);
        if (w->options_.closeBox) w->events_.closeRequested();
    },
    nullptr,  // bounds and capabilities: later versions than the one bound
    nullptr,
};

const xdg_popup_listener WaylandWindow::kPopupListener = {
    [](void* data, xdg_popup*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t) {
        auto* w = static_cast<WaylandWindow*>(data);
        if (w->parent_) {
            Point origin = w->parent_->position();
            w->position_ = {origin.x + x * w->platform_.scale(), origin.y + y * w->platform_.scale()};
        }
    },
    [](void* data, xdg_popup*) { static_cast<WaylandWindow*>(data)->popupDone(); },
    nullptr,  // repositioned: a later version than the one bound
};

const wl_callback_listener WaylandWindow::kFrameListener = {
    [](void* data, wl_callback* callback, std::uint32_t) {
        auto* w = static_cast<WaylandWindow*>(data);
        wl_callback_destroy(callback);
        if (w->frame_ == callback) w->frame_ = nullptr;
    },
};

const xdg_activation_token_v1_listener WaylandWindow::kActivationListener = {
    [](void* data, xdg_activation_token_v1* token, const char* text) {
        auto* w = static_cast<WaylandWindow*>(data);
        if (w->activation_ == token && w->surface_) xdg_activation_v1_activate(w->platform_.activation(), text, w->surface_);
        xdg_activation_token_v1_destroy(token);
        if (w->activation_ == token) w->activation_ = nullptr;
    },
};

WaylandWindow::WaylandWindow(WaylandPlatform& platform, const WindowOptions& options, WindowEvents& events)
    : platform_(platform), events_(events), options_(options) {
    // Where the compositor draws no frames, a dialog draws a plain one of its own.
    if (!platform_.decorations()) ownFrame_ = ClassicFrame(options_.kind, 96 * platform_.scale());
    platform_.windowCreated(this);
}

WaylandWindow::~WaylandWindow() {
    if (visible_) hide();
    platform_.windowDestroyed(this);
}

void WaylandWindow::createRole() {
    if (!platform_.alive()) return;
    // A popup needs a shown window to stand on; without one there is nothing to show it over.
    if (isPopup() && !platform_.popupParent(this)) return;
    configured_ = false;
    lastCommitted_ = -1;
    surface_ = wl_compositor_create_surface(platform_.compositor());
    wl_surface_set_user_data(surface_, this);
    bufferScale_ = platform_.scale();
    if (bufferScale_ > 1) wl_surface_set_buffer_scale(surface_, bufferScale_);
    // The surface's size in the compositor's coordinates; the buffers keep device pixels.
    Size size{std::max(1, platform_.toSurface(surfaceSize().width)),
              std::max(1, platform_.toSurface(surfaceSize().height))};
    if (isLayer()) {
        createLayerRole(size);
    } else {
        xdgSurface_ = xdg_wm_base_get_xdg_surface(platform_.wmBase(), surface_);
        xdg_surface_add_listener(xdgSurface_, &kXdgSurfaceListener, this);
        if (isPopup())
            createPopupRole(size);
        else
            createToplevelRole(size);
    }
    wl_surface_commit(surface_);
}

void WaylandWindow::createLayerRole(Size size) {
    layer_ = zwlr_layer_shell_v1_get_layer_surface(
        platform_.layerShell(), surface_, platform_.firstOutput(),
        topmost_ ? ZWLR_LAYER_SHELL_V1_LAYER_TOP : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM, "vatro");
    zwlr_layer_surface_v1_add_listener(layer_, &kLayerListener, this);
    zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(size.width),
                                   static_cast<std::uint32_t>(size.height));
    // Margins count from the output's edge, as positions do on X11, whatever panels claim.
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    // A new layer surface takes no keyboard; updateKeyboard asks for it when needed.
    interactivity_ = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
    placeLayer();
}

void WaylandWindow::createPopupRole(Size size) {
    parent_ = platform_.popupParent(this);
    // The bar takes the keyboard for its menu before the menu's grab begins: the
    // compositor moves no focus while a popup grab holds it.
    parent_->updateKeyboard();
    xdg_positioner* positioner = xdg_wm_base_create_positioner(platform_.wmBase());
    xdg_positioner_set_size(positioner, size.width, size.height);
    Point origin = parent_->position();
    xdg_positioner_set_anchor_rect(positioner, platform_.toSurface(position_.x - origin.x),
                                   platform_.toSurface(position_.y - origin.y), 1, 1);
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_constraint_adjustment(
        positioner, XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y |
                        XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X | XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y);
    bool toLayer = parent_->layer_ != nullptr;
    popup_ = xdg_surface_get_popup(xdgSurface_, toLayer ? nullptr : parent_->xdgSurface_, positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(popup_, &kPopupListener, this);
    if (toLayer) zwlr_layer_surface_v1_get_popup(parent_->layer_, popup_);
    if (options_.grabPointer && platform_.seat() && platform_.lastPressSerial())
        xdg_popup_grab(popup_, platform_.seat(), platform_.lastPressSerial());
}

void WaylandWindow::createToplevelRole(Size size) {
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
    xdg_toplevel_set_title(toplevel_, options_.title.c_str());
    xdg_toplevel_set_app_id(toplevel_, "vatro");
    // Fixed size: the compositor floats it and never tiles or resizes it.
    xdg_toplevel_set_min_size(toplevel_, size.width, size.height);
    xdg_toplevel_set_max_size(toplevel_, size.width, size.height);
    if (platform_.decorations()) {
        decoration_ = zxdg_decoration_manager_v1_get_toplevel_decoration(platform_.decorations(), toplevel_);
        zxdg_toplevel_decoration_v1_set_mode(decoration_, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
}

void WaylandWindow::destroyRole() {
    if (frame_) wl_callback_destroy(frame_);
    frame_ = nullptr;
    if (activation_) xdg_activation_token_v1_destroy(activation_);
    activation_ = nullptr;
    if (decoration_) zxdg_toplevel_decoration_v1_destroy(decoration_);
    if (popup_) xdg_popup_destroy(popup_);
    if (toplevel_) xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
    if (layer_) zwlr_layer_surface_v1_destroy(layer_);
    if (surface_) wl_surface_destroy(surface_);
    decoration_ = nullptr;
    popup_ = nullptr;
    toplevel_ = nullptr;
    xdgSurface_ = nullptr;
    layer_ = nullptr;
    surface_ = nullptr;
    parent_ = nullptr;
    configured_ = false;
    // The compositor may still read a buffer it was given; new ones are made for the next show.
    for (auto& buffer : buffers_)
        if (buffer.busy) buffer.reset();
    retired_.clear();
}

void WaylandWindow::placeLayer() {
    // Anchored to the corner the position touches, so the bar stays in its corner whatever
    // the compositor does; otherwise to the top left with the position as margins.
    Size screen = platform_.screenSize();
    Size size = options_.clientSize;
    std::uint32_t anchor = 0;
    int top = 0, right = 0, bottom = 0, left = 0;
    if (position_.x != 0 && position_.x + size.width == screen.width) {
        anchor |= ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
    } else {
        anchor |= ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT;
        left = position_.x;
    }
    if (position_.y != 0 && position_.y + size.height == screen.height) {
        anchor |= ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM;
    } else {
        anchor |= ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP;
        top = position_.y;
    }
    zwlr_layer_surface_v1_set_anchor(layer_, anchor);
    zwlr_layer_surface_v1_set_margin(layer_, platform_.toSurface(top), platform_.toSurface(right),
                                     platform_.toSurface(bottom), platform_.toSurface(left));
}

Point WaylandWindow::onLogicalGrid(Point at) const {
    // As the margins round: toward zero.
    const int scale = platform_.scale();
    return {at.x / scale * scale, at.y / scale * scale};
}

void WaylandWindow::scaleChanged() {
    if (!platform_.decorations()) ownFrame_ = ClassicFrame(options_.kind, 96 * platform_.scale());
    dropBuffers();
    lastCommitted_ = -1;
    frameDamaged_ = true;
    if (visible_) damage_.assign(1, Rect{0, 0, options_.clientSize.width, options_.clientSize.height});
    if (!isLayer()) return;
    // The bar keeps its place on the screen, in the output's pixels, as far as the new
    // scale's grid allows; its margins count in the new logical pixels.
    Point shown = onLogicalGrid(position_);
    if (shown != position_) {
        position_ = shown;
        events_.moved(shown);
    }
    if (layer_ && platform_.alive()) placeLayer();
}

void WaylandWindow::configured(std::uint32_t) {
    if (configured_) return;
    configured_ = true;
    frameDamaged_ = true;
    damage_.assign(1, Rect{0, 0, options_.clientSize.width, options_.clientSize.height});
}

Size WaylandWindow::surfaceSize() const {
    return {ownFrame_.left + options_.clientSize.width + ownFrame_.right,
            ownFrame_.top + options_.clientSize.height + ownFrame_.bottom};
}

bool WaylandWindow::frameButton(Point surface, bool pressed) {
    if (ownFrame_.top == 0) return false;
    FramePart part = FramePartAt(ownFrame_, options_.clientSize, surface, options_.closeBox);
    if (part == FramePart::Client) return closePressed_ && !pressed && std::exchange(closePressed_, false);
    if (pressed) {
        closePressed_ = part == FramePart::CloseBox;
        if (part == FramePart::Caption && toplevel_) xdg_toplevel_move(toplevel_, platform_.seat(), platform_.lastPressSerial());
    } else if (std::exchange(closePressed_, false) && part == FramePart::CloseBox) {
        events_.closeRequested();
    }
    return true;
}

void WaylandWindow::setPosition(Point outerTopLeft) {
    if (isLayer()) {
        // A layer surface stands on whole logical pixels: the place asked for, as the
        // compositor can show it, is the place the program keeps (and saves).
        Point shown = onLogicalGrid(outerTopLeft);
        if (shown != outerTopLeft) events_.moved(shown);
        outerTopLeft = shown;
    }
    if (outerTopLeft == position_) return;
    position_ = outerTopLeft;
    // The compositor places toplevels; a popup keeps the place it was opened at.
    if (layer_ && platform_.alive()) {
        placeLayer();
        wl_surface_commit(surface_);
    }
}

void WaylandWindow::setClientSize(Size size) {
    if (size == options_.clientSize) return;
    options_.clientSize = size;
    dropBuffers();
    lastCommitted_ = -1;
    damage_.assign(1, Rect{0, 0, size.width, size.height});
    if (!surface_ || !platform_.alive()) return;
    frameDamaged_ = true;
    Size surface{std::max(1, platform_.toSurface(surfaceSize().width)),
                 std::max(1, platform_.toSurface(surfaceSize().height))};
    if (layer_) {
        zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(surface.width),
                                       static_cast<std::uint32_t>(surface.height));
        placeLayer();
    } else if (toplevel_) {
        xdg_toplevel_set_min_size(toplevel_, surface.width, surface.height);
        xdg_toplevel_set_max_size(toplevel_, surface.width, surface.height);
    } else if (popup_) {
        // A popup of another size is a new popup.
        bool shown = visible_;
        hide();
        if (shown) show();
    }
}

void WaylandWindow::setTitle(const std::string& title) {
    options_.title = title;
    if (toplevel_ && platform_.alive()) xdg_toplevel_set_title(toplevel_, title.c_str());
    if (ownFrame_.top > 0) frameDamaged_ = true;
}

void WaylandWindow::setTopmost(bool topmost) {
    if (topmost == topmost_) return;
    topmost_ = topmost;
    if (layer_ && platform_.alive() && platform_.layerShellVersion() >= 2) {
        zwlr_layer_surface_v1_set_layer(layer_, topmost ? ZWLR_LAYER_SHELL_V1_LAYER_TOP
                                                        : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM);
        wl_surface_commit(surface_);
    }
}

void WaylandWindow::show() {
    if (visible_) return;
    visible_ = true;
    createRole();
    platform_.showRequested();
}

void WaylandWindow::hide() {
    if (!visible_) return;
    visible_ = false;
    WaylandWindow* parent = parent_;
    platform_.windowHidden(this);
    destroyRole();
    damage_.clear();
    // A dialog may not show again this run: its buffers (the About box's two are close to a
    // megabyte) go with it, and the next showing paints into new ones. Menus and hints come
    // and go too often for that.
    if (!isPopup() && !isLayer())
        for (auto& buffer : buffers_) buffer.reset();
    // Given back before whatever the closed menu opens next maps and wants the focus.
    if (parent) parent->updateKeyboard();
}

void WaylandWindow::updateKeyboard() {
    if (!layer_ || !platform_.alive()) return;
    // An open menu of the bar has the keyboard, as a menu grabs it; in move mode the bar
    // takes it when clicked; otherwise the user's windows keep it. Before version 4 the
    // request knows only yes or no.
    //
    // Below the windows a compositor may give a surface the keyboard for a click and keep
    // it there after the surface asks for none (sway), so there move mode does not ask: its
    // "OK" is clicked. A menu asks on either layer, for as long as it is open.
    const bool onDemand = platform_.layerShellVersion() >= 4;
    std::uint32_t wanted = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
    if (platform_.hasMenu(*this))
        wanted = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE;
    else if (topmost_ && events_.wantsKeys())
        wanted = onDemand ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                          : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE;
    if (wanted == interactivity_) return;
    interactivity_ = wanted;
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, wanted);
    wl_surface_commit(surface_);
}

void WaylandWindow::bringToFront() {
    // The same surface, where the user left it: a toplevel made anew would be placed anew.
    // xdg-shell itself can neither restore nor raise a toplevel; the activation protocol
    // asks the compositor to, with the press that asked for it, and the compositor's policy
    // decides (it may only mark the window as wanting attention).
    if (!visible_ || !toplevel_ || !platform_.alive() || !platform_.activation() || activation_) return;
    activation_ = xdg_activation_v1_get_activation_token(platform_.activation());
    xdg_activation_token_v1_add_listener(activation_, &kActivationListener, this);
    if (platform_.seat() && platform_.lastPressSerial())
        xdg_activation_token_v1_set_serial(activation_, platform_.lastPressSerial(), platform_.seat());
    if (wl_surface* asking = platform_.pointerSurface()) xdg_activation_token_v1_set_surface(activation_, asking);
    xdg_activation_token_v1_set_app_id(activation_, "vatro");
    xdg_activation_token_v1_commit(activation_);
}

void WaylandWindow::popupDone() {
    if (!visible_) return;
    hide();
    events_.closeRequested();
}

void WaylandWindow::invalidate(const Rect& client) {
    Rect area = client.intersected({0, 0, options_.clientSize.width, options_.clientSize.height});
    if (area.empty() || !visible_) return;
    AddDamage(damage_, area);
}

void WaylandWindow::beginMove(Point client) {
    if (visible_ && surface_) platform_.startMove(*this, client);
}

void WaylandWindow::dropBuffers() {
    std::erase_if(retired_, [](const std::unique_ptr<ShmBuffer>& b) { return !b->busy; });
    for (auto& buffer : buffers_) {
        if (buffer.busy && surface_) {
            retired_.push_back(std::make_unique<ShmBuffer>());
            buffer.moveTo(*retired_.back());
        }
        buffer.reset();
    }
}

ShmBuffer* WaylandWindow::freeBuffer() {
    Size size{std::max(1, surfaceSize().width), std::max(1, surfaceSize().height)};
    for (int i = 0; i < 2; ++i) {
        // The buffer just committed keeps what the screen shows; the other one is drawn on.
        int pick = lastCommitted_ < 0 ? i : (lastCommitted_ + 1 + i) % 2;
        ShmBuffer& b = buffers_[pick];
        if (b.busy) continue;
        if (!b.buffer && !b.create(platform_.shm(), size)) return nullptr;
        if (lastCommitted_ >= 0 && pick != lastCommitted_)
            std::memcpy(b.pixels, buffers_[lastCommitted_].pixels, b.bytes);
        lastCommitted_ = pick;
        return &b;
    }
    return nullptr;
}

void WaylandWindow::paintDamage() {
    bool framePaint = frameDamaged_ && ownFrame_.top > 0;
    if ((damage_.empty() && !framePaint) || !mapped() || frame_ || !surface_) return;
    // Nothing is attached until the fonts are ready; the loop comes back when they are.
    if (!platform_.fontsReady()) return;
    ShmBuffer* buffer = freeBuffer();
    if (!buffer) return;
    if (framePaint) {
        frameDamaged_ = false;
        ShmCanvas whole(platform_.fonts(), buffer->pixels, buffer->size);
        const int dpi = 96 * platform_.scale();
        PaintClassicFrame(whole, {0, 0, buffer->size.width, buffer->size.height}, ownFrame_,
                          {options_.title, options_.closeBox, dpi, platform_.fonts().lineHeight(ClassicCaptionFont(dpi))});
        wl_surface_damage_buffer(surface_, 0, 0, buffer->size.width, buffer->size.height);
    }
    ShmCanvas canvas(platform_.fonts(), buffer->pixels, buffer->size, {ownFrame_.left, ownFrame_.top},
                     options_.clientSize);
    std::vector<Rect> areas;
    areas.swap(damage_);
    for (const Rect& area : areas) {
        canvas.setClip(area);
        events_.paint(canvas, area);
    }
    // A new scale goes with the first buffer drawn at it, never with an older one.
    if (bufferScale_ != platform_.scale()) {
        bufferScale_ = platform_.scale();
        wl_surface_set_buffer_scale(surface_, bufferScale_);
    }
    wl_surface_attach(surface_, buffer->buffer, 0, 0);
    for (const Rect& area : areas)
        wl_surface_damage_buffer(surface_, area.x + ownFrame_.left, area.y + ownFrame_.top, area.width, area.height);
    frame_ = wl_surface_frame(surface_);
    wl_callback_add_listener(frame_, &kFrameListener, this);
    buffer->busy = true;
    wl_surface_commit(surface_);
    platform_.painted();
}

}  // namespace vatro::platform::wayland
