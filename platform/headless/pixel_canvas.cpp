/*
 * Draws rectangles, lines, text and pictures straight into a caller's pixel vector, stored row by
 * row. Every drawing call is cut to the clip, and the clip is itself kept inside the canvas, which
 * is what bounds the writes. The vector is held by reference, so it must outlive the canvas and
 * hold width times height pixels.
 */
#include "platform/headless/pixel_canvas.h"

#include <algorithm>

#include "platform/headless/bitmap_font.h"

namespace vatro::headless {

using platform::Rect;

PixelCanvas::PixelCanvas(std::vector<std::uint32_t>& pixels, int width, int height)
    : pixels_(pixels), width_(width), height_(height), clip_{0, 0, width, height} {}

void PixelCanvas::setClip(const Rect& clip) { clip_ = clip.intersected({0, 0, width_, height_}); }

void PixelCanvas::plot(int x, int y, platform::Rgb color) {
    if (!clip_.contains({x, y})) return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = color;
}

void PixelCanvas::fill(const Rect& area, platform::Rgb color) {
    Rect r = area.intersected(clip_);
    for (int y = r.y; y < r.bottom(); ++y)
        std::fill_n(pixels_.begin() + y * width_ + r.x, r.width, color);
}

void PixelCanvas::line(platform::Point from, platform::Point to, platform::Rgb color) {
    if (from.y == to.y) {
        // Both end points are drawn, hence the + 1: x from 2 to 5 fills 4 pixels.
        fill({std::min(from.x, to.x), from.y, std::abs(to.x - from.x) + 1, 1}, color);
    } else if (from.x == to.x) {
        fill({from.x, std::min(from.y, to.y), 1, std::abs(to.y - from.y) + 1}, color);
    } else {
        // Diagonals are not needed by the controls; draw them simply, pixel by pixel.
        int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
        // The ends differ in both x and y here, so steps is at least 1 and the division is
        // defined.
        for (int i = 0; i <= steps; ++i)
            plot(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps, color);
    }
}

void PixelCanvas::text(platform::Point at, std::string_view utf8, const platform::FontSpec& font, platform::Rgb color) {
    BitmapFont::render(utf8, font.bold, [&](int x, int y) { plot(at.x + x, at.y + y, color); }, font.height);
}

void PixelCanvas::image(const Rect& dest, const platform::Image& picture) {
    if (picture.empty() || dest.empty()) return;
    Rect r = dest.intersected(clip_);
    for (int y = r.y; y < r.bottom(); ++y) {
        // Measured from dest, not from the clipped area, so a partial repaint picks the same
        // source rows as a full one. With 16 rows stretched to 32, row 5 reads source row 2.
        int sy = (y - dest.y) * picture.height / dest.height;
        for (int x = r.x; x < r.right(); ++x) {
            int sx = (x - dest.x) * picture.width / dest.width;
            std::uint32_t p = picture.at(sx, sy);
            // Nothing is blended: a zero top byte leaves the pixel as it was, any other value
            // replaces it.
            if ((p >> 24) != 0) pixels_[static_cast<std::size_t>(y * width_ + x)] = p & 0xffffffu;
        }
    }
}

}  // namespace vatro::headless
