// A canvas over a window's pixels in memory, text drawn with our own bitmap font, so what
// the headless backend paints is the same on every machine and can be checked pixel by pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/canvas.h"

namespace vatro::headless {

class PixelCanvas : public platform::Canvas {
public:
    PixelCanvas(std::vector<std::uint32_t>& pixels, int width, int height);

    void setClip(const platform::Rect& clip) override;
    platform::Rect clip() const override { return clip_; }
    void fill(const platform::Rect& area, platform::Rgb color) override;
    void line(platform::Point from, platform::Point to, platform::Rgb color) override;
    void text(platform::Point at, std::string_view utf8, const platform::FontSpec& font, platform::Rgb color) override;
    void image(const platform::Rect& dest, const platform::Image& picture) override;

private:
    std::vector<std::uint32_t>& pixels_;
    int width_;
    int height_;
    platform::Rect clip_;

    void plot(int x, int y, platform::Rgb color);
};

}  // namespace vatro::headless
