#include "ui/hint_window.h"

#include "ui/application.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/painter.h"

namespace vatro::ui {

namespace {
constexpr std::int64_t kHintDelayMs = 500;
}

HintWindow::HintWindow(Application& app) : app_(app), scale_(app.scale()) { font_.spec = scale_.font(font_.spec); }
HintWindow::~HintWindow() = default;

void HintWindow::hover(Form& form, Control& control, std::int64_t now) {
    hideHint();
    // The hint takes the density of the form it belongs to.
    scale_ = form.scale();
    font_.spec.height = scale_(Font().spec.height);
    text_ = control.hint();
    platform::Point bottomLeft = control.toForm({0, control.height()});
    at_ = form.clientToScreen({bottomLeft.x, bottomLeft.y + scale_(4)});
    pending_ = true;
    showAt_ = now + kHintDelayMs;
}

void HintWindow::hideHint() {
    pending_ = false;
    if (shown_ && window_) window_->hide();
    shown_ = false;
}

void HintWindow::tick(std::int64_t now) {
    if (!pending_ || now < showAt_) return;
    pending_ = false;
    const Scale& s = scale_;
    platform::Size size{app_.platform().textWidth(text_, font_.spec) + s(8), app_.platform().lineHeight(font_.spec) + s(4)};
    if (!window_) {
        platform::WindowOptions options;
        options.kind = platform::WindowKind::Popup;
        options.clientSize = size;
        options.closeBox = false;
        window_ = app_.platform().createWindow(options, *this);
    }
    window_->setClientSize(size);
    platform::Size screen = app_.platform().screenSize();
    platform::Point at = at_;
    if (at.x + size.width > screen.width) at.x = std::max(0, screen.width - size.width);
    if (at.y + size.height > screen.height) at.y = std::max(0, at.y - size.height - s(30));
    window_->setPosition(at);
    window_->show();
    window_->invalidate({0, 0, size.width, size.height});
    shown_ = true;
}

void HintWindow::paint(platform::Canvas& canvas, const platform::Rect& damaged) {
    platform::Size size = window_ ? window_->clientSize() : platform::Size{};
    Painter p = app_.painter(canvas, damaged.intersected({0, 0, size.width, size.height}), scale_);
    const platform::Rect all{0, 0, size.width, size.height};
    p.fill(all, clInfoBk);
    p.outline(all, clBlack);
    p.text({p.scale()(4), p.scale()(2)}, text_, font_, clBlack);
}

}  // namespace vatro::ui
