// A button picture holding its states side by side (normal, then disabled), split when first
// painted: a button of a dialog that never shows keeps no copy of its picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace vatro::ui {

class Glyph {
public:
    Glyph() = default;
    // `states` images of equal width stand side by side in `source`, which outlives the glyph.
    Glyph(const platform::Image& source, int states);

    bool empty() const { return width() <= 0 || source_.empty(); }
    const platform::Image& normal() const;
    const platform::Image& disabled() const;
    int width() const { return states_ > 0 ? source_.width / states_ : 0; }
    int height() const { return source_.height; }

private:
    void split() const;

    platform::Image source_;
    int states_ = 0;
    mutable std::vector<std::uint32_t> normalPixels_;
    mutable std::vector<std::uint32_t> disabledPixels_;
    mutable platform::Image normal_;
    mutable platform::Image disabled_;
};

}  // namespace vatro::ui
