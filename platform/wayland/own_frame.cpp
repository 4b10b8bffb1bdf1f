/*
 * Sizes, hit-tests and paints a window frame with plain functions that share no state beyond the
 * constants here. The extents from OwnFrame are passed back in to FramePartAt and PaintOwnFrame,
 * which must get the same client size, close box flag and scale, or clicks would miss what is
 * drawn. Both take the close box from CloseBoxRect and use the left border's width as the height
 * of the border above the caption.
 */
#include "platform/wayland/own_frame.h"

namespace vatro::platform::wayland {
namespace {

constexpr Rgb kSilver = RgbOf(192, 192, 192), kWhite = RgbOf(255, 255, 255), kGrey = RgbOf(128, 128, 128),
              kDark = RgbOf(64, 64, 64), kCaption = RgbOf(0, 0, 128), kBlack = RgbOf(0, 0, 0);

// The close box: square buttons of the caption's height less a margin, at its right end.
Rect CloseBoxRect(const FrameExtents& frame, Size client, int scale) {
    // For a dialog at scale 1 with a client 200 wide, side is 22 - 3 - 4 = 15 and right is 201, so
    // the box starts at (184, 5) and is 17 wide and 15 high.
    int side = frame.top - frame.left - 4 * scale;
    int right = frame.left + client.width - 2 * scale;
    return {right - side - 2 * scale, frame.left + 2 * scale, side + 2 * scale, side};
}

}  // namespace

FrameExtents OwnFrame(WindowKind kind, int scale) {
    switch (kind) {
        case WindowKind::ToolWindow: return {3 * scale, 19 * scale, 3 * scale, 3 * scale};
        case WindowKind::Dialog: return {3 * scale, 22 * scale, 3 * scale, 3 * scale};
        case WindowKind::Borderless:
        case WindowKind::Popup: return {};
    }
    return {};
}

FramePart FramePartAt(const FrameExtents& frame, Size client, Point surface, bool closeBox, int scale) {
    Rect inner{frame.left, frame.top, client.width, client.height};
    if (inner.contains(surface)) return FramePart::Client;
    Rect caption{frame.left, frame.left, client.width, frame.top - frame.left};
    // The caption spans only the client's width, so the corners, the strip above it and points off
    // the surface all count as border. In a dialog at scale 1, over the client's columns, y = 2 is
    // border, y = 3 caption and y = 22 client.
    if (!caption.contains(surface)) return FramePart::Border;
    if (closeBox && CloseBoxRect(frame, client, scale).contains(surface)) return FramePart::CloseBox;
    return FramePart::Caption;
}

void PaintOwnFrame(Canvas& canvas, const FrameExtents& frame, Size client, const std::string& title, bool closeBox,
                   int scale) {
    int width = frame.left + client.width + frame.right, height = frame.top + client.height + frame.bottom;
    canvas.setClip({0, 0, width, height});
    // The classic raised border: light outside at the top left, shadow at the bottom right.
    canvas.fill({0, 0, width, frame.top}, kSilver);
    // The four strips go around the client area and leave its pixels alone.
    canvas.fill({0, 0, frame.left, height}, kSilver);
    canvas.fill({width - frame.right, 0, frame.right, height}, kSilver);
    canvas.fill({0, height - frame.bottom, width, frame.bottom}, kSilver);
    canvas.line({0, 0}, {width - 1, 0}, kSilver);
    canvas.line({0, 0}, {0, height - 1}, kSilver);
    canvas.line({scale, scale}, {width - 2, scale}, kWhite);
    canvas.line({scale, scale}, {scale, height - 2}, kWhite);
    canvas.line({0, height - 1}, {width - 1, height - 1}, kDark);
    canvas.line({width - 1, 0}, {width - 1, height - 1}, kDark);
    canvas.line({scale, height - 2}, {width - 2, height - 2}, kGrey);
    canvas.line({width - 2, scale}, {width - 2, height - 2}, kGrey);

    // One scale step less than the caption's hit area, which leaves a silver strip between the bar
    // and the client.
    Rect caption{frame.left, frame.left, client.width, frame.top - frame.left - scale};
    canvas.fill(caption, kCaption);
    FontSpec font{"MS Sans Serif", 11 * scale, true};
    Rect box = CloseBoxRect(frame, client, scale);
    // A long title is cut off where the close box begins. The full clip must come back afterwards,
    // since the box lies outside this one.
    canvas.setClip({caption.x, caption.y, (closeBox ? box.x : caption.right()) - caption.x, caption.height});
    canvas.text({caption.x + 2 * scale, caption.y + scale}, title, font, kWhite);
    canvas.setClip({0, 0, width, height});
    if (!closeBox) return;
    canvas.fill(box, kSilver);
    canvas.line({box.x, box.y}, {box.right() - 1, box.y}, kWhite);
    canvas.line({box.x, box.y}, {box.x, box.bottom() - 1}, kWhite);
    canvas.line({box.x, box.bottom() - 1}, {box.right() - 1, box.bottom() - 1}, kDark);
    canvas.line({box.right() - 1, box.y}, {box.right() - 1, box.bottom() - 1}, kDark);
    // The cross, a pixel wide line per scale step.
    int inset = 4 * scale, side = std::min(box.width, box.height) - 2 * inset;
    // Each row sets one step of both diagonals, the second mirrored. At scale 1 in a dialog, side
    // is 7, so the strokes start at columns 5 and 11 of the box and meet at column 8.
    for (int i = 0; i < side; ++i)
        for (int t = 0; t < scale; ++t) {
            canvas.fill({box.x + (box.width - side) / 2 + i + t, box.y + inset + i, 1, 1}, kBlack);
            canvas.fill({box.x + (box.width - side) / 2 + side - 1 - i + t, box.y + inset + i, 1, 1}, kBlack);
        }
}

}  // namespace vatro::platform::wayland
