/*
 * Creates, shows and hides popup windows, and keeps the application's record of the open popup in
 * step with them. The window is made at the first opening and then reused, since closing just
 * hides it.
 */
#include "ui/popup.h"

#include "platform/platform.h"
#include "ui/application.h"

namespace vatro::ui {

void PlacePopupWindow(platform::Platform& platform, std::unique_ptr<platform::Window>& window,
                      platform::WindowEvents& events, platform::Point at, platform::Size size, PointerGrab grab) {
    if (!window) {
        platform::WindowOptions options;
        options.kind = platform::WindowKind::Popup;
        options.clientSize = size;
        options.closeBox = false;
        options.grabPointer = grab == PointerGrab::Take;
        window = platform.createWindow(options, events);
    } else {
        // A reused window takes a new size and position, while the pointer grab stays as chosen
        // when it was created.
        window->setClientSize(size);
    }
    window->setPosition(at);
}

Popup::~Popup() {
    if (app_.openPopup() == this) app_.setOpenPopup(nullptr);
}

void Popup::openAt(platform::Point at, platform::Size size) {
    PlacePopupWindow(app_.platform(), window_, *this, at, size, PointerGrab::Take);
    open_ = true;
    app_.hideHint();
    app_.setOpenPopup(this);
    window_->show();
    window_->invalidate({0, 0, size.width, size.height});
}

void Popup::closePopup() {
    if (!open_) return;
    open_ = false;
    if (window_) window_->hide();
    // Another popup may be registered by now, and its entry must not be cleared.
    if (app_.openPopup() == this) app_.setOpenPopup(nullptr);
}

}  // namespace vatro::ui
