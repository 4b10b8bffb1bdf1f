/*
 * Draws in a control's own coordinates onto a canvas shared by the whole window. A Painter holds
 * an origin and a clip, both in window coordinates, and child and clipped derive narrower painters
 * from it. The primitives (fill, line, text, image) add the origin, give up early when nothing can
 * meet the clip, set the canvas clip and then draw. Outlines, bevels, frames and the focus mark
 * are composed of those primitives, so they are moved and clipped without code of their own.
 */
#include "ui/painter.h"

#include <algorithm>
#include <cstdlib>

#include "ui/smooth_images.h"

namespace vatro::ui {

using platform::Point;
using platform::Rect;

// A null smooth is allowed: image then leaves all resizing to the canvas.
Painter::Painter(platform::Canvas& canvas, platform::TextMetrics& metrics, Point origin, const Rect& clip, Scale scale,
                 SmoothImages* smooth)
    : canvas_(canvas), metrics_(metrics), origin_(origin), clip_(clip), scale_(scale), smooth_(smooth) {}

// Moves the origin and narrows the clip. From origin (10, 20), bounds {5, 5, 50, 20} give a
// painter whose (0, 0) is window pixel (15, 25) and which cannot draw outside those 50 by 20
// pixels, nor outside this painter's clip.
Painter Painter::child(const Rect& bounds) const {
    Rect inWindow = bounds.translated(origin_.x, origin_.y);
    return Painter(canvas_, metrics_, {inWindow.x, inWindow.y}, clip_.intersected(inWindow), scale_, smooth_);
}

// Keeps the origin, so the caller goes on using the same coordinates; only the clip shrinks.
Painter Painter::clipped(const Rect& area) const {
    return Painter(canvas_, metrics_, origin_, clip_.intersected(area.translated(origin_.x, origin_.y)), scale_, smooth_);
}

// Needed before each draw, since another painter on the same canvas may have left its own clip
// there.
void Painter::applyClip() const { canvas_.setClip(clip_); }

// Drawing that lies wholly outside the clip is dropped here, so a repaint of one label
// sends nothing for the rest of the window.
void Painter::fill(const Rect& area, Color color) {
    Rect inWindow = area.translated(origin_.x, origin_.y);
    if (inWindow.intersected(clip_).empty()) return;
    applyClip();
    canvas_.fill(inWindow, ToRgb(color));
}

void Painter::line(Point from, Point to, Color color) {
    // Both end points belong to the line, hence the + 1: from x 3 to x 7 is 5 pixels. Without it a
    // horizontal line would have a box of height 0 and be dropped as empty.
    Rect box{std::min(from.x, to.x) + origin_.x, std::min(from.y, to.y) + origin_.y, std::abs(to.x - from.x) + 1,
             std::abs(to.y - from.y) + 1};
    if (box.intersected(clip_).empty()) return;
    applyClip();
    canvas_.line({from.x + origin_.x, from.y + origin_.y}, {to.x + origin_.x, to.y + origin_.y}, ToRgb(color));
}

void Painter::text(Point at, std::string_view text, const Font& font) { this->text(at, text, font, font.color); }

void Painter::text(Point at, std::string_view text, const Font& font, Color color) {
    if (clip_.empty() || text.empty()) return;
    int top = at.y + origin_.y, left = at.x + origin_.x;
    // Checks the top, bottom and left edge only. Text ending left of the clip is still sent, and
    // cut there, because finding its right end would mean measuring it.
    if (top >= clip_.bottom() || top + metrics_.lineHeight(font.spec) <= clip_.y || left >= clip_.right()) return;
    applyClip();
    canvas_.text({at.x + origin_.x, at.y + origin_.y}, text, font.spec, ToRgb(color));
}

void Painter::image(const Rect& dest, const platform::Image& picture) {
    if (picture.empty() || dest.translated(origin_.x, origin_.y).intersected(clip_).empty()) return;
    applyClip();
    const bool resized = dest.width != picture.width || dest.height != picture.height;
    // Smoothing applies only to a resized picture at a scale that is not a whole factor; otherwise
    // the canvas draws the picture itself, stretching it if need be.
    if (resized && smooth_ && !scale_.wholeFactor()) {
        if (SmoothImages::keeps(picture)) {
            canvas_.image(dest.translated(origin_.x, origin_.y), smooth_->scaled(picture, {dest.width, dest.height}));
        } else {
            // Scaled afresh for this draw. The Image merely points into the vector, so the vector
            // has to live until the canvas call returns.
            const std::vector<std::uint32_t> pixels = SmoothScaled(picture, dest.width, dest.height);
            canvas_.image(dest.translated(origin_.x, origin_.y), platform::Image{dest.width, dest.height, pixels.data()});
        }
        return;
    }
    canvas_.image(dest.translated(origin_.x, origin_.y), picture);
}

void Painter::outline(const Rect& r, Color color) {
    if (r.empty()) return;
    // The last pixel inside is right() - 1: a box 10 wide at x 0 has its edges at 0 and 9.
    line({r.x, r.y}, {r.right() - 1, r.y}, color);
    line({r.x, r.y}, {r.x, r.bottom() - 1}, color);
    line({r.x, r.bottom() - 1}, {r.right() - 1, r.bottom() - 1}, color);
    line({r.right() - 1, r.y}, {r.right() - 1, r.bottom() - 1}, color);
}

void Painter::bevel(const Rect& r, Bevel kind) {
    if (kind == Bevel::None || r.empty()) return;
    Color light = kind == Bevel::Raised ? clBtnHighlight : clBtnShadow;
    Color dark = kind == Bevel::Raised ? clBtnShadow : clBtnHighlight;
    line({r.x, r.y}, {r.right() - 1, r.y}, light);
    // The dark lines come after the light ones and run the full length, so they own the top right
    // and bottom left corners.
    line({r.x, r.y}, {r.x, r.bottom() - 1}, light);
    line({r.x, r.bottom() - 1}, {r.right() - 1, r.bottom() - 1}, dark);
    line({r.right() - 1, r.y}, {r.right() - 1, r.bottom() - 1}, dark);
}

void Painter::buttonFrame(const Rect& r, bool pressed) {
    if (r.empty()) return;
    if (pressed) {
        line({r.x, r.y}, {r.right() - 1, r.y}, cl3DDkShadow);
        line({r.x, r.y}, {r.x, r.bottom() - 1}, cl3DDkShadow);
        line({r.x, r.bottom() - 1}, {r.right() - 1, r.bottom() - 1}, clBtnHighlight);
        line({r.right() - 1, r.y}, {r.right() - 1, r.bottom() - 1}, clBtnHighlight);
        // The pressed frame has an inner shadow at the top and left only; the inner right and
        // bottom pixels are left as they were.
        line({r.x + 1, r.y + 1}, {r.right() - 2, r.y + 1}, clBtnShadow);
        line({r.x + 1, r.y + 1}, {r.x + 1, r.bottom() - 2}, clBtnShadow);
        return;
    }
    // The light lines stop one pixel short, leaving those corners to the dark edge. On a 75 by 23
    // button at (0, 0) the highlight runs from x 0 to 73, the bottom edge from 0 to 74 at y 22,
    // and the inner shadow from 1 to 73 at y 21.
    line({r.x, r.y}, {r.right() - 2, r.y}, clBtnHighlight);
    line({r.x, r.y}, {r.x, r.bottom() - 2}, clBtnHighlight);
    line({r.x, r.bottom() - 1}, {r.right() - 1, r.bottom() - 1}, cl3DDkShadow);
    line({r.right() - 1, r.y}, {r.right() - 1, r.bottom() - 1}, cl3DDkShadow);
    line({r.x + 1, r.bottom() - 2}, {r.right() - 2, r.bottom() - 2}, clBtnShadow);
    line({r.right() - 2, r.y + 1}, {r.right() - 2, r.bottom() - 2}, clBtnShadow);
}

// Two nested rings, each dark at the top and left and light at the bottom and right. The dark
// lines of both stop a pixel early, so the light ones take the shared corners.
void Painter::sunkenFrame(const Rect& r) {
    line({r.x, r.y}, {r.right() - 2, r.y}, clBtnShadow);
    line({r.x, r.y}, {r.x, r.bottom() - 2}, clBtnShadow);
    line({r.x + 1, r.y + 1}, {r.right() - 3, r.y + 1}, cl3DDkShadow);
    line({r.x + 1, r.y + 1}, {r.x + 1, r.bottom() - 3}, cl3DDkShadow);
    line({r.x, r.bottom() - 1}, {r.right() - 1, r.bottom() - 1}, clBtnHighlight);
    line({r.right() - 1, r.y}, {r.right() - 1, r.bottom() - 1}, clBtnHighlight);
    line({r.x + 1, r.bottom() - 2}, {r.right() - 2, r.bottom() - 2}, cl3DLight);
    line({r.right() - 2, r.y + 1}, {r.right() - 2, r.bottom() - 2}, cl3DLight);
}

void Painter::focusRect(const Rect& r, Color beneath) {
    if (r.empty()) return;
    // Inverted from the colour passed in, not from the pixels on screen, so painting the mark
    // again gives the same dots instead of erasing them.
    Color dot{platform::Inverted(ToRgb(beneath))};
    auto dotAt = [&](int x, int y) {
        // Parity is taken in window coordinates: with the origin at (10, 20), pixel (0, 0) sums to
        // 30 and is drawn, (1, 0) to 31 and is skipped. The pattern therefore does not depend on
        // where the control lies.
        if (((x + origin_.x + y + origin_.y) & 1) == 0) fill({x, y, 1, 1}, dot);
    };
    for (int x = r.x; x < r.right(); ++x) {
        dotAt(x, r.y);
        dotAt(x, r.bottom() - 1);
    }
    // The corners were done with the horizontal edges, so the sides start and end one pixel in.
    for (int y = r.y + 1; y < r.bottom() - 1; ++y) {
        dotAt(r.x, y);
        dotAt(r.right() - 1, y);
    }
}

// Measures with font.spec exactly as text draws with it. Neither applies the painter's scale, so
// the font must already be scaled.
int Painter::textWidth(std::string_view text, const Font& font) const { return metrics_.textWidth(text, font.spec); }
int Painter::lineHeight(const Font& font) const { return metrics_.lineHeight(font.spec); }

}  // namespace vatro::ui
