// The headless backend's canvas: a window's pixels in memory with text in our own bitmap
// font, so what it paints is the same on every machine and can be checked pixel by pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pixel_canvas.h"

namespace vatro::platform::headless {

class BitmapFontCanvas final : public platform::PixelCanvas {
public:
    BitmapFontCanvas(std::vector<std::uint32_t>& pixels, int width, int height)
        : PixelCanvas(pixels.data(), width, {width, height}) {}

    void text(platform::Point at, std::string_view utf8, const platform::FontSpec& font, platform::Rgb color) override;
};

}  // namespace vatro::platform::headless
