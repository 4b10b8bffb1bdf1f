/*
 * Holds the density within its limits and applies it to rectangles and fonts.
 */
#include "ui/scale.h"

#include <algorithm>

namespace vatro::ui {

Scale::Scale(int dpi) : dpi_(std::clamp(dpi, kMinDpi, kMaxDpi)) {}

platform::Rect Scale::rect(const platform::Rect& r) const {
    // At 144 DPI, {1, 0, 1, 1} has its edges at 2 and 3 and so stays 1 wide; scaling the width
    // alone would give 2.
    const int left = (*this)(r.x), top = (*this)(r.y);
    return {left, top, (*this)(r.x + r.width) - left, (*this)(r.y + r.height) - top};
}

platform::FontSpec Scale::font(platform::FontSpec designed) const {
    designed.dpi = dpi_;
    return designed;
}

}  // namespace vatro::ui
