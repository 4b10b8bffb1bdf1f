/*
 * Keeps a window as plain state and a pixel buffer, and passes focus and stacking changes to the
 * owning platform. Each show or raise takes a new number from the owner's counter, so the latest
 * one has the highest. Painting is deferred: resizing and invalidating only record a damage
 * rectangle, which paintDamage later hands to the window's events with a canvas over the pixels.
 */
#include "platform/headless/headless_window.h"

#include "platform/classic_frame.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/bitmap_font_canvas.h"

namespace vatro::platform::headless {

using platform::Rect;

HeadlessWindow::HeadlessWindow(HeadlessPlatform& owner, const platform::WindowOptions& options,
                               platform::WindowEvents& events)
    : owner_(owner), options_(options), events_(events), title_(options.title) {
    setClientSize(options.clientSize);
    owner_.registerWindow(this);
}

HeadlessWindow::~HeadlessWindow() { owner_.unregisterWindow(this); }

void HeadlessWindow::setClientSize(platform::Size size) {
    // An unchanged size keeps the picture and the pending damage; a new one discards both, so the
    // whole client area must be painted again.
    if (size == size_) return;
    size_ = size;
    pixels_.assign(static_cast<std::size_t>(std::max(0, size.width) * std::max(0, size.height)), 0xC0C0C0);
    damage_ = {0, 0, size.width, size.height};
}

platform::FrameExtents HeadlessWindow::frame() const { return platform::ClassicFrame(options_.kind, dpi()); }

int HeadlessWindow::dpi() const { return dpi_ ? dpi_ : owner_.dpi(); }

void HeadlessWindow::show() {
    visible_ = true;
    minimized_ = false;
    stackOrder_ = owner_.nextStackOrder();
    // Popups never take the keyboard; every other window does when it is shown.
    if (options_.kind != platform::WindowKind::Popup) owner_.setActiveWindow(this);
}

void HeadlessWindow::hide() {
    visible_ = false;
    minimized_ = false;
    // Gives up the keyboard only if this window holds it; no other window is chosen in its place.
    if (owner_.activeWindow() == this) owner_.setActiveWindow(nullptr);
}

void HeadlessWindow::minimize() {
    minimized_ = true;
    if (owner_.activeWindow() == this) owner_.setActiveWindow(nullptr);
}

void HeadlessWindow::bringToFront() {
    if (!visible_) return;
    minimized_ = false;
    stackOrder_ = owner_.nextStackOrder();
    owner_.setActiveWindow(this);
}

void HeadlessWindow::invalidate(const Rect& client) { damage_ = damage_.united(client.intersected({0, 0, size_.width, size_.height})); }

void HeadlessWindow::beginMove(platform::Point) { owner_.setMovingWindow(this); }

void HeadlessWindow::paintDamage() {
    if (!visible_ || damage_.empty()) return;
    Rect damaged = damage_;
    // Cleared before the paint call, so an area invalidated during painting stays pending for the
    // next pass.
    damage_ = {};
    BitmapFontCanvas canvas(pixels_, size_.width, size_.height);
    canvas.setClip(damaged);
    ++paintCount_;
    events_.paint(canvas, damaged);
}

}  // namespace vatro::platform::headless
