// A button picture holding its states side by side (normal, then disabled), split once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace vatro::ui {

class Glyph {
public:
    Glyph() = default;
    // `states` images of equal width stand side by side in `source`.
    Glyph(const platform::Image& source, int states);

    bool empty() const { return normal_.empty(); }
    const platform::Image& normal() const { return normal_; }
    const platform::Image& disabled() const { return disabled_.empty() ? normal_ : disabled_; }
    int width() const { return normal_.width; }
    int height() const { return normal_.height; }

private:
    std::vector<std::uint32_t> normalPixels_;
    std::vector<std::uint32_t> disabledPixels_;
    platform::Image normal_;
    platform::Image disabled_;
};

}  // namespace vatro::ui
