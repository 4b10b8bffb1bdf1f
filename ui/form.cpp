#include "ui/form.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/classic_frame.h"
#include "platform/platform.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/layout.h"
#include "ui/popup_menu.h"
#include "ui/timer.h"

namespace vatro::ui {

using platform::MouseButton;
using platform::Point;
using platform::Rect;

namespace {

constexpr std::int64_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;

// Paints a control and its children in paint order, later over earlier. Whatever lies wholly
// under an opaque child is not painted at all: a clock tick repaints its label's rectangle,
// and the form and panels behind it would otherwise fill it again and again.
void PaintTree(Control& control, Painter& painter) {
    const std::vector<Control*> children = control.paintOrder();
    std::size_t first = children.size();
    while (first > 0) {
        const Control& child = *children[first - 1];
        if (child.visible() && child.opaque() && painter.clipWithin(child.bounds())) break;
        --first;
    }
    if (first == 0)
        control.paint(painter);
    else
        --first;   // the covering child is painted, with the children after it
    for (std::size_t i = first; i < children.size(); ++i) {
        Control& child = *children[i];
        if (!child.visible()) continue;
        Painter inner = painter.child(child.bounds());
        if (inner.nothingToPaint()) continue;
        PaintTree(child, inner);
    }
}

// Each control from its designed rectangle (controls the table did not place keep theirs,
// scaled by the change) and each font from its designed height; auto-sized labels then
// measure themselves again in the new font.
void Rescale(Control& control, const Scale& from, const Scale& to) {
    for (auto& child : control.children()) {
        Control& c = *child;
        const platform::Rect& b = c.bounds();
        platform::Rect designed = c.designedBounds().value_or(
            platform::Rect{from.unscaled(b.x), from.unscaled(b.y), from.unscaled(b.width), from.unscaled(b.height)});
        c.setFont({to.font(c.font().spec), c.font().color});
        c.setBounds(to.rect(designed));
        if (c.kind() == "label") c.handleNeeded();
        Rescale(c, from, to);
    }
}

void HandleNeededTree(Control& control) {
    control.handleNeeded();
    for (auto& child : control.children()) HandleNeededTree(*child);
}

void MeasureLabels(Control& control) {
    for (auto& child : control.children()) {
        if (child->kind() == "label") child->handleNeeded();
        MeasureLabels(*child);
    }
}

}  // namespace

Form::Form(Application& app, std::string name) : Control(std::move(name)), scale_(app.scale()), app_(app) {
    setVisible(false);
    setColor(clBtnFace);
    setFont({scale_.font(font().spec), font().color});
}

Form::Form(Application& app, std::string name, const FormDescription& description) : Form(app, std::move(name)) {
    setCaption(std::string(description.caption));
    setBorderStyle(description.frame);
    setBorderIcons(description.borderIcons);
    setColor(description.color);
    setClientSize(description.clientSize.width, description.clientSize.height);
    moveForm(description.designedPosition.x, description.designedPosition.y);
    setFormPosition(description.position);
    setFormRole(description.role);
    setInitialFocus(description.initialFocus);
    BuildLayout(*this, description.rows);
    BuildMenus(*this, description.menus);
    if (!description.popupMenu.empty()) setPopupMenu(&menu(description.popupMenu));
    BuildTimers(*this, description.timers);
    onCreate = Bound(*this, description.onCreate);
    onShow = Bound(*this, description.onShow);
    onDestroy = Bound(*this, description.onDestroy);
}

Form::~Form() = default;

void Form::setFormStyle(FormStyle style) {
    if (style == formStyle_) return;
    formStyle_ = style;
    if (window_) window_->setTopmost(style == FormStyle::fsStayOnTop);
}

void Form::moveForm(int left, int top) {
    outer_.x = left;
    outer_.y = top;
    if (window_) window_->setPosition({left, top});
}

platform::FrameExtents Form::frame() const {
    // Until the window system tells its own, the classic metrics.
    return window_ ? window_->frame() : platform::ClassicFrame(windowOptions().kind, scale_.dpi());
}

int Form::clientWidth() const { return scale_.unscaled(width()); }
int Form::clientHeight() const { return scale_.unscaled(height()); }
void Form::setClientSize(int width, int height) { setSize(scale_(width), scale_(height)); }

void Form::changeScale(int dpi) {
    const Scale to(dpi);
    if (to == scale_) return;
    const Scale from = scale_;
    // An open list or menu was laid out for the old density, at the old place.
    app_.closePopups();
    const int designedWidth = clientWidth(), designedHeight = clientHeight();
    scale_ = to;
    Rescale(*this, from, to);
    setClientSize(designedWidth, designedHeight);
    if (window_) window_->invalidate(clientRect());
}

void Form::dpiChanged(int dpi, const Rect& suggestedOuter) {
    changeScale(dpi);
    moveForm(suggestedOuter.x, suggestedOuter.y);
}

int Form::formWidth() const {
    auto f = frame();
    return width() + f.left + f.right;
}

int Form::formHeight() const {
    auto f = frame();
    return height() + f.top + f.bottom;
}

void Form::setBounds(const Rect& bounds) {
    // A form's own bounds are its client area; the position lives in outer_.
    Control::setBounds({0, 0, bounds.width, bounds.height});
    if (window_) window_->setClientSize({bounds.width, bounds.height});
}

platform::WindowOptions Form::windowOptions() const {
    platform::WindowOptions o;
    switch (borderStyle_) {
        case BorderStyle::bsNone: o.kind = platform::WindowKind::Borderless; break;
        case BorderStyle::bsToolWindow: o.kind = platform::WindowKind::ToolWindow; break;
        case BorderStyle::bsSingle: o.kind = platform::WindowKind::Dialog; break;
    }
    o.title = caption();
    o.clientSize = {width(), height()};
    o.closeBox = borderStyle_ != BorderStyle::bsNone && borderIcons_.systemMenu;
    o.minimizeBox = borderIcons_.minimize;
    o.maximizeBox = borderIcons_.maximize;
    return o;
}

void Form::ensureWindow() {
    if (window_) return;
    window_ = app_.platform().createWindow(windowOptions(), *this);
    window_->setTopmost(formStyle_ == FormStyle::fsStayOnTop);
    window_->setPosition({outer_.x, outer_.y});
    if (!inputEnabled_) window_->setInputEnabled(false);
}

void Form::measureTexts() {
    if (textsMeasured_) return;
    textsMeasured_ = true;
    MeasureLabels(*this);
}

void Form::showForm() {
    if (onScreen_) return;
    if (!shownBefore_) {
        textsMeasured_ = true;
        HandleNeededTree(*this);
    }
    if (onShow) app_.guard(onShow);
    if (onScreen_ || (app_.terminated() && !modal_)) return;
    ensureWindow();
    window_->setTitle(caption());
    if (!shownBefore_ && position_ == FormPosition::poScreenCenter) {
        // The window's own frame counts, which some window managers tell only once it is
        // on screen: the backend centres it.
        window_->centreOnScreen(app_.platform().screenSize());
        outer_.x = window_->position().x;
        outer_.y = window_->position().y;
    }
    shownBefore_ = true;
    setVisible(true);
    onScreen_ = true;
    if (focused_ ? !focused_->canFocus() : initialFocus_ == InitialFocus::FirstTabStop) selectNext(TabDirection::Forward);
    window_->setModality(modal_ ? platform::Modality::Modal : platform::Modality::Modeless);
    window_->show();
    window_->invalidate(clientRect());
    Accessibility& a11y = app_.accessibility();
    a11y.announceForm(*this, platform::AccessibleChange::WindowActivated);
    if (focused_) a11y.announce(*focused_, platform::AccessibleChange::Focus, platform::AccessibleState::Focused, true);
}

void Form::hideForm() {
    if (!onScreen_) return;
    onScreen_ = false;
    setVisible(false);
    // A button that closed the form would come back raised, or pressed, at the next showing.
    forgetPointer();
    app_.hideHint();
    if (window_) window_->hide();
    app_.accessibility().announceForm(*this, platform::AccessibleChange::WindowDeactivated);
}

void Form::close() {
    if (modal_) {
        modalClosed_ = true;
        return;
    }
    if (&app_.mainForm() == this) app_.terminate();
    hideForm();
}

void Form::showModal(ModalEnd end) {
    if (onScreen_ || modal_) return;
    // Nobody is there to answer.
    if (app_.endingUnattended()) return;
    modal_ = true;
    modalClosed_ = false;
    app_.beginModal(*this);
    showForm();
    while (!modalClosed_ && onScreen_ && !app_.endingUnattended() &&
           (end == ModalEnd::WhenClosed || !app_.terminated()))
        app_.processEvents();
    hideForm();
    modal_ = false;
    app_.endModal(*this);
    modalClosed_ = false;
}

PopupMenu& Form::addMenu(std::string name) {
    menus_.push_back(std::make_unique<PopupMenu>(app_, std::move(name)));
    return *menus_.back();
}

MenuItem& Form::menuItem(std::string_view name) {
    for (const std::unique_ptr<PopupMenu>& menu : menus_)
        if (MenuItem* item = menu->item(name)) return *item;
    throw std::logic_error("no menu item " + std::string(name) + " on " + this->name());
}

Control& Form::controlNamed(std::string_view name) {
    Control* c = find(name);
    if (!c) throw std::logic_error("no control " + std::string(name) + " on " + this->name());
    return *c;
}

PopupMenu& Form::menu(std::string_view name) {
    for (const std::unique_ptr<PopupMenu>& menu : menus_)
        if (menu->name() == name) return *menu;
    throw std::logic_error("no menu " + std::string(name) + " on " + this->name());
}

Timer& Form::timer(std::string_view name) {
    for (const std::unique_ptr<Timer>& timer : timers_)
        if (timer->name() == name) return *timer;
    throw std::logic_error("no timer " + std::string(name) + " on " + this->name());
}

Timer& Form::addTimer(std::string name, int intervalMs) {
    timers_.push_back(std::make_unique<Timer>(app_, std::move(name), intervalMs));
    return *timers_.back();
}

Point Form::clientToScreen(Point client) const {
    auto f = frame();
    Point origin = window_ ? window_->position() : Point{outer_.x, outer_.y};
    return {origin.x + f.left + client.x, origin.y + f.top + client.y};
}

void Form::invalidateArea(const Rect& area) {
    if (window_ && onScreen_ && !area.empty()) window_->invalidate(area);
}

void Form::describe(PropertyList& out) const {
    out.emplace_back("kind", "form");
    out.emplace_back("visible", FlagText(onScreen_));
    out.emplace_back("modal", FlagText(modal_));
    out.emplace_back("enabled", FlagText(inputEnabled_));
    out.emplace_back("left", std::to_string(outer_.x));
    out.emplace_back("top", std::to_string(outer_.y));
    out.emplace_back("width", std::to_string(formWidth()));
    out.emplace_back("height", std::to_string(formHeight()));
    out.emplace_back("client_width", std::to_string(width()));
    out.emplace_back("client_height", std::to_string(height()));
    out.emplace_back("topmost", FlagText(formStyle_ == FormStyle::fsStayOnTop));
    out.emplace_back("caption", caption());
    out.emplace_back("color", ColorName(color()));
    out.emplace_back("focused", focused_ && focused_->canFocus() ? focused_->name() : std::string());
    static constexpr const char* kBorder[] = {"bsNone", "bsSingle", "bsToolWindow"};
    out.emplace_back("border_style", kBorder[static_cast<int>(borderStyle_)]);
    bool titled = borderStyle_ != BorderStyle::bsNone;
    out.emplace_back("close_box", FlagText(titled && borderIcons_.systemMenu));
    out.emplace_back("minimize_box", FlagText(titled && borderIcons_.minimize));
    out.emplace_back("maximize_box", FlagText(titled && borderIcons_.maximize));
}

void Form::paint(platform::Canvas& canvas, const Rect& damaged) {
    Painter painter = app_.painter(canvas, damaged.intersected(clientRect()), scale_);
    if (painter.nothingToPaint()) return;
    PaintTree(*this, painter);
}

void Form::paint(Painter& painter) { painter.fill(clientRect(), color()); }

void Form::mouseDown(Point client, MouseButton button, std::int64_t timeMs) {
    if (!app_.inputAllowed(*this)) {
        app_.bringModalToFront();
        return;
    }
    app_.hideHint();
    Control* hit = controlAt(client);
    if (hit == this && button == MouseButton::Left && hitTest(client, HitTest::Client) == HitTest::Caption) {
        if (window_) window_->beginMove(client);
        return;
    }
    bool doubleClick = button == MouseButton::Left && hit == lastPressControl_ &&
                       timeMs - lastPressTime_ <= kDoubleClickMs &&
                       std::abs(client.x - lastPressAt_.x) <= kDoubleClickSlop &&
                       std::abs(client.y - lastPressAt_.y) <= kDoubleClickSlop && hit->takesDoubleClicks();
    if (button == MouseButton::Left) {
        // A third press starts a new pair rather than making another double click.
        lastPressTime_ = doubleClick ? -1000000 : timeMs;
        lastPressAt_ = client;
        lastPressControl_ = hit;
    }
    // Flat buttons and the space field take the focus from the keyboard only, as flat
    // controls without a window of their own would.
    if (hit->focusable() && hit->windowed()) setFocus(hit);
    pressed_ = hit;
    pressedButton_ = button;
    suppressClick_ = doubleClick;
    Point local = {client.x - hit->toForm({0, 0}).x, client.y - hit->toForm({0, 0}).y};
    app_.guard([&] { hit->mouseDown(local, button, doubleClick); });
}

void Form::mouseUp(Point client, MouseButton button) {
    Control* target = pressed_;
    if (!target || button != pressedButton_) return;
    pressed_ = nullptr;
    if (!app_.inputAllowed(*this)) return;
    Point origin = target->toForm({0, 0});
    Point local = {client.x - origin.x, client.y - origin.y};
    if (button == MouseButton::Right) {
        for (Control* c = target; c; c = c->parent()) {
            if (PopupMenu* menu = c->popupMenu()) {
                app_.guard([&] {
                    menu->setScale(scale_);
                    menu->popup(clientToScreen(client));
                });
                return;
            }
        }
        return;
    }
    if (suppressClick_) {
        suppressClick_ = false;
        target->mouseLeave();
        return;
    }
    app_.guard([&] { target->mouseUp(local, button); });
}

void Form::mouseMove(Point client) {
    if (pressed_) {
        Point origin = pressed_->toForm({0, 0});
        Control* target = pressed_;
        app_.guard([&] { target->mouseMove({client.x - origin.x, client.y - origin.y}, true); });
        return;
    }
    if (!app_.inputAllowed(*this)) return;
    Control* hit = controlAt(client);
    if (hit != hovered_) {
        if (hovered_ && hovered_ != this) hovered_->mouseLeave();
        hovered_ = hit;
        app_.hoverChanged(*this, hit, client);
    } else {
        app_.pointerMoved(*this, client);
    }
    Point origin = hit->toForm({0, 0});
    hit->mouseMove({client.x - origin.x, client.y - origin.y}, false);
}

void Form::mouseLeave() {
    // The form's own surface can be what the pointer rested on; it has nothing to leave.
    if (hovered_ && hovered_ != this) hovered_->mouseLeave();
    hovered_ = nullptr;
    app_.hoverChanged(*this, nullptr);
}

void Form::closeRequested() {
    if (!app_.inputAllowed(*this)) return;
    // A borderless window has nothing a user could close it by; Alt+F4 on the bar does nothing.
    if (borderStyle_ == BorderStyle::bsNone) return;
    app_.guard([&] {
        if (onCloseBox) {
            onCloseBox();
        } else if (!borderIcons_.systemMenu && cancelButton_) {
            // A window manager may offer a close button (or Alt+F4) on a dialog that names
            // none; it then answers as the dialog's cancel button does, never as a bare close
            // that skips what the button would do.
            cancelButton_->click();
        } else {
            close();
        }
    });
}

platform::Accessible* Form::accessible() { return &app_.accessibility().node(*this); }

void Form::forgetPointer() {
    Control* hovered = hovered_;
    Control* pressed = pressed_;
    pressed_ = nullptr;
    hovered_ = nullptr;
    if (hovered && hovered != this) hovered->mouseLeave();
    if (pressed && pressed != this && pressed != hovered) pressed->mouseLeave();
}

void Form::setInputEnabled(bool enabled) {
    // The release of a press held when a modal window opens never reaches the control, so
    // the press ends here: a held arrow stops repeating behind the modal window.
    if (!enabled && inputEnabled_) forgetPointer();
    inputEnabled_ = enabled;
    if (window_) window_->setInputEnabled(enabled);
}

void Form::moved(Point outerTopLeft) {
    outer_.x = outerTopLeft.x;
    outer_.y = outerTopLeft.y;
}

}  // namespace vatro::ui
