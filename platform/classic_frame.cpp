/*
 * Measures, paints and hit-tests a window frame from one set of FrameExtents. ClassicFrame scales
 * the widths to the density; PaintClassicFrame and FramePartAt both derive the title bar and close
 * box through TitleBar and CloseBox, so a change there moves the drawing and the hit areas
 * together.
 */
#include "platform/classic_frame.h"

namespace vatro::platform {
namespace {

constexpr Rgb kSilver = RgbOf(192, 192, 192), kWhite = RgbOf(255, 255, 255), kBlack = RgbOf(0, 0, 0),
              kNavy = RgbOf(0, 0, 128);

// The left width also serves as the border above the bar. A dialog at 96 DPI has a top of 22 and a
// left of 3, so the bar is 22 - 3 - 1 = 18 high and one silver row stays between it and the client
// area.
Rect TitleBar(const Rect& outer, const FrameExtents& frame) {
    return {outer.x + frame.left, outer.y + frame.left, outer.width - frame.left - frame.right,
            frame.top - frame.left - 1};
}

// A square button as high as the title bar less a margin, at its right end.
Rect CloseBox(const Rect& bar) { return {bar.right() - bar.height, bar.y + 2, bar.height - 2, bar.height - 4}; }

}  // namespace

FrameExtents ClassicFrame(WindowKind kind, int dpi) {
    // Widths are given for 96 DPI and rounded one by one: at 144 DPI, 3 becomes 5 (from 4.5) and
    // 22 becomes 33.
    auto s = [dpi](int v) { return MulDiv(v, dpi, 96); };
    switch (kind) {
        case WindowKind::ToolWindow: return {s(3), s(19), s(3), s(3)};
        case WindowKind::Dialog: return {s(3), s(22), s(3), s(3)};
        case WindowKind::Borderless:
        case WindowKind::Popup: return {};
    }
    return {};
}

FontSpec ClassicCaptionFont(int dpi) { return {"MS Sans Serif", 11, true, dpi}; }

void PaintClassicFrame(Canvas& canvas, const Rect& outer, const FrameExtents& frame, const FrameTitle& title) {
    const Rect saved = canvas.clip();
    const Rect client{outer.x + frame.left, outer.y + frame.top, outer.width - frame.left - frame.right,
                      outer.height - frame.top - frame.bottom};
    // Four strips surround the client area; the side strips span only its height, so the corners
    // are not filled twice.
    canvas.fill({outer.x, outer.y, outer.width, frame.top}, kSilver);
    canvas.fill({outer.x, client.bottom(), outer.width, outer.bottom() - client.bottom()}, kSilver);
    canvas.fill({outer.x, client.y, frame.left, client.height}, kSilver);
    canvas.fill({client.right(), client.y, outer.right() - client.right(), client.height}, kSilver);
    canvas.line({outer.x, outer.y}, {outer.right() - 1, outer.y}, kWhite);
    canvas.line({outer.x, outer.y}, {outer.x, outer.bottom() - 1}, kWhite);
    canvas.line({outer.x, outer.bottom() - 1}, {outer.right() - 1, outer.bottom() - 1}, kBlack);
    canvas.line({outer.right() - 1, outer.y}, {outer.right() - 1, outer.bottom() - 1}, kBlack);

    const Rect bar = TitleBar(outer, frame);
    canvas.fill(bar, kNavy);
    // A long title is cut at the bar's end, and the intersection keeps it inside the caller's clip
    // too, which is put back at the end.
    canvas.setClip(bar.intersected(saved));
    canvas.text({bar.x + MulDiv(3, title.dpi, 96), bar.y + (bar.height - title.lineHeight) / 2 + 1}, title.text,
                ClassicCaptionFont(title.dpi), kWhite);
    if (title.closeBox) {
        const Rect box = CloseBox(bar);
        canvas.fill(box, kSilver);
        // Each row adds two pixels to both strokes of the cross; the second stroke mirrors the
        // first across the box's width.
        for (int k = 2; k < box.height - 2; ++k) {
            canvas.fill({box.x + 2 + k, box.y + k, 2, 1}, kBlack);
            canvas.fill({box.right() - 4 - k, box.y + k, 2, 1}, kBlack);
        }
    }
    canvas.setClip(saved);
}

FramePart FramePartAt(const FrameExtents& frame, Size client, Point at, bool closeBox) {
    const Rect outer{0, 0, frame.left + client.width + frame.right, frame.top + client.height + frame.bottom};
    // The order of the tests matters: the close box lies inside the caption area, so it must be
    // tried before Caption is returned. Without a close box its place counts as caption.
    if (Rect{frame.left, frame.top, client.width, client.height}.contains(at)) return FramePart::Client;
    // The caption reaches down to the client area, the line under the title bar included.
    if (!Rect{frame.left, frame.left, client.width, frame.top - frame.left}.contains(at)) return FramePart::Border;
    if (closeBox && CloseBox(TitleBar(outer, frame)).contains(at)) return FramePart::CloseBox;
    return FramePart::Caption;
}

}  // namespace vatro::platform
