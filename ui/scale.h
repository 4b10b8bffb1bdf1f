// Layouts are designed for 96 dots per inch. On a denser display every window, control,
// font and picture grows by dpi/96, through one rounding rule: v * dpi / 96 to the nearest
// whole pixel, halves away from zero (as MulDiv rounds). Rectangles are scaled by their
// edges, so controls that touch at 96 DPI still touch, and widths follow from the edges.
#pragma once

#include "platform/canvas.h"
#include "platform/geometry.h"

namespace vatro::ui {

class Scale {
public:
    static constexpr int kDesignDpi = 96;
    // Below the design density the layouts would cut their texts, and a value far above any
    // display is a broken setting: both are held to the nearest sensible density.
    static constexpr int kMinDpi = kDesignDpi;
    static constexpr int kMaxDpi = 10 * kDesignDpi;

    Scale() = default;
    explicit Scale(int dpi);

    int dpi() const { return dpi_; }
    // 96, 192, 288 ...: pictures then grow by whole pixels and stay sharp.
    bool wholeFactor() const { return dpi_ % kDesignDpi == 0; }

    // A designed length or coordinate in device pixels.
    int operator()(int designed) const { return platform::MulDiv(designed, dpi_, kDesignDpi); }
    platform::Size size(platform::Size designed) const { return {(*this)(designed.width), (*this)(designed.height)}; }
    platform::Rect rect(const platform::Rect& designed) const;
    // Fonts are scaled by their exact pixel size: the designed height times dpi/96.
    platform::FontSpec font(platform::FontSpec designed) const;
    // Device pixels back to designed ones; exact for every value this scale produced.
    int unscaled(int device) const { return platform::MulDiv(device, kDesignDpi, dpi_); }

    friend bool operator==(const Scale&, const Scale&) = default;

private:
    int dpi_ = kDesignDpi;
};

}  // namespace vatro::ui
