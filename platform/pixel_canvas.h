// A canvas over 32-bit pixels in memory (0x..RRGGBB, rows `stride` pixels apart): fills,
// lines and pictures are written here once for every backend that paints its own pixels;
// text is each backend's own (a bitmap font, FreeType, GDI), drawn through text().
#pragma once

#include <cstdint>

#include "platform/canvas.h"

namespace vatro::platform {

class PixelCanvas : public Canvas {
public:
    // `topByte` is or-ed into every pixel written (0xff000000 where the buffer is read as
    // ARGB, 0 where the top byte means nothing).
    PixelCanvas(std::uint32_t* pixels, int stride, Size size, std::uint32_t topByte = 0);

    void setClip(const Rect& clip) final;
    Rect clip() const final { return clip_; }
    void fill(const Rect& area, Rgb color) final;
    void line(Point from, Point to, Rgb color) final;
    void image(const Rect& dest, const Image& picture) final;

protected:
    // Called before any pixel is written by this class: a backend whose text is drawn by
    // someone else into the same memory waits here until that drawing is done.
    virtual void beforePixels() {}
    std::uint32_t* pixels() const { return pixels_; }
    int stride() const { return stride_; }
    // One pixel, if it lies inside the clip rectangle.
    void plot(int x, int y, Rgb color);

private:
    std::uint32_t* row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }

    std::uint32_t* pixels_;
    int stride_;
    Size size_;
    std::uint32_t topByte_;
    Rect clip_;
};

}  // namespace vatro::platform
