/*
 * Turns mouse presses and arrow keys into clamped changes of one integer and paints it beside two
 * stacked buttons. Presses, timer ticks and keys all go through step() to setValue(), which
 * repaints and announces a real change. pressedArrow_ and onArrow_ hold the state of a press:
 * mouseDown() sets them, mouseMove() pauses or resumes stepping, and release() ends the hold.
 * Painting and hit testing share the same arrow rectangles, so what is drawn is what reacts.
 */
#include "ui/spin_edit.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace vatro::ui {

using platform::Rect;

namespace {
constexpr int kArrowWidth = 15;

void Arrow(Painter& p, const Rect& r, bool up, Color color) {
    const Scale& s = p.scale();
    int cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    // Five pixels wide and three tall at 96 DPI, centred on the button.
    Painter mark = p.child({cx - s(2), cy - s(1), s(5), s(3)});
    // The rows are 1, 3 and 5 wide; for up the narrow one is row 0, for down it is row 2.
    for (int k = 0; k < 3; ++k) mark.fillScaled({2 - k, up ? k : 2 - k, 2 * k + 1, 1}, color);
}
}  // namespace

SpinEdit::SpinEdit(std::string name, Rect bounds, int minValue, int maxValue, int value)
    : Control(std::move(name)), min_(minValue), max_(maxValue), value_(std::clamp(value, minValue, maxValue)) {
    setBounds(bounds);
    setColor(clWindow);
}

// Defined here because the header only forward-declares Timer, and unique_ptr needs the complete
// type to delete it.
SpinEdit::~SpinEdit() = default;

// The wide parameter lets step() go past the int range before clamping. With max 10, a step from
// 10 asks for 11, is clamped back to 10 and returns without a repaint or announcement.
void SpinEdit::setValue(long long value) {
    int clamped = static_cast<int>(std::clamp<long long>(value, min_, max_));
    if (clamped == value_) return;
    value_ = clamped;
    invalidate();
    announce(platform::AccessibleChange::Value);
}

// Without a form there is no scale to apply, so the width stays at its unscaled 15.
int SpinEdit::arrowWidth() const {
    Form* f = const_cast<SpinEdit*>(this)->form();
    return f ? f->scale()(kArrowWidth) : kArrowWidth;
}

Rect SpinEdit::upArrow() const { return {width() - arrowWidth() - 2, 2, arrowWidth(), (height() - 4) / 2}; }
// Takes the odd pixel left by the halving: at height 25, 21 pixels remain inside the frame, 10 for
// up and 11 for down.
Rect SpinEdit::downArrow() const {
    int half = (height() - 4) / 2;
    return {width() - arrowWidth() - 2, 2 + half, arrowWidth(), height() - 4 - half};
}

void SpinEdit::step(int delta) {
    if (!enabled()) return;
    setValue(static_cast<long long>(value_) + delta);
}

void SpinEdit::mouseDown(platform::Point local, platform::MouseButton button, bool) {
    if (button != platform::MouseButton::Left) return;
    // Ends any earlier hold first, so a press outside both arrows leaves no repeat running.
    release();
    pressedArrow_ = upArrow().contains(local) ? 1 : downArrow().contains(local) ? -1 : 0;
    if (!pressedArrow_) return;
    onArrow_ = true;
    invalidate();
    step(pressedArrow_);
    Form* f = form();
    if (!f) return;
    if (!repeat_) {
        repeat_ = std::make_unique<Timer>(f->application(), name() + ".repeat", kRepeatDelayMs);
        repeat_->onTimer = [this] { repeatTick(); };
    }
    // The timer is kept between presses and may still have the short interval from the last hold,
    // so the long first delay is set again.
    repeat_->setInterval(kRepeatDelayMs);
    repeat_->setEnabled(true);
}

void SpinEdit::repeatTick() {
    if (!pressedArrow_) return;
    // Changed just once per hold, since setInterval() restarts the count from now and would
    // replace the timer's own advance by whole intervals.
    if (repeat_->interval() != kRepeatIntervalMs) repeat_->setInterval(kRepeatIntervalMs);
    if (onArrow_) step(pressedArrow_);
}

void SpinEdit::mouseMove(platform::Point local, bool buttonDown) {
    if (!buttonDown || !pressedArrow_) return;
    // Off the arrow it pops up and pauses; back on it, it goes on stepping.
    bool on = arrowRect(pressedArrow_).contains(local);
    if (on == onArrow_) return;
    onArrow_ = on;
    invalidate();
}

void SpinEdit::mouseUp(platform::Point, platform::MouseButton button) {
    if (button == platform::MouseButton::Left) release();
}

void SpinEdit::mouseLeave() { release(); }

// Safe to call with nothing pressed: the timer is stopped anyway, and the repaint is skipped.
void SpinEdit::release() {
    if (repeat_) repeat_->setEnabled(false);
    if (!pressedArrow_) return;
    pressedArrow_ = 0;
    onArrow_ = false;
    invalidate();
}

// Left and Right would move the caret of an edit box: they stay here, doing nothing.
bool SpinEdit::keyDown(platform::Key key) {
    using platform::Key;
    if (key == Key::Up) step(1);
    if (key == Key::Down) step(-1);
    return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
}

void SpinEdit::paint(Painter& p) {
    Rect r = clientRect();
    p.fill(r, enabled() ? color() : clBtnFace);
    p.sunkenFrame(r);
    std::string text = std::to_string(value_);
    // Clipping keeps a long number from running under the arrows.
    Painter inside = p.clipped({2, 2, r.width - arrowWidth() - 4, r.height - 4});
    int y = (r.height - p.lineHeight(font())) / 2;
    // A focused edit box shows its whole number selected.
    bool focus = hasFocus();
    const int x = p.scale()(4);
    if (focus) inside.fill({x - 1, y, p.textWidth(text, font()) + 2, p.lineHeight(font())}, clHighlight);
    Color ink = !enabled() ? clGrayText : focus ? clHighlightText : font().color;
    inside.text({x, y}, text, font(), ink);
    for (int arrow : {1, -1}) {
        Rect a = arrow == 1 ? upArrow() : downArrow();
        p.fill(a, clBtnFace);
        p.buttonFrame(a, pressedArrow_ == arrow && onArrow_);
        Arrow(p, a, arrow == 1, enabled() ? clBtnText : clGrayText);
    }
}

void SpinEdit::describe(PropertyList& out) const {
    Control::describe(out);
    out.emplace_back("value", std::to_string(value_));
    out.emplace_back("min", std::to_string(min_));
    out.emplace_back("max", std::to_string(max_));
}

}  // namespace vatro::ui
