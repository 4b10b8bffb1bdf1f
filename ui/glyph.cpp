/*
 * Cuts a strip of button states into separate images on first request. The accessors go through
 * split, which fills the mutable cache once; the cached images point into the pixel vectors, which
 * must therefore stay unchanged afterwards.
 */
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
    source_ = source;
    states_ = states;
}

void Glyph::split() const {
    if (!normal_.empty() || empty()) return;
    const int w = width();
    normalPixels_ = Slice(source_, 0, w);
    normal_ = {w, source_.height, normalPixels_.data()};
    if (states_ >= 2) {
        // In a 40-pixel strip of two states the disabled one starts at x = 20.
        disabledPixels_ = Slice(source_, w, w);
        disabled_ = {w, source_.height, disabledPixels_.data()};
    }
}

const platform::Image& Glyph::normal() const {
    split();
    return normal_;
}

const platform::Image& Glyph::disabled() const {
    split();
    // A strip with one state shows its normal picture when disabled too.
    return disabled_.empty() ? normal_ : disabled_;
}

}  // namespace vatro::ui
