#include "ui/glyph.h"

namespace vatro::ui {

namespace {
std::vector<std::uint32_t> Slice(const platform::Image& source, int x0, int width) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width * source.height));
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(source.at(x0 + x, y));
    return pixels;
}
}  // namespace

Glyph::Glyph(const platform::Image& source, int states) {
    if (source.empty() || states < 1) return;
    int width = source.width / states;
    normalPixels_ = Slice(source, 0, width);
    normal_ = {width, source.height, normalPixels_.data()};
    if (states >= 2) {
        disabledPixels_ = Slice(source, width, width);
        disabled_ = {width, source.height, disabledPixels_.data()};
    }
}

}  // namespace vatro::ui
