// The classic window frame, where no window system draws one: a three-pixel border and a
// navy title bar with the caption in white and, where the window has one, a close box.
// The framework lays forms out by these metrics until the window system tells its own; the
// headless screen and a Wayland dialog without the compositor's decorations paint it.
#pragma once

#include <string_view>

#include "platform/canvas.h"
#include "platform/window.h"

namespace vatro::platform {

// The frame's widths for a kind of window at a density; none for the bar and popups.
FrameExtents ClassicFrame(WindowKind kind, int dpi);

// The caption's font at a density; its line height centres the title in the bar.
FontSpec ClassicCaptionFont(int dpi);

struct FrameTitle {
    std::string_view text;
    bool closeBox = false;
    int dpi = 96;
    int lineHeight = 0;   // of ClassicCaptionFont(dpi)
};

// Paints the frame of a window whose outer rectangle is `outer`, leaving its client area
// untouched.
void PaintClassicFrame(Canvas& canvas, const Rect& outer, const FrameExtents& frame, const FrameTitle& title);

enum class FramePart { Client, Caption, CloseBox, Border };

// Which part of a framed window (its outer top-left corner at 0, 0) a point is on.
FramePart FramePartAt(const FrameExtents& frame, Size client, Point at, bool closeBox);

}  // namespace vatro::platform
