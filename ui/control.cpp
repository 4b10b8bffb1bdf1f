/*
 * Keeps the tree of controls and carries changes of state through it. A setter compares, stores
 * and then invalidates, which maps the control's rectangle up through its parents to the form;
 * several setters also tell a screen reader. Hit testing, focus and visibility walk the same tree,
 * and a control with no form above it asks for no repaint.
 */
#include "ui/control.h"

#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/form.h"

namespace vatro::ui {

using platform::Point;
using platform::Rect;

std::string FlagText(bool flag) { return flag ? "1" : "0"; }

std::string PixelSizeText(double pixels) {
    // Quarters of a pixel at most for the densities in use; no trailing zeros.
    std::string text = std::to_string(pixels);
    // The erase stops at the decimal point, so whole zeros survive: 16.500000 gives 16.5, while
    // 10.000000 gives "10." and then loses its point.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

Control::Control(std::string name) : name_(std::move(name)) {}
Control::~Control() = default;

void Control::adopt(std::unique_ptr<Control> child) {
    // Must come first: form() climbs through parent_, and without it the font would not be scaled
    // nor the new child repainted.
    child->parent_ = this;
    // A control's font is designed for 96 DPI, like its place; it grows with the form's density.
    if (Form* f = form()) child->font_.spec = f->scale().font(child->font_.spec);
    children_.push_back(std::move(child));
    children_.back()->invalidate();
}

Form* Control::form() { return parent_ ? parent_->form() : nullptr; }

Control* Control::find(std::string_view name) {
    if (name_ == name) return this;
    for (auto& child : children_)
        if (Control* hit = child->find(name)) return hit;
    return nullptr;
}

void Control::setBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    // Two repaints are needed, one for the place being left and one for the new place.
    invalidate();
    bounds_ = bounds;
    invalidate();
}

void Control::setVisible(bool visible) {
    if (visible == visible_) return;
    // Hiding has to repaint before the flag changes, because invalidate() does nothing for an
    // invisible control; showing has to repaint after it.
    if (!visible) invalidate();
    visible_ = visible;
    if (visible) invalidate();
    // By now canFocus() is false for this control and everything inside it, so the focus can be
    // moved on.
    if (!visible) focusMayBeLost();
    announce(platform::AccessibleChange::Children, platform::AccessibleState::Showing, visible);
}

// A control that can no longer take the focus hands it on, as a user tabbing would.
void Control::focusMayBeLost() {
    Form* f = form();
    if (!f || f == this || !f->focused()) return;
    // Climbs from the focused control, so hiding or disabling a panel also moves the focus off a
    // button inside it.
    for (Control* c = f->focused(); c; c = c->parent_)
        if (c == this) {
            f->focusLeaves(*f->focused());
            return;
        }
}

bool Control::canFocus() const {
    if (!focusable() || !showing()) return false;
    // The enabled flag is not passed down to children, so each parent is asked: an enabled button
    // in a disabled panel cannot take the focus.
    for (const Control* c = this; c; c = c->parent_)
        if (!c->enabled_) return false;
    return true;
}

bool Control::hasFocus() const {
    Form* f = const_cast<Control*>(this)->form();
    return f && f->focused() == this && f->showing();
}

bool Control::showing() const {
    if (!visible_) return false;
    // A control without a parent is not on screen by itself; a true answer has to come from an
    // override at the top of the tree.
    return parent_ ? parent_->showing() : false;
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    invalidate();
    if (!enabled) focusMayBeLost();
    announce(platform::AccessibleChange::State, platform::AccessibleState::Enabled, enabled);
}

void Control::setCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    captionChanged();
    invalidate();
    announce(platform::AccessibleChange::Name);
}

void Control::setHint(std::string hint) {
    if (hint == hint_) return;
    hint_ = std::move(hint);
    if (Form* f = form()) f->application().hintChanged(*this);
    announce(platform::AccessibleChange::Name);
}

void Control::announce(platform::AccessibleChange change, platform::AccessibleState state, bool on) {
    // Null and not listening are both normal, and the change then goes unreported.
    Accessibility* a11y = AccessibilityOf(*this);
    if (a11y && a11y->listening()) a11y->announce(*this, change, state, on);
}

void Control::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    fontChanged();
    invalidate();
}

// Goes through setFont(), so a new colour alone also runs fontChanged().
void Control::setFontColor(Color color) { setFont(font_.colored(color)); }

void Control::setColor(Color color) {
    if (color == color_) return;
    color_ = color;
    invalidate();
}

void Control::click() {
    if (onClick) onClick();
}

void Control::paint(Painter&) {}

void Control::mouseDown(Point, platform::MouseButton button, bool doubleClick) {
    if (button == platform::MouseButton::Left && doubleClick && onDblClick) onDblClick();
}

void Control::mouseUp(Point local, platform::MouseButton button) {
    if (button == platform::MouseButton::Left && clientRect().contains(local)) click();
}

void Control::mouseMove(Point, bool) {}

std::vector<Control*> Control::paintOrder() const {
    std::vector<Control*> order;
    order.reserve(children_.size());
    // Two passes keep the order added within each group: a button, a label and a panel added in
    // that order are painted label, button, panel.
    for (bool windowedPass : {false, true})
        for (auto& child : children_)
            if (child->windowed() == windowedPass) order.push_back(child.get());
    return order;
}

Control* Control::controlAt(Point local) {
    std::vector<Control*> order = paintOrder();
    // Backwards through the paint order, so the control painted last is tried first. A hidden or
    // disabled child is passed over and the point falls to whatever lies beneath it, in the end
    // this control.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control& child = **it;
        if (!child.visible_ || !child.enabled_ || !child.bounds_.contains(local)) continue;
        // Each level works in its own coordinates: for a child at (10, 20), the point (15, 26)
        // becomes (5, 6).
        return child.controlAt({local.x - child.bounds_.x, local.y - child.bounds_.y});
    }
    return this;
}

Rect Control::boundsInForm() const {
    Rect r = clientRect();
    const Control* c = this;
    while (c->parent_) {
        // Shifts into the parent's coordinates before clipping to the parent. A control 50 wide at
        // x 80 in a panel 100 wide keeps only 20, from 80 to 100, and the next round shifts that
        // by the panel's own place.
        r = r.translated(c->bounds_.x, c->bounds_.y).intersected(c->parent_->clientRect());
        c = c->parent_;
    }
    return r;
}

// Unlike boundsInForm(), this does not clip, so a point outside a parent stays outside.
Point Control::toForm(Point local) const {
    const Control* c = this;
    while (c->parent_) {
        local.x += c->bounds_.x;
        local.y += c->bounds_.y;
        c = c->parent_;
    }
    return local;
}

void Control::invalidate() {
    if (!visible_) return;
    Form* f = const_cast<Control*>(this)->form();
    if (f) f->invalidateArea(boundsInForm());
}

void Control::describe(PropertyList& out) const {
    out.emplace_back("kind", std::string(kind()));
    out.emplace_back("visible", FlagText(visible_));
    out.emplace_back("showing", FlagText(showing()));
    out.emplace_back("enabled", FlagText(enabled_));
    out.emplace_back("caption", caption_);
    out.emplace_back("hint", hint_);
    // Relative to the parent and in the pixels of the current layout, not those of
    // designedBounds().
    out.emplace_back("left", std::to_string(bounds_.x));
    out.emplace_back("top", std::to_string(bounds_.y));
    out.emplace_back("width", std::to_string(bounds_.width));
    out.emplace_back("height", std::to_string(bounds_.height));
    out.emplace_back("font_color", ColorName(font_.color));
    out.emplace_back("bold", FlagText(font_.spec.bold));
    out.emplace_back("font_height", PixelSizeText(font_.spec.pixelSize()));
    out.emplace_back("show_hint", FlagText(showHint_));
    out.emplace_back("color", ColorName(color_));
    out.emplace_back("focused", FlagText(hasFocus()));
}

}  // namespace vatro::ui
