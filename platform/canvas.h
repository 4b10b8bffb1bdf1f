// What a window paints on. One drawing code in ui/ serves every backend through this.
#pragma once

#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/image.h"

namespace vatro::platform {

// Height is the character height in pixels at 96 DPI (the framework's "height -11" is 11
// here), and dpi the density the text is drawn at. The pixel size is exactly height * dpi /
// 96, never rounded up past the layout's factor. A backend whose font's hinted advances
// would grow by more than that factor lays the text out by the advances at 96 DPI, scaled,
// so a text that fits its box at 96 DPI fits it at every density.
struct FontSpec {
    std::string face = "MS Sans Serif";
    int height = 11;
    bool bold = false;
    int dpi = 96;
    double pixelSize() const { return height * dpi / 96.0; }
    // The same font at 96 DPI, whose advances lay the text out.
    FontSpec designed() const {
        FontSpec f = *this;
        f.dpi = 96;
        return f;
    }
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Coordinates are the window's client pixels. Every call is clipped to the current clip
// rectangle, which itself never reaches outside the window.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual void setClip(const Rect& clip) = 0;
    virtual Rect clip() const = 0;

    virtual void fill(const Rect& area, Rgb color) = 0;
    // One pixel wide, both ends included; only horizontal and vertical lines are needed.
    virtual void line(Point from, Point to, Rgb color) = 0;
    // `at` is the top-left corner of the text's line box (height lineHeight(font)).
    virtual void text(Point at, std::string_view utf8, const FontSpec& font, Rgb color) = 0;
    // The image scaled to `dest` (nearest pixel; unscaled when the sizes agree). Transparent
    // pixels leave what lies beneath.
    virtual void image(const Rect& dest, const Image& picture) = 0;
};

// Text metrics, the same source for layout and for painting.
class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    virtual int textWidth(std::string_view utf8, const FontSpec& font) = 0;
    virtual int lineHeight(const FontSpec& font) = 0;
};

}  // namespace vatro::platform
