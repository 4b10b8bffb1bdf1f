/*
 * Keeps a percentage and paints it as a two-coloured bar with centred text. Setters store a value
 * and ask for a repaint only when it changes; paint derives the whole layout from the stored
 * values each time.
 */
#include "ui/gauge.h"

#include <algorithm>

namespace vatro::ui {

Gauge::Gauge(std::string name, platform::Rect bounds) : Control(std::move(name)) { setBounds(bounds); }

void Gauge::setProgress(long long progress) {
    // Clamping comes before the narrowing to int, so a huge long long ends at 100 instead of
    // wrapping.
    int clamped = static_cast<int>(std::clamp<long long>(progress, 0, 100));
    if (clamped == progress_) return;
    progress_ = clamped;
    invalidate();
    announce(platform::AccessibleChange::Value);
}

void Gauge::setForeColor(Color color) {
    if (color == fore_) return;
    fore_ = color;
    invalidate();
}

void Gauge::setBackColor(Color color) {
    if (color == back_) return;
    back_ = color;
    invalidate();
}

void Gauge::paint(Painter& p) {
    platform::Rect r = clientRect();
    // Division rounds down: width 150 at 33% fills 49 pixels, and the rest takes the other 101,
    // leaving no gap.
    int filled = r.width * progress_ / 100;
    platform::Rect done{0, 0, filled, r.height};
    platform::Rect rest{filled, 0, r.width - filled, r.height};
    p.fill(done, fore_);
    p.fill(rest, back_);
    std::string text = std::to_string(progress_) + "%";
    platform::Point at{(r.width - p.textWidth(text, font())) / 2, (r.height - p.lineHeight(font())) / 2};
    Color overDone{platform::Inverted(ToRgb(fore_))};
    Color overRest{platform::Inverted(ToRgb(back_))};
    // The same text is drawn twice at one position, each time clipped to one part, so a digit
    // across the boundary changes colour there.
    p.clipped(done).text(at, text, font(), overDone);
    p.clipped(rest).text(at, text, font(), overRest);
}

void Gauge::describe(PropertyList& out) const {
    Control::describe(out);
    out.emplace_back("progress", std::to_string(progress_));
    out.emplace_back("fore_color", ColorName(fore_));
    out.emplace_back("back_color", ColorName(back_));
}

}  // namespace vatro::ui
