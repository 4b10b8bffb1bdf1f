/*
 * Writes fills, lines and pictures straight into a 32-bit pixel buffer. Everything is cut to the
 * clip rectangle, which setClip keeps inside the canvas, so the row writes need no bounds check of
 * their own. Each path calls beforePixels once it knows there is something to draw and before it
 * touches memory.
 */
#include "platform/pixel_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace vatro::platform {

PixelCanvas::PixelCanvas(std::uint32_t* pixels, int stride, Size size, std::uint32_t topByte)
    : pixels_(pixels), stride_(stride), size_(size), topByte_(topByte), clip_{0, 0, size.width, size.height} {}

void PixelCanvas::setClip(const Rect& clip) { clip_ = clip.intersected({0, 0, size_.width, size_.height}); }

void PixelCanvas::plot(int x, int y, Rgb color) {
    if (!pixels_ || !clip_.contains({x, y})) return;
    beforePixels();
    row(y)[x] = topByte_ | color;
}

void PixelCanvas::fill(const Rect& area, Rgb color) {
    Rect r = area.intersected(clip_);
    if (r.empty() || !pixels_) return;
    beforePixels();
    for (int y = r.y; y < r.bottom(); ++y) std::fill_n(row(y) + r.x, r.width, topByte_ | color);
}

void PixelCanvas::line(Point from, Point to, Rgb color) {
    if (from.y == to.y || from.x == to.x) {
        // Both end points are drawn, hence the + 1: from x 2 to x 5 on one row is a fill 4 wide
        // and 1 high.
        fill({std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x) + 1, std::abs(to.y - from.y) + 1},
             color);
        return;
    }
    // The controls draw no diagonals; these are plotted simply.
    int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    // steps is at least 1, as equal points took the branch above. From 0,0 to 4,2 it is 4, and y
    // runs 0, 0, 1, 1, 2.
    for (int i = 0; i <= steps; ++i)
        plot(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, color);
}

void PixelCanvas::image(const Rect& dest, const Image& picture) {
    if (picture.empty() || dest.empty() || !pixels_) return;
    Rect r = dest.intersected(clip_);
    if (r.empty()) return;
    beforePixels();
    for (int y = r.y; y < r.bottom(); ++y) {
        // Measured from dest, not from the clipped r, so clipping never shifts the picture. A
        // source 2 high drawn 4 high reads rows 0, 0, 1, 1.
        int sy = (y - dest.y) * picture.height / dest.height;
        std::uint32_t* line = row(y);
        for (int x = r.x; x < r.right(); ++x) {
            std::uint32_t p = picture.at((x - dest.x) * picture.width / dest.width, sy);
            // No blending: a pixel with any alpha at all is written in full, one with none leaves
            // what was there.
            if ((p >> 24) != 0) line[x] = topByte_ | (p & 0xffffffu);
        }
    }
}

}  // namespace vatro::platform
