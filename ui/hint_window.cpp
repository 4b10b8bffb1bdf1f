#include "ui/hint_window.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/painter.h"
#include "ui/popup.h"

namespace vatro::ui {

namespace {
// How far the arrow cursor reaches below its hot spot, at 96 DPI: the hint starts below it.
constexpr int kCursorHeight = 20;
}  // namespace

HintWindow::HintWindow(Application& app) : app_(app), scale_(app.scale()) { font_.spec = scale_.font(font_.spec); }
HintWindow::~HintWindow() = default;

void HintWindow::hover(Form& form, Control& control, platform::Point pointer, std::int64_t now) {
    hideHint();
    // The hint takes the density of the form it belongs to.
    scale_ = form.scale();
    font_.spec = scale_.font(Font().spec);
    control_ = &control;
    pointer_ = pointer;
    const platform::Rect box = control.boundsInForm();
    const platform::Point topLeft = form.clientToScreen({box.x, box.y});
    controlOnScreen_ = {topLeft.x, topLeft.y, box.width, box.height};
    pending_ = true;
    showAt_ = now + kShowDelayMs;
}

void HintWindow::pointerMoved(platform::Point pointer) {
    if (pending_) pointer_ = pointer;
}

void HintWindow::hideHint() {
    pending_ = false;
    control_ = nullptr;
    if (shown_ && window_) window_->hide();
    shown_ = false;
}

std::int64_t HintWindow::deadline() const { return pending_ ? showAt_ : shown_ ? hideAt_ : -1; }

void HintWindow::tick(std::int64_t now) {
    if (shown_ && now >= hideAt_) hideHint();
    if (pending_ && now >= showAt_) show(now);
}

platform::Size HintWindow::windowSize() const {
    const Scale& s = scale_;
    return {app_.platform().textWidth(text_, font_.spec) + s(8), app_.platform().lineHeight(font_.spec) + s(4)};
}

void HintWindow::show(std::int64_t now) {
    pending_ = false;
    text_ = control_ ? control_->hint() : std::string();
    if (text_.empty()) return hideHint();
    const platform::Size size = windowSize();
    // Below the pointer's arrow and below the control, so it covers neither; above the
    // control where the screen ends.
    platform::Size screen = app_.platform().screenSize();
    platform::Point at{pointer_.x, std::max(pointer_.y + scale_(kCursorHeight), controlOnScreen_.bottom())};
    if (at.x + size.width > screen.width) at.x = std::max(0, screen.width - size.width);
    if (at.y + size.height > screen.height) at.y = std::max(0, controlOnScreen_.y - size.height);
    // A hint never takes the pointer: the control beneath keeps it.
    PlacePopupWindow(app_.platform(), window_, *this, at, size, PointerGrab::None);
    window_->show();
    window_->invalidate({0, 0, size.width, size.height});
    shown_ = true;
    hideAt_ = now + kShownMs;
}

void HintWindow::hintChanged(const Control& control) {
    if (&control != control_ || !shown_) return;
    if (control.hint().empty()) return hideHint();
    if (control.hint() == text_) return;
    text_ = control.hint();
    const platform::Size size = windowSize();
    window_->setClientSize(size);
    // A longer text still ends on the screen.
    platform::Point at = window_->position();
    const int screenWidth = app_.platform().screenSize().width;
    if (at.x + size.width > screenWidth) window_->setPosition({std::max(0, screenWidth - size.width), at.y});
    window_->invalidate({0, 0, size.width, size.height});
}

platform::Point HintWindow::position() const { return window_ ? window_->position() : platform::Point{}; }

void HintWindow::paint(platform::Canvas& canvas, const platform::Rect& damaged) {
    platform::Size size = window_ ? window_->clientSize() : platform::Size{};
    Painter p = app_.painter(canvas, damaged.intersected({0, 0, size.width, size.height}), scale_);
    const platform::Rect all{0, 0, size.width, size.height};
    p.fill(all, clInfoBk);
    p.outline(all, clBlack);
    p.text({p.scale()(4), p.scale()(2)}, text_, font_, clBlack);
}

}  // namespace vatro::ui
