// Private to the Wayland backend: the platform object, its windows, their buffers and the
// fonts. Only files of this folder include it, so Wayland's and FreeType's types stay out of
// the framework.
#pragma once

#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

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
#include "platform/pixel_canvas.h"
#include "platform/platform.h"
#include "relative-pointer-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

typedef struct FT_LibraryRec_* FT_Library;

namespace vatro::platform::wayland {

class WaylandPlatform;

// Text drawn with FreeType in the faces fontconfig picks, with the same choice of face and
// the same rounding of metrics as the X11 backend's Xft, so layouts come out the same.
class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    int textWidth(std::string_view utf8, const FontSpec& spec);
    int lineHeight(const FontSpec& spec);
    // Opens the face ahead of its first use (on the font thread, before anyone draws).
    void prepare(const FontSpec& spec) { face(spec); }
    // Draws onto 0xXXRRGGBB pixels, `stride` pixels a row, only inside `clip`.
    void draw(std::uint32_t* pixels, int stride, const Rect& clip, Point at, std::string_view utf8,
              const FontSpec& spec, Rgb color);

private:
    struct Glyph;
    struct Face;
    Face& face(const FontSpec& spec);
    const Glyph& glyph(Face& face, std::uint32_t codepoint);

    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, int, bool, int>, std::unique_ptr<Face>> faces_;
};

// One wl_shm buffer in its own memfd; busy from the commit until the compositor releases it.
struct ShmBuffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* pixels = nullptr;
    std::size_t bytes = 0;
    Size size;
    bool busy = false;

    ShmBuffer() = default;
    ~ShmBuffer() { reset(); }
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;
    void reset();
    bool create(wl_shm* shm, Size wanted);
    // Hands the buffer over to `other` (its release then reaches `other`); this one is empty.
    void moveTo(ShmBuffer& other);
};

// The canvas over a buffer's pixels, with text through Fonts. It covers `area` of the buffer
// from `origin` (a framed window's client area), or all of it.
class ShmCanvas final : public PixelCanvas {
public:
    ShmCanvas(Fonts& fonts, std::uint32_t* pixels, Size buffer, Point origin = {}, Size area = {});
    void text(Point at, std::string_view utf8, const FontSpec& font, Rgb color) override;

private:
    Fonts& fonts_;
};

// A window is a wl_surface with one of three roles while shown: a layer surface for the bar,
// an xdg toplevel for dialogs, an xdg popup for menus, lists and hints. Roles live from
// show() to hide(); a compositor cannot be asked to re-show a surface otherwise.
class WaylandWindow final : public Window {
public:
    WaylandWindow(WaylandPlatform& platform, const WindowOptions& options, WindowEvents& events);
    ~WaylandWindow() override;
    WaylandWindow(const WaylandWindow&) = delete;
    WaylandWindow& operator=(const WaylandWindow&) = delete;

    void setPosition(Point outerTopLeft) override;
    Point position() const override { return position_; }
    void setClientSize(Size size) override;
    Size clientSize() const override { return options_.clientSize; }
    FrameExtents frame() const override { return ownFrame_; }
    void setTitle(const std::string& title) override;
    void setTopmost(bool topmost) override;
    // xdg-shell has no modal dialogs, and the bar, a layer surface, cannot parent one.
    void setModality(Modality) override {}
    void bringToFront() override;
    void show() override;
    void hide() override;
    bool visible() const override { return visible_; }
    void invalidate(const Rect& client) override;
    void beginMove(Point client) override;

    // Shared with the platform.
    WindowEvents& events() { return events_; }
    wl_surface* surface() const { return surface_; }
    bool isPopup() const { return options_.kind == WindowKind::Popup; }
    bool isLayer() const { return options_.kind == WindowKind::Borderless; }
    bool grabs() const { return options_.grabPointer; }
    const std::string& title() const { return options_.title; }
    WaylandWindow* parent() const { return parent_; }
    xdg_toplevel* toplevel() const { return toplevel_; }
    bool mapped() const { return visible_ && configured_; }
    // Commits the damage when the compositor is ready for another frame.
    void paintDamage();
    // The bar asks for the keyboard only while something of ours needs keys.
    void updateKeyboard();
    // The output's scale changed: buffers, and the frame of our own, are made anew at it
    // (the framework then lays the window out for the new density).
    void scaleChanged();
    // The compositor has taken a popup down (a press outside it, or its parent went).
    void popupDone();
    // A shown window whose surface the compositor closed (its output went) gets a new one.
    void restoreRole() {
        if (visible_ && !surface_) createRole();
    }
    // Pointer points on the surface, frame included, as the client area counts them.
    Point toClient(Point surface) const { return {surface.x - ownFrame_.left, surface.y - ownFrame_.top}; }
    // A press or release on the frame of our own: handled here (a move, the close box), and
    // true, so that the framework never hears of it.
    bool frameButton(Point surface, bool pressed);

private:
    void createRole();
    // The role's requests on a new surface, `size` in the compositor's coordinates.
    void createLayerRole(Size size);
    void createPopupRole(Size size);
    void createToplevelRole(Size size);
    void destroyRole();
    void placeLayer();
    void configured(std::uint32_t serial);
    ShmBuffer* freeBuffer();
    Size surfaceSize() const;
    Point onLogicalGrid(Point at) const;

    static const zwlr_layer_surface_v1_listener kLayerListener;
    static const xdg_surface_listener kXdgSurfaceListener;
    static const xdg_toplevel_listener kToplevelListener;
    static const xdg_popup_listener kPopupListener;
    static const wl_callback_listener kFrameListener;
    static const xdg_activation_token_v1_listener kActivationListener;

    WaylandPlatform& platform_;
    WindowEvents& events_;
    WindowOptions options_;
    Point position_;
    bool visible_ = false;
    bool topmost_ = false;
    bool configured_ = false;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    xdg_popup* popup_ = nullptr;
    zxdg_toplevel_decoration_v1* decoration_ = nullptr;
    WaylandWindow* parent_ = nullptr;
    wl_callback* frame_ = nullptr;
    xdg_activation_token_v1* activation_ = nullptr;
    FrameExtents ownFrame_;
    bool frameDamaged_ = false;
    bool closePressed_ = false;
    std::uint32_t interactivity_ = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
    int bufferScale_ = 1;   // the scale of the buffer attached last
    std::vector<Rect> damage_;
    ShmBuffer buffers_[2];
    // Buffers of an old size or scale that the compositor still shows: destroyed only once
    // it releases them, for a surface whose buffer is destroyed may vanish until the next.
    std::vector<std::unique_ptr<ShmBuffer>> retired_;
    void dropBuffers();
    int lastCommitted_ = -1;
};

struct Output {
    WaylandPlatform* owner = nullptr;
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    std::uint32_t name = 0;
    Size mode;
    Size logical;
    int scale = 1;
};

class WaylandPlatform final : public linux_desktop::DesktopPlatform, private linux_desktop::DisplayConnection {
public:
    WaylandPlatform(wl_display* display);
    ~WaylandPlatform() override;
    WaylandPlatform(const WaylandPlatform&) = delete;
    WaylandPlatform& operator=(const WaylandPlatform&) = delete;

    // False when the compositor lacks what the bar needs (the layer shell above all).
    bool usable() const;

    std::unique_ptr<Window> createWindow(const WindowOptions& options, WindowEvents& events) override;
    Size screenSize() override;
    // The framework lays out in the output's device pixels: 96 DPI times its integer scale,
    // which follows the output when the user changes it.
    int dpi() override { return 96 * scale_; }
    void setAppEvents(AppEvents* events) override { appEvents_ = events; }
    void setApplicationTitle(const std::string& title) override { applicationTitle_ = title; }
    bool hideOwnWindow(std::string_view title) override;

    void waitForEvents(std::int64_t deadlineMs) override;


    int textWidth(std::string_view utf8, const FontSpec& font) override { return fonts().textWidth(utf8, font); }
    int lineHeight(const FontSpec& font) override { return fonts().lineHeight(font); }

    // Shared with windows. Windows work in device pixels; the compositor takes surface
    // coordinates, which are device pixels divided by the output's scale.
    bool alive() const { return !dead_; }
    int scale() const { return scale_; }
    int toSurface(int devicePixels) const { return devicePixels / scale_; }
    wl_compositor* compositor() const { return compositor_; }
    wl_shm* shm() const { return shm_; }
    xdg_wm_base* wmBase() const { return wmBase_; }
    zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
    std::uint32_t layerShellVersion() const { return layerShellVersion_; }
    zxdg_decoration_manager_v1* decorations() const { return decorations_; }
    xdg_activation_v1* activation() const { return activation_; }
    // The surface under the pointer, which the last press went to.
    wl_surface* pointerSurface() const { return pointerFocus_ ? pointerFocus_->surface() : nullptr; }
    wl_output* firstOutput() const { return outputs_.empty() ? nullptr : outputs_.front()->output; }
    // The fonts, once the font thread has made them ready.
    Fonts& fonts() {
        fontPreparation_.wait();
        return fonts_;
    }
    // The font thread is done, so fonts() waits for nothing: a window paints first then.
    bool fontsReady() const { return fontPreparation_.ready(); }
    wl_seat* seat() const { return seat_; }
    std::uint32_t lastPressSerial() const { return lastPressSerial_; }
    // The shown window a new popup belongs to: the one under the pointer, else the bar.
    WaylandWindow* popupParent(const WaylandWindow* popup) const;
    // A shown menu or list (a popup that grabs the pointer) standing on this window.
    bool hasMenu(const WaylandWindow& parent) const;
    void windowCreated(WaylandWindow* window) { windows_.push_back(window); }
    void windowDestroyed(WaylandWindow* window);
    void windowHidden(WaylandWindow* window);
    void startMove(WaylandWindow& window, Point client);
    WaylandWindow* find(wl_surface* surface) const;
    void flush();
    // A window of ours has just made its first commit. The first time, it goes out at once,
    // before the paint that waits for the fonts.
    void showRequested();
    // A window of ours has committed a paint; the first time, the cursor theme is loaded.
    void painted();
    // The first output's size may have changed: the program hears of it after this batch.
    void outputChanged(const Output& output);

private:
    friend struct Listeners;
    friend struct InputListeners;
    struct Move {
        WaylandWindow* window = nullptr;
        Point startPosition;
        Point startPointer;   // surface-local plus the window's place, for compositors without relative motion
        double dx = 0, dy = 0;
    };

    void bindGlobal(std::uint32_t name, const char* interface, std::uint32_t version);
    void removeGlobal(std::uint32_t name);
    void seatCapabilities(std::uint32_t caps);
    void pointerEnter(std::uint32_t serial, wl_surface* surface, Point at);
    void pointerLeave(wl_surface* surface);
    void pointerMotion(std::uint32_t time, Point at);
    void pointerButton(std::uint32_t serial, std::uint32_t time, std::uint32_t button, bool pressed);
    void relativeMotion(double dx, double dy);
    void moveTo(Point pointerTravel);
    void keyboardKeymap(int fd, std::uint32_t size);
    void keyboardEnter(wl_surface* surface);
    void keyboardLeave(wl_surface* surface);
    void keyboardKey(std::uint32_t key, bool pressed);
    void keyboardRepeatInfo(std::int32_t rate, std::int32_t delayMs);
    // A compositor leaves a held key's repetition to the client, at the rate it names: the
    // key held repeats once it is due; true when it did.
    bool repeatHeldKey();
    // The framework's key for an evdev key code, with the modifiers held now.
    std::optional<Key> keyOf(std::uint32_t key);
    void keyboardModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    void finishWmMove();
    void loadCursor();
    void setCursor();
    void applyScale();
    // The first output's size in device pixels at a scale.
    Size screenAt(int scale) const;
    WaylandWindow* grabbingPopup() const;
    bool outsideGrab(const WaylandWindow* window) const;
    // The event loop's hooks: the queue is dispatched, and painted once it is empty; a read
    // is prepared before every wait and ended after it, the socket read only when poll finds
    // it readable.
    bool connected() const override { return alive(); }
    bool dispatchQueued() override;
    std::optional<int> prepareWait() override;
    void finishWait(short revents) override;
    bool runOwnTimers() override { return repeatHeldKey(); }
    std::int64_t ownTimersDueMs() const override { return heldKey_ ? heldKeyDue_ : -1; }
    int ownWorkFd() const override { return fontPreparation_.readyFd(); }
    void ownWorkDone() override { fontPreparation_.wait(); }
    void paintDamaged();

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    std::uint32_t seatName_ = 0;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    xdg_wm_base* wmBase_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    std::uint32_t layerShellVersion_ = 0;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    zxdg_decoration_manager_v1* decorations_ = nullptr;
    xdg_activation_v1* activation_ = nullptr;
    zwp_relative_pointer_manager_v1* relativeManager_ = nullptr;
    zwp_relative_pointer_v1* relativePointer_ = nullptr;
    std::vector<std::unique_ptr<Output>> outputs_;

    wl_cursor_theme* cursorTheme_ = nullptr;
    wl_surface* cursorSurface_ = nullptr;
    wl_cursor_image* cursorImage_ = nullptr;
    int cursorScale_ = 1;

    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* keyState_ = nullptr;
    std::int32_t repeatRate_ = 25;       // keys a second, 0: none; the protocol's usual values
    std::int32_t repeatDelayMs_ = 600;
    std::optional<std::uint32_t> heldKey_;
    std::int64_t heldKeyDue_ = 0;

    std::vector<WaylandWindow*> windows_;
    WaylandWindow* pointerFocus_ = nullptr;
    WaylandWindow* keyboardFocus_ = nullptr;
    WaylandWindow* pressOwner_[2] = {nullptr, nullptr};
    WaylandWindow* wmMove_ = nullptr;
    Point pointerAt_;
    std::uint32_t lastPressSerial_ = 0;
    Move move_;
    linux_desktop::BatchNotices notices_;
    bool reading_ = false;   // a read prepared for the wait under way
    int scale_ = 1;
    int pendingScale_ = 1;   // the first output's scale, applied after the batch that told it
    std::uint32_t enterSerial_ = 0;
    Size announcedScreen_;
    linux_desktop::EventTimes times_;

    std::string applicationTitle_;
    AppEvents* appEvents_ = nullptr;
    bool dead_ = false;

    Fonts fonts_;
    bool firstMapDone_ = false;
    bool cursorLoaded_ = false;
    // Declared after the fonts, so the thread that fills them ends before they go.
    linux_desktop::FontPreparation fontPreparation_;
};

}  // namespace vatro::platform::wayland
