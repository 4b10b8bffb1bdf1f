// A form's keyboard: the focus and its announcement, Tab and the arrows among controls, the
// keys a form answers itself (default and cancel buttons, the context-menu key), and whether
// the window asks for keys at all.
#include "ui/form.h"

#include <algorithm>

#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/popup.h"
#include "ui/popup_menu.h"

namespace vatro::ui {

void Form::setFocus(Control* control) {
    if (focused_ == control) return;
    Control* before = focused_;
    if (focused_) focused_->invalidate();
    focused_ = control;
    if (focused_) focused_->invalidate();
    // A focused push button takes the default button's outline while it has the focus.
    if (defaultButton_) defaultButton_->invalidate();
    Accessibility& a11y = app_.accessibility();
    // A form coming on screen tells its focus once it stands there (see showForm).
    if (!a11y.listening() || !window_ || !window_->visible()) return;
    if (before) a11y.announce(*before, platform::AccessibleChange::State, platform::AccessibleState::Focused, false);
    if (focused_) a11y.announce(*focused_, platform::AccessibleChange::Focus, platform::AccessibleState::Focused, true);
}

namespace {
void CollectFocusable(Control& control, std::vector<Control*>& out) {
    for (auto& child : control.children()) {
        if (child->focusable()) out.push_back(child.get());
        CollectFocusable(*child, out);
    }
}
}  // namespace

std::vector<Control*> Form::tabOrder() {
    std::vector<Control*> order;
    CollectFocusable(*this, order);
    return order;
}

void Form::selectNext(TabDirection direction) {
    std::vector<Control*> order = tabOrder();
    int n = static_cast<int>(order.size());
    int start = -1;
    for (int i = 0; i < n; ++i)
        if (order[static_cast<std::size_t>(i)] == focused_) start = i;
    int step = direction == TabDirection::Forward ? 1 : -1;
    for (int k = 1; k <= n; ++k) {
        int i = start < 0 ? (step > 0 ? k - 1 : n - k) : ((start + step * k) % n + n) % n;
        Control* c = order[static_cast<std::size_t>(i)];
        if (c->canFocus() && c->tabStop()) {
            setFocus(c);
            return;
        }
    }
    if (focused_ && !focused_->canFocus()) setFocus(nullptr);
}

void Form::focusLeaves(Control& control) {
    if (focused_ != &control) return;
    selectNext(TabDirection::Forward);
}

bool Form::moveAmongSiblings(platform::Key key) {
    using platform::Key;
    if (key != Key::Up && key != Key::Down && key != Key::Left && key != Key::Right) return false;
    if (!focused_ || !focused_->parent()) return false;
    std::vector<Control*> siblings;
    for (auto& c : focused_->parent()->children())
        if (c->focusable()) siblings.push_back(c.get());
    auto at = std::find(siblings.begin(), siblings.end(), focused_);
    if (at == siblings.end()) return false;
    int n = static_cast<int>(siblings.size()), start = static_cast<int>(at - siblings.begin());
    int step = key == Key::Down || key == Key::Right ? 1 : -1;
    for (int k = 1; k < n; ++k) {
        Control* c = siblings[static_cast<std::size_t>(((start + step * k) % n + n) % n)];
        if (!c->canFocus()) continue;
        setFocus(c);
        c->arrivedByArrow();
        return true;
    }
    return true;
}

bool Form::formKey(platform::Key key) {
    using platform::Key;
    auto usable = [](Control* c) {
        if (!c || !c->showing()) return false;
        for (Control* p = c; p; p = p->parent())
            if (!p->enabled()) return false;
        return true;
    };
    switch (key) {
        case Key::Tab: selectNext(TabDirection::Forward); return true;
        case Key::ShiftTab: selectNext(TabDirection::Backward); return true;
        case Key::Enter:
            if (!usable(defaultButton_)) return false;
            defaultButton_->click();
            return true;
        case Key::Escape:
            if (!usable(cancelButton_)) return false;
            cancelButton_->click();
            return true;
        case Key::ContextMenu: return openMenuByKey();
        default: return moveAmongSiblings(key);
    }
}

// The menu a right click on the focused control would open, at the form's bottom-left
// corner, with its first item highlighted so Enter chooses it.
bool Form::openMenuByKey() {
    for (Control* c = focused_ && focused_->canFocus() ? focused_ : this; c; c = c->parent()) {
        if (PopupMenu* menu = c->popupMenu()) {
            menu->setScale(scale_);
            menu->popup(clientToScreen({0, height()}));
            menu->highlightFirst();
            return true;
        }
    }
    return false;
}

// Keys go first to the focused control, then to the form. An open popup (which a backend
// may not give the keyboard) takes them before either.
void Form::key(platform::Key key) {
    if (!app_.inputAllowed(*this)) return;
    if (Popup* popup = app_.openPopup()) {
        popup->key(key);
        return;
    }
    app_.guard([&] {
        Control* target = focused_ && focused_->canFocus() ? focused_ : nullptr;
        if (target && target->keyDown(key)) return;
        formKey(key);
    });
}

bool Form::wantsKeys() {
    for (Control* button : {defaultButton_, cancelButton_})
        if (button && button->showing()) return true;
    // Flat controls take the focus from the keyboard only once the window has it; they do not
    // make a window ask for it.
    for (Control* control : tabOrder())
        if (control->canFocus() && control->windowed()) return true;
    return false;
}

}  // namespace vatro::ui
